// The preview store: a small JPEG of each page image, which the page tiles draw instead of decoding the full
// scan at tile size. It is a cache that can always be made again from the image store, so it lives in a
// database of its own, is never part of a backup, and a failure to read or write it only costs speed.
import { dataUrlBytes } from './dataUrls';
import { keptConnection, openDatabase } from './database';
import { inputQuiet, nextFrameTurn } from '../shell/afterPaint';
import { theme } from '../shell/kit/theme';
import { jpegEighth, type JpegEighth } from './jpegEighth';
import PreviewWorker from './previewWorker?worker&inline';
import type { EighthAnswer, EighthRequest } from './previewWorker';

export const previewStoreName = 'pvn-arde-previews';
const previewStoreVersion = 1;
const previewsObjectStore = 'previews';

/** The size at which a page tile shows its picture, in CSS pixels. */
export const tileWidth = 74;
export const tileHeight = 96;
/** Previews are made for screens of twice the CSS pixel density, so that they stay sharp there. */
const previewDensity = 2;
const previewQuality = 0.8;

/** Whether a value can be a stored preview: a data URL of an image. */
function isPreview(value: unknown): value is string {
  return typeof value === 'string' && value.startsWith('data:image/');
}

const connection = keptConnection(() =>
  openDatabase(previewStoreName, previewStoreVersion, [previewsObjectStore], 'The preview store'),
);

/** Runs one transaction on the previews; resolves with what `run` gave once the transaction has completed. */
async function inTransaction<T>(mode: IDBTransactionMode, run: (store: IDBObjectStore) => () => T): Promise<T> {
  const db = await connection.get();
  return new Promise<T>((resolve, reject) => {
    const tx = db.transaction(previewsObjectStore, mode);
    const result = run(tx.objectStore(previewsObjectStore));
    tx.oncomplete = () => resolve(result());
    tx.onabort = () => reject(tx.error ?? new Error('The preview store could not be used.'));
  });
}

/** Stores the preview of the image under the id, replacing any earlier one. */
export function putPreview(id: string, preview: string): Promise<void> {
  return putPreviews([[id, preview]]);
}

/** Stores previews under their ids in one transaction, replacing any earlier ones. */
export function putPreviews(entries: readonly (readonly [string, string])[]): Promise<void> {
  return inTransaction('readwrite', (store) => {
    for (const [id, preview] of entries) store.put(preview, id);
    return () => undefined;
  });
}

/** The stored previews of the given ids, in one read; an id without a preview is not in the answer. */
export function getPreviews(ids: readonly string[]): Promise<Map<string, string>> {
  return inTransaction('readonly', (store) => {
    const requests = ids.map((id) => [id, store.get(id)] as const);
    return () => {
      const found = new Map<string, string>();
      for (const [id, request] of requests) if (isPreview(request.result)) found.set(id, request.result);
      return found;
    };
  });
}

/** Deletes the previews of the given ids (an id without one is no failure). */
export function deletePreviews(ids: readonly string[]): Promise<void> {
  return inTransaction('readwrite', (store) => {
    for (const id of ids) store.delete(id);
    return () => undefined;
  });
}

/**
 * The size of the preview of an image of that size: the whole image, just large enough to fill the tile's
 * picture area at twice its pixel density where it fits it (the tile shows the whole page, never cropped), never
 * larger than the image.
 */
export function previewSize(width: number, height: number): { width: number; height: number } {
  const f = Math.min(1, (tileWidth * previewDensity) / width, (tileHeight * previewDensity) / height);
  return { width: Math.max(1, Math.round(width * f)), height: Math.max(1, Math.round(height * f)) };
}

/** A canvas of that size with its 2D context; fails when the engine gives none. */
function canvasOf(width: number, height: number): { canvas: HTMLCanvasElement; context: CanvasRenderingContext2D } {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d');
  if (!context) throw new Error('The preview could not be drawn.');
  return { canvas, context };
}

