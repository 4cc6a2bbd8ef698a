// The one test of whether an image may be shown: only an inline image (a data URL of an image) or a blob made
// by the page itself, never an address that would reach out of the page.
import type { ShownFiles } from '../records/records';
import { isSafeImageSource } from '../shell/html';

/** An image source only when it is one the page may show; "" otherwise. */
export function safeImage(src: unknown): string {
  return isSafeImageSource(src) ? src : '';
}

/**
 * The image stored under a file id when the page may show it; "" when there is no id, the map holds none
 * under it (or has not read it yet), or what it holds is not an image.
 */
export function storedImage(files: ShownFiles, id: string | undefined): string {
  return id && Object.hasOwn(files, id) ? safeImage(files[id]) : '';
}
