// The host's PDF of the printed sheets. WebKit's print would store every page scan again as raw pixels, so
// inside the host the page images go to the host as they are: the page hands each one over, then draws every
// page image as a marker of the same size (an empty SVG of the image's pixel size, holding a 2 × 2 picture
// whose first pixel carries the image's number), the host prints those light sheets and puts each image's own
// bytes where its marker was drawn. The same PDF is saved through the save dialog or sent to the printer.
import { useRef, useState, useSyncExternalStore, type RefObject } from 'react';
import type { CompanyProfile, Project } from '../records/records';
import { getFiles } from '../storage/storage';
import { Button, theme } from '../shell/kit';
import { say } from '../shell/messages';
import { failureReason, hostInvoke } from '../shell/hostApi';
import { printFileTitle } from './printTitle';
import { noPrintClass } from '../shell/printClasses';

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
  const rows = [0, ...pixels.slice(0, 6), 0, ...pixels.slice(6)]; // filter byte 0 before each row
  let a = 1;
  let b = 0;
  for (const v of rows) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  // zlib: one stored block
  const zlib = [
    0x78,
    0x01,
    0x01,
    rows.length & 0xff,
    rows.length >>> 8,
    ~rows.length & 0xff,
    (~rows.length >>> 8) & 0xff,
    ...rows,
    ...be32(((b << 16) | a) >>> 0),
  ];
  const header = [...be32(2), ...be32(2), 8, 2, 0, 0, 0];
  return new Uint8Array([
    137,
    80,
    78,
    71,
    13,
    10,
    26,
    10,
    ...chunk('IHDR', header),
    ...chunk('IDAT', zlib),
    ...chunk('IEND', []),
  ]);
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