/**
 * Draws a decoded image (or a canvas) into a preview, on white, and gives it as a JPEG data URL. A scan is
 * halved step by step with the plain filter (each step averages two by two pixels, so that text lines do not
 * shimmer) and only the last, small step uses the engine's best filter: that filter run on the whole scan costs
 * tens of milliseconds in some engines, the halving a few.
 */
export function drawPreview(source: CanvasImageSource, width: number, height: number): string {
  const size = previewSize(width, height);
  let current: CanvasImageSource = source;
  let w = width;
  let h = height;
  const steps: HTMLCanvasElement[] = [];
  try {
    while (w / 2 >= size.width && h / 2 >= size.height) {
      const half = canvasOf(Math.round(w / 2), Math.round(h / 2));
      half.context.imageSmoothingEnabled = true;
      half.context.imageSmoothingQuality = 'low';
      half.context.drawImage(current, 0, 0, half.canvas.width, half.canvas.height);
      steps.push(half.canvas);
      current = half.canvas;
      w = half.canvas.width;
      h = half.canvas.height;
    }
    const { canvas, context } = canvasOf(size.width, size.height);
    context.fillStyle = theme.paper;
    context.fillRect(0, 0, size.width, size.height);
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'high';
    context.drawImage(current, 0, 0, size.width, size.height);
    const preview = canvas.toDataURL('image/jpeg', previewQuality);
    if (!preview.startsWith('data:image/jpeg;base64,')) throw new Error('The preview could not be drawn.');
    return preview;
  } finally {
    // The steps' pixels go at once, not when the collector comes by.
    for (const step of steps) step.width = step.height = 0;
  }
}

/** How long a piece of reading a JPEG may hold the page's thread, in ms. */
const sliceMs = 6;

/**
 * A pause for a long piece of work: once `sliceMs` have gone by, the work goes on after the next painted frame
 * (a turn of its own: pieces of several previews never share a frame). Between timer tasks alone the engine
 * may put off drawing (WebKit does), and a key would wait for its frame.
 */
function slicer(): () => Promise<void> {
  // The first pause waits for a turn: the work begins after a frame too.
  let sliceStart = -Infinity;
  return async () => {
    if (performance.now() - sliceStart < sliceMs) return;
    await nextFrameTurn();
    sliceStart = performance.now();
  };
}

/** The eighth-size picture on a canvas of its own. */
function eighthCanvas(eighth: JpegEighth): HTMLCanvasElement {
  const { canvas, context } = canvasOf(eighth.width, eighth.height);
  context.putImageData(new ImageData(eighth.data, eighth.width, eighth.height), 0, 0);
  return canvas;
}

/** The answer of the workers: the eighth (null when that kind of JPEG is not read there), or why it failed. */
type WorkerEighth = { eighth: JpegEighth | null } | { error: string };

/**
 * Workers that read JPEG eighths, one image each at a time, started on the first request and ended once idle
 * for a while (each holds a heap of its own). Where the engine starts none, or a worker fails to load, `read`
 * gives undefined and the page reads the JPEG itself in pieces.
 */
class EighthWorkers {
  // Half the cores, so that the page, the engine's other threads and the rest of the desktop keep theirs.
  private readonly count = Math.max(1, Math.min(4, Math.floor((globalThis.navigator?.hardwareConcurrency ?? 2) / 2)));
  private idle: Worker[] = [];
  private started = 0;
  private broken = typeof Worker === 'undefined';
  private queue: { request: EighthRequest; done: (answer: WorkerEighth | undefined) => void }[] = [];
  private running = new Map<number, (answer: WorkerEighth | undefined) => void>();
  private nextJob = 0;
  private endTimer: ReturnType<typeof setTimeout> | undefined;
  private all: Worker[] = [];

  /** How many images are read side by side. */
  get size(): number {
    return this.count;
  }

