// The image intake: turns a picked image file into the data URL that goes into the image store. Document pages
// become JPEG on a white ground; the logo and the signature become PNG and keep their transparency. Images are
// reduced so that their longer edge fits, never enlarged. A document page can come with its tile preview,
// drawn from the same canvas, so the page is decoded once.
import { drawPreview } from './previews';
import { theme } from '../shell/kit/theme';

export const pageImageRefusal =
  'Only image files (JPG / PNG) are accepted. For PDF certificates, print or export each page as an image first — see Help → Uploading documents.';
export const brandImageRefusal = 'Only image files (JPG / PNG) are accepted.';
export const unreadableFileMessage = 'Could not read the file.';
export const invalidImageMessage = 'The file does not appear to be a valid image.';

/** Reads a file (or any blob) whole as a data URL; rejects when it cannot be read. */
export function readAsDataUrl(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => (typeof reader.result === 'string' ? resolve(reader.result) : reject(new Error('No data')));
    reader.onerror = () => reject(reader.error ?? new Error('The file could not be read.'));
    reader.readAsDataURL(file);
  });
}

export const pageImageEdge = 1700;
export const pageImageQuality = 0.85;
export const logoImageEdge = 900;
export const signatureImageEdge = 600;

/** A document page: JPEG on white, longer edge at most `longestEdge`. */
export async function preparePageImage(
  file: Blob,
  longestEdge = pageImageEdge,
  quality = pageImageQuality,
): Promise<string> {
  return (await prepareImage(file, longestEdge, pageImageRefusal, 'image/jpeg', quality)).image;
}

/** A document page as `preparePageImage` makes it, with the small preview that its tiles show. */
export async function preparePageImageWithPreview(file: Blob): Promise<{ image: string; preview: string }> {
  const { image, canvas } = await prepareImage(file, pageImageEdge, pageImageRefusal, 'image/jpeg', pageImageQuality);
  return { image, preview: drawPreview(canvas, canvas.width, canvas.height) };
}

/** A logo (900) or signature (600): PNG with its transparency kept, longer edge at most `longestEdge`. */
export async function prepareBrandImage(file: Blob, longestEdge = logoImageEdge): Promise<string> {
  return (await prepareImage(file, longestEdge, brandImageRefusal, 'image/png')).image;
}

/** The scaled size: each side times min(1, edge / longer side), rounded to whole pixels. */
export function scaledSize(width: number, height: number, longestEdge: number): { width: number; height: number } {
  const f = Math.min(1, longestEdge / Math.max(width, height));
  return { width: Math.round(width * f), height: Math.round(height * f) };
}

async function prepareImage(
  file: Blob,
  longestEdge: number,
  refusal: string,
  outputType: 'image/jpeg' | 'image/png',
  quality?: number,
): Promise<{ image: string; canvas: HTMLCanvasElement }> {
  if (!file || typeof file.type !== 'string' || !file.type.startsWith('image/')) throw new Error(refusal);
  await checkReadable(file);
  const decoded = await decodeFile(file);
  try {
    return drawAndExport(decoded, longestEdge, outputType, quality);
  } finally {
    decoded.release();
  }
}

/** A decoded picture, its size in pixels, and how to let its memory go. */
interface Decoded {
  source: CanvasImageSource;
  width: number;
  height: number;
  release(): void;
}

/**
 * Decodes the file straight from its bytes: reading it into a data URL first would copy and re-encode every
 * byte of a photo of many megabytes only to decode it again. createImageBitmap decodes off the page's thread
 * where the engine can; what it cannot decode (an SVG file, an engine without it) goes through an image
 * element as before. Both turn the picture as its EXIF orientation says, as a phone photo needs.
 */
async function decodeFile(file: Blob): Promise<Decoded> {
  if (typeof createImageBitmap === 'function') {
    try {
      const bitmap = await createImageBitmap(file, { imageOrientation: 'from-image' });
      return { source: bitmap, width: bitmap.width, height: bitmap.height, release: () => bitmap.close() };
    } catch {
      // Not a picture this route decodes: the image element below tries it, and refuses what it cannot show.
    }
  }
  const url = URL.createObjectURL(file);
  try {
    const image = await decodeImage(url);
    return { source: image, width: image.naturalWidth, height: image.naturalHeight, release: () => {} };
  } finally {
    URL.revokeObjectURL(url);
  }
}

function drawAndExport(
  decoded: Decoded,
  longestEdge: number,
  outputType: 'image/jpeg' | 'image/png',
  quality?: number,
): { image: string; canvas: HTMLCanvasElement } {
  const { width, height } = decoded;
  // An image without a size (some vector files) cannot be drawn as a page.
  if (!(width > 0 && height > 0)) throw new Error(invalidImageMessage);
  const size = scaledSize(width, height, longestEdge);
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(1, size.width);
  canvas.height = Math.max(1, size.height);
  const context = canvas.getContext('2d');
  if (!context) throw new Error(invalidImageMessage);
  if (outputType === 'image/jpeg') {
    context.fillStyle = theme.paper;
    context.fillRect(0, 0, canvas.width, canvas.height);
  }
  context.imageSmoothingEnabled = true;
  context.imageSmoothingQuality = 'high';
  context.drawImage(decoded.source, 0, 0, canvas.width, canvas.height);
  const result = quality === undefined ? canvas.toDataURL(outputType) : canvas.toDataURL(outputType, quality);
  // A canvas that cannot be exported gives "data:,"; never store that as an image.
  if (!result.startsWith(`data:${outputType};base64,`)) throw new Error(invalidImageMessage);
  return { image: result, canvas };
}

/** Fails with the unreadable-file message when the file's bytes cannot be read (gone since it was picked). */
function checkReadable(file: Blob): Promise<void> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve();
    reader.onerror = () => reject(new Error(unreadableFileMessage));
    try {
      reader.readAsArrayBuffer(file.slice(0, 1));
    } catch {
      reject(new Error(unreadableFileMessage));
    }
  });
}

function decodeImage(source: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error(invalidImageMessage));
    image.src = source;
  });
}
