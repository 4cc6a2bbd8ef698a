// The host's PDF of the printed sheets. WebKit's print would store every page scan again as raw pixels, so
// inside the host the page images go to the host as they are: the page hands each one over, then draws every
// page image as a marker laid out at the image's size (a 2 × 2 picture whose first pixel carries the image's
// number), the host prints those light sheets and puts each image's own
// bytes where its marker was drawn. The same PDF is saved through the save dialog or sent to the printer.
import { useRef, useState, useSyncExternalStore, type RefObject } from 'react';
import { Button, Notice, theme } from '../shell/kit';
import { say } from '../shell/messages';
import { failureReason, hostPdfCalls, type HostPdfCalls, type HostPdfProgress } from '../shell/hostApi';
import { pdfMarker, type PdfMarker } from './pdfMarkers';
import { imageCourier } from './pdfImageCourier';
import { pausePreviews } from '../storage/previews';
import { noPrintClass } from '../shell/printClasses';

// ---- making the PDF -----------------------------------------------------------------------------------------

export const pdfCancelledText = 'Making the PDF was cancelled.';
export const pdfFailedPrefix = 'The PDF could not be made: ';

/** The progress line shown while the PDF is made. */
export function progressText(p: HostPdfProgress, images: { done: number; total: number }): string {
  if (p.stage === 'pages' && p.total > 0) return `Making the PDF: ${p.done} of ${p.total} pages`;
  if (p.stage === 'layout' || p.stage === 'pages') return 'Making the PDF: laying out the pages…';
  return `Making the PDF: handing over page images, ${images.done} of ${images.total}`;
}

/** Marks a step of making the PDF on the page's performance timeline, where a profile or the benchmark reads it. */
const mark = (step: string) => performance.mark(`host pdf: ${step}`);

/** Where the host takes the page images of the PDF being made. */
const pdfImagePath = '/pdf-image';

function loaded(img: HTMLImageElement): Promise<void> {
  if (img.complete) return Promise.resolve();
  return new Promise((resolve) => {
    img.addEventListener('load', () => resolve(), { once: true });
    img.addEventListener('error', () => resolve(), { once: true });
  });
}

/**
 * The images shown in the container that are printed by marker, with their file ids: each page image (its
 * block carries the id) and each logo (the image carries it).
 */
function markedImages(root: HTMLElement | null): { id: string; img: HTMLImageElement | null }[] {
  return Array.from(
    root?.querySelectorAll<HTMLElement>('.cert-page[data-image-id], img[data-image-id]') ?? [],
    (el) => ({
      id: el.dataset.imageId ?? '',
      img: el instanceof HTMLImageElement ? el : el.querySelector('img'),
    }),
  );
}

/** The file ids of the images shown in the container that are printed by marker. */
function shownImageIds(root: HTMLElement | null): string[] {
  return markedImages(root).map((shown) => shown.id);
}

const nextFrame = () => new Promise<void>((resolve) => requestAnimationFrame(() => resolve()));

export interface HostPdf {
  /** True inside the host, which makes the PDF itself. */
  available: boolean;
  busy: boolean;
  /** The marker for each page image while the sheets are printed for the PDF. */
  marks: ReadonlyMap<string, PdfMarker> | null;
  /** Asks for a path through the save dialog, offering the file name, and writes the PDF there under the title. */
  save(fileName: string, title: string): Promise<void>;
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
    <Notice
      tone="info"
      className={noPrintClass}
      role="status"
      style={{
        position: 'fixed',
        right: 24,
        bottom: 24,
        zIndex: 50,
        boxShadow: `0 2px 14px ${theme.shadowLow}`,
        display: 'flex',
        gap: 14,
        alignItems: 'center',
      }}
    >
      <span>{text}</span>
      <Button kind="ghost" small onClick={onCancel}>
        Cancel
      </Button>
    </Notice>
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
  const host = hostPdfCalls();
  const [marks, setMarks] = useState<ReadonlyMap<string, PdfMarker> | null>(null);
  const [busy, setBusy] = useState(false);
  const [line] = useState(progressLine);
  const setStatus = line.set;
  const cancelled = useRef(false);
  const stopCourier = useRef<() => void>(() => {});