  read(image: string): Promise<WorkerEighth | undefined> {
    if (this.broken) return Promise.resolve(undefined);
    clearTimeout(this.endTimer);
    return new Promise((done) => {
      this.queue.push({ request: { job: this.nextJob++, image }, done });
      this.pump();
    });
  }

  private pump(): void {
    while (this.queue.length > 0 && !this.broken) {
      const worker = this.idle.pop() ?? (this.started < this.count ? this.start() : undefined);
      if (!worker) return;
      const { request, done } = this.queue.shift()!;
      this.running.set(request.job, (answer) => {
        this.running.delete(request.job);
        done(answer);
      });
      worker.postMessage(request);
    }
    if (this.queue.length === 0 && this.running.size === 0) {
      clearTimeout(this.endTimer);
      this.endTimer = setTimeout(() => this.end(), workerIdleMs);
    }
  }

  private start(): Worker | undefined {
    let worker: Worker;
    try {
      worker = new PreviewWorker();
    } catch (err) {
      this.fail(err);
      return undefined;
    }
    this.started += 1;
    this.all.push(worker);
    worker.onmessage = ({ data }: MessageEvent<EighthAnswer>) => {
      const { job, ...answer } = data;
      this.running.get(job)?.(answer);
      this.idle.push(worker);
      this.pump();
    };
    // A worker that cannot be loaded (a policy that forbids it) or that dies: the page reads the JPEGs itself.
    worker.onerror = (event) => {
      event.preventDefault();
      this.fail(event.message);
    };
    return worker;
  }

  private fail(reason: unknown): void {
    if (this.broken) return;
    console.error('Previews are read on the page: the preview worker could not run:', reason);
    this.broken = true;
    this.end();
    for (const done of [...this.running.values()]) done(undefined);
    for (const { done } of this.queue.splice(0)) done(undefined);
  }

  private end(): void {
    for (const worker of this.all) worker.terminate();
    this.all = [];
    this.idle = [];
    this.started = 0;
  }
}

/** How many prints or PDFs under way hold the making of previews, and who waits for them to end. */
let pauses = 0;
let resumed: (() => void)[] = [];

/**
 * Holds the making of previews while a print or a PDF is made (the sheets' drawing and the print need the
 * cores the workers would take); the returned function lets it go on.
 */
export function pausePreviews(): () => void {
  pauses += 1;
  let ended = false;
  return () => {
    if (ended) return;
    ended = true;
    pauses -= 1;
    if (pauses > 0) return;
    const waiting = resumed;
    resumed = [];
    for (const resume of waiting) resume();
  };
}

/**
 * Resolves when the next preview may be made: no print or PDF holds them, and the user has not typed, clicked
 * or scrolled for a moment (the workers' reading then leaves the cores to the page answering the user).
 */
export async function previewsMayGoOn(): Promise<void> {
  for (;;) {
    if (pauses > 0) await new Promise<void>((resume) => resumed.push(resume));
    await inputQuiet();
    if (pauses === 0) return;
  }
}

/** How long the workers stay once they have nothing to read, in ms. */
const workerIdleMs = 10_000;
const eighthWorkers = new EighthWorkers();

/**
 * How many previews are best made side by side: two for each worker, and one more, so that reading the next
 * images from the store and drawing the last ones overlap the workers' reading.
 */
export function previewsMadeAtOnce(): number {
  return eighthWorkers.size * 2 + 1;
}

/** Eighths waiting to be drawn into their previews, and whether they are being drawn. */
const toDraw: { eighth: JpegEighth; done: (preview: string) => void; failed: (err: unknown) => void }[] = [];
let drawing = false;

/**
 * The preview drawn from the eighth on a painted frame of its own turn (see nextFrameTurn); the eighths ready
 * then are drawn in that turn, for `sliceMs` at most (a drawing takes a millisecond or two).
 */
function drawnSoon(eighth: JpegEighth): Promise<string> {
  return new Promise((done, failed) => {
    toDraw.push({ eighth, done, failed });
    if (!drawing) void drawQueued();
  });
}

