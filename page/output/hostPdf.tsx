// The host's PDF of the printed sheets. WebKit's print would store every page scan again as raw pixels, so
// inside the host the page images go to the host as they are: the page hands each one over, then draws every
// page image as a marker of the same size (an empty SVG of the image's pixel size, holding a 2 × 2 picture
// whose first pixel carries the image's number), the host prints those light sheets and puts each image's own
// bytes where its marker was drawn. The same PDF is saved through the save dialog or sent to the printer.
import { useRef, useState, type RefObject } from 'react';
import type { CompanyProfile, Project } from '../shell/records';
import { Button, theme } from '../shell/kit';
import { say } from '../shell/messages';
import { failureReason, hostInvoke } from '../shell/hostApi';
import { companyTexts, fieldsOf } from './read';

// ---- the marker ---------------------------------------------------------------------------------------------

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes: number[]): number {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

const be32 = (n: number) => [(n >>> 24) & 0xff, (n >>> 16) & 0xff, (n >>> 8) & 0xff, n & 0xff];

function chunk(type: string, data: number[]): number[] {
  const body = [...type].map((ch) => ch.charCodeAt(0)).concat(data);
  return be32(data.length).concat(body, be32(crc32(body)));
}

/** The fixed pixels that follow the number, so that no other picture is taken for a marker. */
export const markerTail = [254, 1, 254, 1, 254, 1, 254, 254, 1];

/** A 2 × 2 RGB PNG whose first pixel is the number (24 bits) and whose other pixels are the fixed tail. */
export function markerPng(n: number): Uint8Array {
  const pixels = [(n >>> 16) & 0xff, (n >>> 8) & 0xff, n & 0xff, ...markerTail];
  const rows = [0, ...pixels.slice(0, 6), 0, ...pixels.slice(6)];  // filter byte 0 before each row
  let a = 1;
  let b = 0;
  for (const v of rows) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  // zlib: one stored block
  const zlib = [0x78, 0x01, 0x01, rows.length & 0xff, rows.length >>> 8, ~rows.length & 0xff, (~rows.length >>> 8) & 0xff, ...rows, ...be32(((b << 16) | a) >>> 0)];
  const header = [...be32(2), ...be32(2), 8, 2, 0, 0, 0];
  return new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10, ...chunk('IHDR', header), ...chunk('IDAT', zlib), ...chunk('IEND', [])]);
}

/** The marker in the place of image n of width × height pixels: it lays out exactly as the image would. */
export function markerSource(n: number, width: number, height: number): string {
  const png = btoa(String.fromCharCode(...markerPng(n)));
  const svg =
    `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="${width}" height="${height}"` +
    ` viewBox="0 0 2 2" preserveAspectRatio="none"><image width="2" height="2" preserveAspectRatio="none"` +
    ` xlink:href="data:image/png;base64,${png}"/></svg>`;
  return 'data:image/svg+xml,' + encodeURIComponent(svg);
}

// ---- file names -----------------------------------------------------------------------------------------------

