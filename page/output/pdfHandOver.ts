// Handing the page images of a PDF being made over to the host: each image is read from the image store by its
// file id, in small batches (the next batch is read while one is on its way), and its bytes go as the body of a
// request to the app's own origin, a few at a time. The same code runs in a worker of its own
// (pdfImageWorker.ts), so that the hand-over overlaps the page drawing its sheets, and on the page where the
// engine starts no worker.
import { getFiles } from '../storage/storage';
import { dataUrlBytes } from '../storage/dataUrls';

export interface ImageSize {
  width: number;
  height: number;
}

/** An image to hand over: its file id and its number in the PDF being made (from 1; its marker carries it). */
export type NumberedImage = readonly [id: string, n: number];

/** Why an image was not handed over: the store holds no image under its id, or its size needs the engine. */
export type PassedOver = 'not stored' | 'no size';

export interface HandOverCalls {
  /** The address its bytes are posted to, for the image numbered n. */
  address(n: number): string;
  cancelled(): boolean;
  /** The image's pixel size, or null when it can only be had by decoding the image (which the page does). */
  size(bytes: Uint8Array, url: string): Promise<ImageSize | null>;
  /** The host has the image and read it at that size. */
  sent(id: string, size: ImageSize): void;
  passed(id: string, why: PassedOver): void;
}

/**
 * How many images are on their way to the host at once, by default. A worker's requests are started and
 * answered on the page's thread in this engine, in the gaps between the sheets' drawing: the worker keeps many
 * on their way (`workerInFlight`), so that each gap starts as many as it can.
 */
const pageInFlight = 4;
export const workerInFlight = 24;

/** Hands one image over; the host's answer must give the size the page reads. Fails with the host's text. */
async function handOver(calls: HandOverCalls, id: string, n: number, url: unknown): Promise<void> {
  if (typeof url !== 'string' || !url.startsWith('data:image/')) {
    calls.passed(id, 'not stored');
    return;
  }
  const bytes = dataUrlBytes(url);
  const size = await calls.size(bytes, url);
  if (size === null) {
    calls.passed(id, 'no size');
    return;
  }
  const answer = await fetch(calls.address(n), { method: 'POST', body: bytes });
  if (!answer.ok) throw await answer.text();
  const got = (await answer.json()) as ImageSize;
  if (got.width !== size.width || got.height !== size.height) {
    throw `page image ${n} reads as ${got.width} × ${got.height} pixels in the host, ${size.width} × ${size.height} in the page`;
  }
  calls.sent(id, size);
}

/**
 * Hands the images over in order, `inFlight` at once, each batch of as many read from the store while the last
 * is on its way; resolves once each is with the host or passed over, or it is cancelled.
 */
export async function handOverImages(
  images: readonly NumberedImage[],
  calls: HandOverCalls,
  inFlight = pageInFlight,
): Promise<void> {
  const readBatch = Math.max(8, inFlight);
  let at = 0;
  const readNext = () => {
    const batch = images.slice(at, at + readBatch);
    at += batch.length;
    if (batch.length === 0) return null;
    return getFiles(batch.map(([id]) => id)).then((values) => batch.map(([id, n]) => [id, n, values.get(id)] as const));
  };
  let reading = readNext();
  try {
    while (reading && !calls.cancelled()) {
      const batch = await reading;
      reading = readNext();
      let next = 0;
      const sender = async () => {
        while (next < batch.length && !calls.cancelled()) {
          const [id, n, url] = batch[next++];
          await handOver(calls, id, n, url);
        }
      };
      await Promise.all(Array.from({ length: Math.min(inFlight, batch.length) }, sender));
    }
  } finally {
    // A read started for nothing may still fail: that failure is no one's.
    reading?.catch(() => {});
  }
}