async function drawQueued(): Promise<void> {
  drawing = true;
  try {
    while (toDraw.length > 0) {
      await nextFrameTurn();
      const start = performance.now();
      while (toDraw.length > 0 && performance.now() - start < sliceMs) {
        const { eighth, done, failed } = toDraw.shift()!;
        try {
          done(drawEighth(eighth));
        } catch (err) {
          failed(err);
        }
      }
    }
  } finally {
    drawing = false;
  }
}

/** The preview of an eighth-size picture. */
function drawEighth(eighth: JpegEighth): string {
  const canvas = eighthCanvas(eighth);
  try {
    return drawPreview(canvas, eighth.width, eighth.height);
  } finally {
    canvas.width = canvas.height = 0;
  }
}

/** Whether the eighth of an image covers its preview (the eighth of a small image would be a blurred one). */
function covers(eighth: JpegEighth | null): eighth is JpegEighth {
  const needed = eighth && previewSize(eighth.fullWidth, eighth.fullHeight);
  return Boolean(eighth && needed && eighth.width >= needed.width && eighth.height >= needed.height);
}

/**
 * Makes the preview of a stored image. A JPEG (every stored page is one) is read at an eighth of its size by a
 * worker where the engine runs one, else on the page in pieces (below), and drawn into its preview on a painted
 * frame; any other image, or one the reading does not cover, is decoded by the engine.
 */
export async function makePreview(image: string): Promise<string> {
  if (image.startsWith('data:image/jpeg;') && image.includes(';base64,')) {
    const answer = await eighthWorkers.read(image);
    if (answer !== undefined) {
      if ('error' in answer) {
        // The engine may still read a file that breaks the format somewhere.
        console.error('A page image could not be read for its preview; the engine decodes it:', answer.error);
      } else if (covers(answer.eighth)) {
        return drawnSoon(answer.eighth);
      }
      return enginePreview(image, dataUrlBytes(image));
    }
  }
  return previewOnPage(image);
}

/**
 * Makes the preview of a stored image on the page alone. A JPEG (every stored page is one) is read at an eighth of its size in
 * pieces of a few milliseconds (see jpegEighth), each after a painted frame and none while the user types or
 * clicks (see nextFrameTurn), so that making previews holds up no key. Another image, one too small for its
 * eighth to cover its preview, or a JPEG of a kind that reader does not read, is decoded by the engine and drawn
 * after a painted frame of its own.
 */
async function previewOnPage(image: string): Promise<string> {
  const pause = slicer();
  await pause();
  const bytes = image.includes(';base64,') ? dataUrlBytes(image) : null;
  if (bytes && image.startsWith('data:image/jpeg;')) {
    const eighth = await jpegEighth(bytes, pause).catch((err: unknown) => {
      // The engine may still read a file that breaks the format somewhere.
      console.error('A page image could not be read for its preview; the engine decodes it:', err);
      return null;
    });
    if (covers(eighth)) {
      await pause();
      return drawEighth(eighth);
    }
  }
  return enginePreview(image, bytes);
}

/** The preview of an image the engine decodes (away from the page's thread) and draws after a frame. */
async function enginePreview(image: string, bytes: Uint8Array<ArrayBuffer> | null): Promise<string> {
  // From a blob the engine keeps the decoded pixels for the draw; a data URL of some size it may decode again.
  const type = image.slice(5, image.indexOf(',')).replace(/;base64$/, '');
  const url = bytes ? URL.createObjectURL(new Blob([bytes], { type })) : null;
  const element = new Image();
  try {
    element.src = url ?? image;
    await element.decode();
    if (!(element.naturalWidth > 0 && element.naturalHeight > 0)) throw new Error('The image has no size.');
    await nextFrameTurn();
    return drawPreview(element, element.naturalWidth, element.naturalHeight);
  } finally {
    // Its decoded pixels go now, not when the collector comes by.
    element.removeAttribute('src');
    if (url) URL.revokeObjectURL(url);
  }
}