/** A file name without the characters file systems refuse. */
function safeName(name: string): string {
  return name.replace(/[\\/:*?"<>|\u0000-\u001f]+/g, '-').replace(/\s+/g, ' ').trim();
}

/**
 * The proposed name of the PDF: the company's document prefix and the project, and the document number when
 * one entry prints alone.
 */
export function pdfFileName(company: CompanyProfile, project: Project, docNo?: string): string {
  const f = fieldsOf(project);
  const prefix = companyTexts(company).prefix || 'CO-SF';
  const projectName = f.projectNo || f.projectName;
  const parts = docNo ? [docNo, projectName] : [prefix, projectName, 'Safety File'];
  return safeName(parts.filter((p) => p !== '').join(' ')) + '.pdf';
}

// ---- making the PDF -----------------------------------------------------------------------------------------

export const pdfCancelledText = 'Making the PDF was cancelled.';
export const pdfFailedPrefix = 'The PDF could not be made: ';

interface HostProgress {
  stage: string;
  done: number;
  total: number;
}

/** The progress line shown while the PDF is made. */
export function progressText(p: HostProgress, images: { done: number; total: number }): string {
  if (p.stage === 'pages' && p.total > 0) return `Making the PDF: ${p.done} of ${p.total} pages`;
  if (p.stage === 'layout' || p.stage === 'pages') return 'Making the PDF: laying out the pages…';
  return `Making the PDF: handing over page images, ${images.done} of ${images.total}`;
}

function loaded(img: HTMLImageElement): Promise<void> {
  if (img.complete) return Promise.resolve();
  return new Promise((resolve) => {
    img.addEventListener('load', () => resolve(), { once: true });
    img.addEventListener('error', () => resolve(), { once: true });
  });
}

const nextFrame = () => new Promise<void>((resolve) => requestAnimationFrame(() => resolve()));

export interface HostPdf {
  /** True inside the host, which makes the PDF itself. */
  available: boolean;
  busy: boolean;
  /** The marker for each page image while the sheets are printed for the PDF. */
  marks: ReadonlyMap<string, string> | null;
  /** Asks for a path through the save dialog and writes the PDF there. */
  save(fileName: string): Promise<void>;
  /** Sends the PDF to the printer through the system's print dialog. */
  print(title: string): Promise<void>;
  /** The progress panel, or null when nothing is being made. */
  panel: React.ReactNode;
}

/** The host's PDF of the sheets inside the container. */
export function useHostPdf(root: RefObject<HTMLElement | null>): HostPdf {
  const invoke = hostInvoke();
  const [marks, setMarks] = useState<ReadonlyMap<string, string> | null>(null);
  const [status, setStatus] = useState<string | null>(null);
  const cancelled = useRef(false);
  const busy = status !== null;

  const make = async (finish: (call: NonNullable<typeof invoke>) => Promise<unknown>) => {
    if (!invoke || busy) return;
    cancelled.current = false;
    setStatus('Making the PDF…');
    let poll: ReturnType<typeof setInterval> | undefined;
    try {
      const images = { done: 0, total: 0 };
      const sources = [...new Set(Array.from(root.current?.querySelectorAll<HTMLImageElement>('.cert-page img') ?? [])
        .map((img) => img.getAttribute('src') ?? '')
        .filter((src) => src.startsWith('data:image/') || src.startsWith('blob:')))];
      images.total = sources.length;
      await invoke('hostPdfBegin', {});
      const found = new Map<string, string>();
      // A few images in flight at once keep both sides busy without holding many copies.
      let next = 0;
      const worker = async () => {
        while (next < sources.length && !cancelled.current) {
          const n = ++next;
          const src = sources[n - 1];
          const data = src.startsWith('blob:') ? await blobAsDataUrl(src) : src;
          const size = (await invoke('hostPdfAddImage', { id: n, data })) as { width: number; height: number };
          found.set(src, markerSource(n, size.width, size.height));
          images.done++;
          setStatus(progressText({ stage: 'images', done: 0, total: 0 }, images));
        }
      };
      await Promise.all([worker(), worker(), worker(), worker()]);
      if (cancelled.current) throw pdfCancelledText;
      setMarks(found);
      // The markers must be drawn and loaded before the sheets are printed.
      for (let tries = 0; tries < 600; tries++) {
        await nextFrame();
        const shown = Array.from(root.current?.querySelectorAll<HTMLImageElement>('.cert-page img') ?? []);
        if (shown.every((img) => (img.getAttribute('src') ?? '').startsWith('data:image/svg+xml'))) {
          await Promise.all(shown.map(loaded));
          break;
        }
      }
      poll = setInterval(() => {
        void invoke('hostPdfProgress', {}).then((p) => setStatus(progressText(p as HostProgress, images)), () => {});
      }, 250);
      await finish(invoke);
    } catch (err) {
      if (!cancelled.current) say(pdfFailedPrefix + failureReason(err));
    } finally {
      clearInterval(poll);
      setMarks(null);
      setStatus(null);
    }
  };

  const panel = busy ? (
    <div className="no-print" role="status" style={{
      position: 'fixed', right: 24, bottom: 24, zIndex: 50, background: '#fff', border: `1px solid ${theme.line}`,
      borderLeft: `4px solid ${theme.navy}`, borderRadius: 4, padding: '12px 16px', fontSize: 12.5, color: theme.ink,
      boxShadow: '0 2px 14px rgba(15,25,35,0.14)', display: 'flex', gap: 14, alignItems: 'center',
    }}>
      <span>{status}</span>
      <Button kind="ghost" small onClick={() => {
        cancelled.current = true;
        void invoke?.('hostPdfCancel', {});
      }}>Cancel</Button>
    </div>
  ) : null;

  return {
    available: invoke !== null,
    busy,
    marks,
    panel,
    save: async (fileName) => {
      if (!invoke || busy) return;
      const path = await invoke('hostChooseSavePath', { defaultPath: fileName, filters: [{ name: 'PDF', extensions: ['pdf'] }] })
        .catch((err) => {
          say(pdfFailedPrefix + failureReason(err));
          return null;
        });
      if (typeof path !== 'string' || path === '') return;
      await make(async (call) => {
        await call('hostPdfSave', { path });
        say(`PDF saved: ${path}`);
      });
    },
    print: (title) => make((call) => call('hostPdfPrint', { title })),
  };
}

function blobAsDataUrl(url: string): Promise<string> {
  return fetch(url)
    .then((r) => r.blob())
    .then((blob) => new Promise<string>((resolve, reject) => {
      const reader = new FileReader();
      reader.onload = () => resolve(String(reader.result));
      reader.onerror = () => reject(reader.error);
      reader.readAsDataURL(blob);
    }));
}