/** The characters file systems refuse in a name, control characters among them. */
// eslint-disable-next-line no-control-regex -- the control characters are meant
const refusedInNames = /[\\/:*?"<>|\u0000-\u001f]+/g;

/** A file name without the characters file systems refuse. */
function safeName(name: string): string {
  return name.replace(refusedInNames, '-').replace(/\s+/g, ' ').trim();
}

/** The proposed name of the PDF: the name the print dialogs offer, as a file name. */
export function pdfFileName(company: CompanyProfile, project: Project, docNo?: string): string {
  return safeName(printFileTitle(company, project, docNo)) + '.pdf';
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

/** Marks a step of making the PDF on the page's performance timeline, where a profile or the benchmark reads it. */
const mark = (step: string) => performance.mark(`host pdf: ${step}`);

/** Where the host takes the page images of the PDF being made. */
const pdfImagePath = '/pdf-image';

/** The pixel size a PNG or JPEG header gives, or null for other data. */
export function encodedImageSize(b: Uint8Array): { width: number; height: number } | null {
  const u16 = (at: number) => (b[at] << 8) | b[at + 1];
  if (b.length >= 24 && b[0] === 0x89 && b[1] === 0x50 && b[2] === 0x4e && b[3] === 0x47) {
    return { width: u16(16) * 65536 + u16(18), height: u16(20) * 65536 + u16(22) };
  }
  if (b.length < 4 || b[0] !== 0xff || b[1] !== 0xd8) return null;
  for (let at = 2; at + 4 <= b.length;) {
    if (b[at] !== 0xff) return null;
    const marker = b[at + 1];
    if (marker === 0xff) {
      at++;
      continue;
    }
    if (marker === 0xd8 || marker === 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
      at += 2;
      continue;
    }
    const frame = marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc;
    if (frame) return at + 9 <= b.length ? { width: u16(at + 7), height: u16(at + 5) } : null;
    if (marker === 0xda || marker === 0xd9) return null;
    at += 2 + u16(at + 2);
  }
  return null;
}

/** The bytes of a base64 data URL. */
function dataUrlBytes(url: string): Uint8Array<ArrayBuffer> {
  const text = url.slice(url.indexOf(',') + 1);
  const fromBase64 = (Uint8Array as unknown as { fromBase64?: (text: string) => Uint8Array<ArrayBuffer> }).fromBase64;
  try {
    if (fromBase64) return fromBase64(text);
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
  } catch {
    return new Uint8Array();
  }
}

/** An image's pixel size: from its header, else by decoding it. */
async function imageSize(bytes: Uint8Array, url: string): Promise<{ width: number; height: number }> {
  const size = encodedImageSize(bytes);
  if (size) return size;
  const img = new Image();
  img.src = url;
  await img.decode();
  return { width: img.naturalWidth, height: img.naturalHeight };
}

function loaded(img: HTMLImageElement): Promise<void> {
  if (img.complete) return Promise.resolve();
  return new Promise((resolve) => {
    img.addEventListener('load', () => resolve(), { once: true });
    img.addEventListener('error', () => resolve(), { once: true });
  });
}

/** The file ids of the page images shown in the container. */
function shownImageIds(root: HTMLElement | null): string[] {
  return Array.from(
    root?.querySelectorAll<HTMLElement>('.cert-page[data-image-id]') ?? [],
    (el) => el.dataset.imageId ?? '',
  );
}

/** How many page images are read from the store at once, and how many are on their way to the host at once. */
const readBatch = 8;
const inFlight = 4;

const nextFrame = () => new Promise<void>((resolve) => requestAnimationFrame(() => resolve()));

export interface HostPdf {
  /** True inside the host, which makes the PDF itself. */
  available: boolean;
  busy: boolean;
  /** The marker for each page image while the sheets are printed for the PDF. */
  marks: ReadonlyMap<string, string> | null;
  /** Asks for a path through the save dialog and writes the PDF there. */
  save(fileName: string): Promise<void>;
  /** Sends the PDF to the printer through the system's print dialog, which names its file after the title (the
   * dialog adds the extension of the format chosen in it). */
  print(title: string): Promise<void>;
  /** The progress panel, shown while a PDF is made. */
  panel: React.ReactNode;
}

/**
 * The progress line, kept outside React's state of the screen: it changes hundreds of times while a PDF is
 * made, and only the progress panel, not the sheets, must draw again each time.
 */
function progressLine() {
  let text: string | null = null;
  const listeners = new Set<() => void>();
  return {
    get: () => text,
    set(next: string | null) {
      text = next;
      for (const listener of listeners) listener();
    },
    subscribe(listener: () => void) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

function ProgressPanel({ line, onCancel }: { line: ReturnType<typeof progressLine>; onCancel: () => void }) {
  const text = useSyncExternalStore(line.subscribe, line.get);
  if (text === null) return null;
  return (
    <div
      className={noPrintClass}
      role="status"
      style={{
        position: 'fixed',
        right: 24,
        bottom: 24,
        zIndex: 50,
        background: '#fff',
        border: `1px solid ${theme.line}`,
        borderLeft: `4px solid ${theme.navy}`,
        borderRadius: 4,
        padding: '12px 16px',
        fontSize: 12.5,
        color: theme.ink,
        boxShadow: '0 2px 14px rgba(15,25,35,0.14)',
        display: 'flex',
        gap: 14,
        alignItems: 'center',
      }}
    >
      <span>{text}</span>
      <Button kind="ghost" small onClick={onCancel}>
        Cancel
      </Button>
    </div>
  );
}

/**
 * The host's PDF of the sheets inside the container, made once every sheet is drawn (`sheetsDrawn`, when the
 * container draws its sheets in steps). The page images go to the host straight from the image store, by the
 * file ids the sheets show; `imageIds` names them at once, so that they are on their way while the last sheets
 * are still being drawn (any other id a drawn sheet shows follows).
 */
export function useHostPdf(
  root: RefObject<HTMLElement | null>,
  sheetsDrawn?: () => Promise<void>,
  imageIds?: () => string[],
): HostPdf {
  const invoke = hostInvoke();
  const [marks, setMarks] = useState<ReadonlyMap<string, string> | null>(null);
  const [busy, setBusy] = useState(false);
  const [line] = useState(progressLine);
  const setStatus = line.set;
  const cancelled = useRef(false);

  const make = async (finish: (call: NonNullable<typeof invoke>) => Promise<unknown>) => {
    if (!invoke || busy) return;
    cancelled.current = false;
    setBusy(true);
    setStatus('Making the PDF…');
    let poll: ReturnType<typeof setInterval> | undefined;
    mark('start');
    try {
      const { token } = (await invoke('hostPdfBegin', {})) as { token: string };
      // Each image has a number in the PDF being made, from 1; the markers carry it.
      const numbers = new Map<string, number>();
      const markers = new Map<string, string>();
      const queue: string[] = [];
      const images = { done: 0, total: 0 };
      const enqueue = (ids: Iterable<string>) => {
        for (const id of ids) {
          if (id === '' || numbers.has(id)) continue;
          numbers.set(id, numbers.size + 1);
          queue.push(id);
        }
        images.total = numbers.size;
      };
      enqueue(imageIds?.() ?? []);
      let failure: unknown = null;
      // Each image's bytes go to the host as the body of a request to the app's own origin, a few at a time, as
      // they are read from the store in small batches.
      const send = async (id: string, url: unknown) => {
        const n = numbers.get(id)!;
        if (typeof url !== 'string' || !url.startsWith('data:image/')) {
          numbers.delete(id); // not stored: the sheet prints its notice
          return;
        }
        const bytes = dataUrlBytes(url);
        const size = await imageSize(bytes, url);
        if (n === 1) mark('handover begins');
        const answer = await fetch(`${pdfImagePath}?job=${encodeURIComponent(token)}&id=${n}`, {
          method: 'POST',
          body: bytes,
        });
        if (!answer.ok) throw await answer.text();
        const got = (await answer.json()) as { width: number; height: number };
        if (got.width !== size.width || got.height !== size.height) {
          throw `page image ${n} reads as ${got.width} × ${got.height} pixels in the host, ${size.width} × ${size.height} in the page`;
        }
        markers.set(id, markerSource(n, size.width, size.height));
        images.done++;
        setStatus(progressText({ stage: 'images', done: 0, total: 0 }, images));
      };
      // The next batch is read from the store while one is on its way.
      const readNext = () => {
        const ids = queue.splice(0, readBatch);
        return ids.length === 0 ? null : getFiles(ids).then((values) => ids.map((id) => [id, values.get(id)] as const));
      };
      const pump = async () => {
        let reading = readNext();
        while (reading && !cancelled.current) {
          const batch = await reading;
          reading = readNext();
          let next = 0;
          const sender = async () => {
            while (next < batch.length && !cancelled.current) {
              const [id, url] = batch[next++];
              await send(id, url);
            }
          };
          await Promise.all(Array.from({ length: Math.min(inFlight, batch.length) }, sender));
        }
        await reading;
      };
      const first = pump().catch((err) => {
        failure = err;
      });
      await sheetsDrawn?.();
      mark('sheets drawn');
      await first;
      // Any image a drawn sheet shows that was not named at first.
      if (failure === null) {
        enqueue(shownImageIds(root.current));
        await pump();
      }
      if (failure !== null) throw failure;
      if (cancelled.current) throw pdfCancelledText;
      mark('images handed over');
      setMarks(markers);
      // The markers must be drawn and loaded before the sheets are printed.
      for (let tries = 0; tries < 600; tries++) {
        await nextFrame();
        const shown = Array.from(root.current?.querySelectorAll<HTMLElement>('.cert-page[data-image-id]') ?? []);
        const marked = shown.filter((el) => markers.has(el.dataset.imageId ?? '')).map((el) => el.querySelector('img'));
        if (marked.every((img) => img && (img.getAttribute('src') ?? '').startsWith('data:image/svg+xml'))) {
          await Promise.all(marked.map((img) => loaded(img!)));
          break;
        }
      }
      mark('markers drawn');
      poll = setInterval(() => {
        void invoke('hostPdfProgress', {}).then(
          (p) => setStatus(progressText(p as HostProgress, images)),
          () => {},
        );
      }, 250);
      await finish(invoke);
      mark('done');
    } catch (err) {
      if (!cancelled.current) say(pdfFailedPrefix + failureReason(err));
    } finally {
      clearInterval(poll);
      setMarks(null);
      setStatus(null);
      setBusy(false);
    }
  };

  const panel = (
    <ProgressPanel
      line={line}
      onCancel={() => {
        cancelled.current = true;
        void invoke?.('hostPdfCancel', {});
      }}
    />
  );

  return {
    available: invoke !== null,
    busy,
    marks,
    panel,
    save: async (fileName) => {
      if (!invoke || busy) return;
      const path = await invoke('hostChooseSavePath', {
        defaultPath: fileName,
        filters: [{ name: 'PDF', extensions: ['pdf'] }],
      }).catch((err) => {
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
