// The worker that hands the page images of a PDF being made over to the host (see pdfHandOver.ts), away from
// the page's thread: reading hundreds of megabytes of images from the store and decoding their text would
// otherwise take turns with drawing the sheets. An image whose size its header does not give goes back to the
// page, which decodes it.
import { handOverImages, workerInFlight, type ImageSize, type NumberedImage, type PassedOver } from './pdfHandOver';
import { encodedImageSize } from './imageSize';

/** What the page asks: hand these images over, posting each to `address` with `&id=<its number>` added. */
export interface HandOverRequest {
  job: number;
  address: string;
  images: NumberedImage[];
}

/** What the worker tells: an image handed over or passed over, then the request done or failed. */
export type HandOverReport =
  | { job: number; id: string; size: ImageSize }
  | { job: number; id: string; passed: PassedOver }
  | { job: number; done: true }
  | { job: number; error: string };

const scope = self as unknown as {
  onmessage: ((event: MessageEvent<HandOverRequest>) => void) | null;
  postMessage(message: HandOverReport): void;
};

scope.onmessage = ({ data: { job, address, images } }) => {
  handOverImages(
    images,
    {
      address: (n) => `${address}&id=${n}`,
      // The page ends the worker to cancel.
      cancelled: () => false,
      size: (bytes) => Promise.resolve(encodedImageSize(bytes)),
      sent: (id, size) => scope.postMessage({ job, id, size }),
      passed: (id, passed) => scope.postMessage({ job, id, passed }),
    },
    workerInFlight,
  ).then(
    () => scope.postMessage({ job, done: true }),
    (err: unknown) => scope.postMessage({ job, error: err instanceof Error ? err.message : String(err) }),
  );
};
