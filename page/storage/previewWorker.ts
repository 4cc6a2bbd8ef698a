// The preview maker's worker: reads a stored JPEG's eighth-size picture (see jpegEighth) away from the page's
// thread, so that previews of a thousand page images are made at the speed of the cores, not a few milliseconds
// per painted frame. The page draws the small picture into the preview itself (a millisecond or two).
import { dataUrlBytes } from './dataUrls';
import { jpegEighth, type JpegEighth } from './jpegEighth';

/** What the page asks: the eighth of the JPEG under the data URL. */
export interface EighthRequest {
  job: number;
  image: string;
}

/** The answer: the picture (null for a kind of JPEG that is not read here), or the error's message. */
export type EighthAnswer = { job: number; eighth: JpegEighth | null } | { job: number; error: string };

const scope = self as unknown as {
  onmessage: ((event: MessageEvent<EighthRequest>) => void) | null;
  postMessage(message: EighthAnswer, transfer?: Transferable[]): void;
};

// Nothing else runs in the worker: the reading needs no pauses.
const noPause = () => Promise.resolve();

scope.onmessage = ({ data: { job, image } }) => {
  jpegEighth(dataUrlBytes(image), noPause).then(
    (eighth) => scope.postMessage({ job, eighth }, eighth ? [eighth.data.buffer] : []),
    (err: unknown) => scope.postMessage({ job, error: err instanceof Error ? err.message : String(err) }),
  );
};
