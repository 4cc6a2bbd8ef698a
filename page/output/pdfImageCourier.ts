// Who hands the page images of a PDF over to the host: a worker of its own where the engine starts one (so that
// the page draws its sheets meanwhile), else the page itself. An image whose size only decoding gives, and
// every image left when the worker cannot run, is handed over by the page.
import { handOverImages, type ImageSize, type NumberedImage } from './pdfHandOver';
import { imageSize } from './imageSize';
import PdfImageWorker from './pdfImageWorker?worker&inline';
import type { HandOverReport, HandOverRequest } from './pdfImageWorker';

export interface ImageCourier {
  /**
   * Hands the images over; resolves once each is with the host (`sent`) or not stored (`missing`), rejects with
   * the first failure.
   */
  send(images: readonly NumberedImage[]): Promise<void>;
  /** Stops handing over: the work under way ends, and what waits for it resolves. */
  end(): void;
}

export interface CourierCalls {
  cancelled(): boolean;
  sent(id: string, size: ImageSize): void;
  missing(id: string): void;
}

/** Hands the images over on the page, which decodes an image when its header gives no size. */
function onPage(address: string, images: readonly NumberedImage[], calls: CourierCalls): Promise<void> {
  return handOverImages(images, {
    address: (n) => `${address}&id=${n}`,
    cancelled: calls.cancelled,
    size: imageSize,
    sent: calls.sent,
    passed: (id) => calls.missing(id),
  });
}

/** A courier for the PDF whose images go to `address` (the upload path with its job, without the id). */
export function imageCourier(address: string, calls: CourierCalls): ImageCourier {
  let worker: Worker | null = null;
  let broken = typeof Worker === 'undefined';
  let nextJob = 0;
  // The requests under way in the worker: what is left of each, and how it ends.
  const running = new Map<
    number,
    { left: Map<string, number>; page: NumberedImage[]; done: () => void; failed: (err: unknown) => void }
  >();

  const finish = (job: number, how: 'done' | 'fallback' | 'ended', error?: string) => {
    const request = running.get(job);
    if (!request) return;
    running.delete(job);
    if (error !== undefined) {
      request.failed(error);
      return;
    }
    // The images the worker could not size, or every one it did not report when it cannot run.
    const rest = how === 'fallback' ? [...request.page, ...request.left] : request.page;
    if (how === 'ended' || rest.length === 0) request.done();
    else onPage(address, rest, calls).then(request.done, request.failed);
  };

  const report = (message: HandOverReport) => {
    const request = running.get(message.job);
    if (!request) return;
    if ('error' in message) finish(message.job, 'done', message.error);
    else if ('done' in message) finish(message.job, 'done');
    else {
      const n = request.left.get(message.id);
      request.left.delete(message.id);
      if ('size' in message) calls.sent(message.id, message.size);
      else if (message.passed === 'not stored') calls.missing(message.id);
      else if (n !== undefined) request.page.push([message.id, n]);
    }
  };

  const start = (): Worker | null => {
    if (worker || broken) return worker;
    try {
      worker = new PdfImageWorker();
    } catch (err) {
      console.error('Page images are handed over by the page: the worker could not run:', err);
      broken = true;
      return null;
    }
    worker.onmessage = ({ data }: MessageEvent<HandOverReport>) => report(data);
    // A worker that cannot be loaded (a policy that forbids it) or that dies: the page hands the rest over.
    worker.onerror = (event) => {
      event.preventDefault();
      console.error('Page images are handed over by the page: the worker could not run:', event.message);
      broken = true;
      worker?.terminate();
      worker = null;
      for (const job of [...running.keys()]) finish(job, 'fallback');
    };
    return worker;
  };

  return {
    send(images) {
      if (images.length === 0) return Promise.resolve();
      const handing = start();
      if (!handing) return onPage(address, images, calls);
      const job = nextJob++;
      return new Promise<void>((done, failed) => {
        running.set(job, { left: new Map(images), page: [], done, failed });
        // A worker made from the page's own text resolves no address of its own.
        const request: HandOverRequest = { job, address: new URL(address, location.href).href, images: [...images] };
        handing.postMessage(request);
      });
    },
    end() {
      worker?.terminate();
      worker = null;
      broken = true;
      for (const job of [...running.keys()]) finish(job, 'ended');
    },
  };
}