  const make = async (finish: (pdf: HostPdfCalls) => Promise<unknown>) => {
    if (!host || busy) return;
    cancelled.current = false;
    setBusy(true);
    setStatus('Making the PDF…');
    let poll: ReturnType<typeof setInterval> | undefined;
    const resumePreviews = pausePreviews();
    mark('start');
    try {
      const token = await host.begin();
      // Each image has a number in the PDF being made, from 1; the markers carry it.
      const numbers = new Map<string, number>();
      const markers = new Map<string, PdfMarker>();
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
      const address = `${pdfImagePath}?job=${encodeURIComponent(token)}`;
      const courier = imageCourier(address, {
        cancelled: () => cancelled.current,
        sent: (id, size) => {
          if (markers.size === 0) mark('handover begins');
          markers.set(id, pdfMarker(numbers.get(id)!, size.width, size.height));
          images.done++;
          setStatus(progressText({ stage: 'images', done: 0, total: 0 }, images));
        },
        // Not stored: the sheet prints its notice.
        missing: (id) => numbers.delete(id),
      });
      stopCourier.current = courier.end;
      let failure: unknown = null;
      const numbered = (ids: string[]) => ids.map((id) => [id, numbers.get(id)!] as const);
      // The images named at once are on their way while the sheets are drawn.
      const first = courier.send(numbered(queue.splice(0))).catch((err: unknown) => {
        failure = err;
      });
      await sheetsDrawn?.();
      mark('sheets drawn');
      await first;
      // Any image a drawn sheet shows that was not named at first.
      if (failure === null && !cancelled.current) {
        enqueue(shownImageIds(root.current));
        await courier.send(numbered(queue.splice(0))).catch((err: unknown) => {
          failure = err;
        });
      }
      courier.end();
      if (failure !== null) throw failure;
      if (cancelled.current) throw pdfCancelledText;
      mark('images handed over');
      setMarks(markers);
      // The markers must be drawn and loaded before the sheets are printed.
      const markerSources = new Set([...markers.values()].flatMap((marker) => [marker.src, marker.fitted]));
      for (let tries = 0; tries < 600; tries++) {
        await nextFrame();
        const marked = markedImages(root.current)
          .filter((shown) => markers.has(shown.id))
          .map((shown) => shown.img);
        if (marked.every((img) => img && markerSources.has(img.getAttribute('src') ?? ''))) {
          await Promise.all(marked.map((img) => loaded(img!)));
          break;
        }
      }
      mark('markers drawn');
      let composing = false;
      poll = setInterval(() => {
        void host.progress().then(
          (progress) => {
            if (!composing && progress.stage === 'pages') {
              composing = true;
              mark('sheets printed');
            }
            setStatus(progressText(progress, images));
          },
          () => {},
        );
      }, 250);
      await finish(host);
      mark('done');
    } catch (err) {
      if (!cancelled.current) say(pdfFailedPrefix + failureReason(err));
    } finally {
      stopCourier.current();
      stopCourier.current = () => {};
      resumePreviews();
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
        stopCourier.current();
        void host?.cancel();
      }}
    />
  );

  return {
    available: host !== null,
    busy,
    marks,
    panel,
    save: async (fileName, title) => {
      if (!host || busy) return;
      const path = await host
        .chooseSavePath({ defaultPath: fileName, filters: [{ name: 'PDF', extensions: ['pdf'] }] })
        .catch((err) => {
          say(pdfFailedPrefix + failureReason(err));
          return null;
        });
      if (path === null) return;
      await make(async (pdf) => {
        await pdf.save(path, title);
        say(`PDF saved: ${path}`);
      });
    },
    print: (title) => make((pdf) => pdf.print(title)),
  };
}
