// The preview store: a small JPEG of each page image, which the page tiles draw instead of decoding the full
// scan at tile size. It is a cache that can always be made again from the image store, so it lives in a
// database of its own, is never part of a backup, and a failure to read or write it only costs speed.
import { dataUrlBytes } from './dataUrls';
import { keptConnection, openDatabase } from './database';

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
  return inTransaction('readwrite', (store) => {
    store.put(preview, id);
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
 * The size of the preview of an image of that size: just large enough to cover the tile at twice its pixel
 * density (the tile crops to cover), never larger than the image.
 */
export function previewSize(width: number, height: number): { width: number; height: number } {
  const f = Math.min(1, Math.max((tileWidth * previewDensity) / width, (tileHeight * previewDensity) / height));
  return { width: Math.max(1, Math.round(width * f)), height: Math.max(1, Math.round(height * f)) };
}

/** Draws a decoded image (or a canvas) into a preview, on white, and gives it as a JPEG data URL. */
export function drawPreview(source: CanvasImageSource, width: number, height: number): string {
  const size = previewSize(width, height);
  const canvas = document.createElement('canvas');
  canvas.width = size.width;
  canvas.height = size.height;
  const context = canvas.getContext('2d');
  if (!context) throw new Error('The preview could not be drawn.');
  context.fillStyle = '#fff';
  context.fillRect(0, 0, size.width, size.height);
  context.imageSmoothingEnabled = true;
  context.imageSmoothingQuality = 'high';
  context.drawImage(source, 0, 0, size.width, size.height);
  const preview = canvas.toDataURL('image/jpeg', previewQuality);
  if (!preview.startsWith('data:image/jpeg;base64,')) throw new Error('The preview could not be drawn.');
  return preview;
}

/** The bytes of a base64 data URL as a blob of its media type. */
function dataUrlBlob(dataUrl: string): Blob {
  const type = dataUrl.slice(5, dataUrl.indexOf(',')).replace(/;base64$/, '');
  return new Blob([dataUrlBytes(dataUrl)], { type });
}

/**
 * Makes the preview of a stored image. Where the engine has createImageBitmap the image is decoded away from
 * the page's thread; otherwise an image element decodes it asynchronously before it is drawn.
 */
export async function makePreview(image: string): Promise<string> {
  if (typeof createImageBitmap === 'function' && image.includes(';base64,')) {
    const bitmap = await createImageBitmap(dataUrlBlob(image));
    try {
      return drawPreview(bitmap, bitmap.width, bitmap.height);
    } finally {
      bitmap.close();
    }
  }
  const element = new Image();
  element.src = image;
  await element.decode();
  if (!(element.naturalWidth > 0 && element.naturalHeight > 0)) throw new Error('The image has no size.');
  return drawPreview(element, element.naturalWidth, element.naturalHeight);
}
