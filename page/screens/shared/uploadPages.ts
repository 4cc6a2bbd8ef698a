// The two steps that turn picked files into stored images: document pages, and the logo or the signature.
// Both reach the image store only through the root's `onFileAdd`; neither changes the record. Page lists bind
// the ids through pageLists.ts.
import { newId } from '../../records/ids';
import {
  logoImageEdge,
  prepareBrandImage,
  preparePageImageWithPreview,
  signatureImageEdge,
} from '../../storage/images';
import { keepPreview } from '../../storage/imageFiles';
import { say } from '../../shell/messages';
import type { ShownFiles } from '../../records/records';
import type { FileAdd } from '../../shell/screenProps';

/** The text of a failure, whether it arrives as an error object or as plain text (as host refusals do). */
function failureText(err: unknown): string {
  if (err instanceof Error) return err.message;
  if (typeof err === 'string') return err;
  return String(err);
}

function fileName(file: File): string {
  return typeof file?.name === 'string' && file.name !== '' ? file.name : 'File';
}

/**
 * Stores each picked file as a document page, one after another in pick order, and gives the new ids of
 * those that were stored. A file that fails is reported as "<file name>: <message>" and leaves nothing
 * behind; the next file is taken regardless. `files` (the current files map) keeps a new id clear of every
 * stored one. Each page's tile preview is kept with it.
 */
export async function uploadPages(picked: readonly File[], onFileAdd: FileAdd, files?: ShownFiles): Promise<string[]> {
  const ids: string[] = [];
  for (const file of picked) {
    try {
      const { image, preview } = await preparePageImageWithPreview(file);
      const id = newId(files ? (candidate) => Object.hasOwn(files, candidate) : undefined);
      await onFileAdd(id, image);
      // The tiles draw the preview made from the same decode, never the full page at tile size.
      await keepPreview(files, id, preview);
      ids.push(id);
    } catch (err) {
      say(`${fileName(file)}: ${failureText(err)}`);
    }
  }
  return ids;
}

/** The company member a brand image is for. */
export type BrandMember = 'logoId' | 'sigId';

/**
 * Stores one picked file as the logo (longer edge 900 px) or the signature (600 px) and gives its new id;
 * on a failure shows the failure's own message and gives undefined, so the member keeps its old value.
 */
export async function uploadBrandImage(
  file: File,
  member: BrandMember,
  onFileAdd: FileAdd,
  files?: ShownFiles,
): Promise<string | undefined> {
  try {
    const dataUrl = await prepareBrandImage(file, member === 'sigId' ? signatureImageEdge : logoImageEdge);
    const id = newId(files ? (candidate) => Object.hasOwn(files, candidate) : undefined);
    await onFileAdd(id, dataUrl);
    return id;
  } catch (err) {
    say(failureText(err));
    return undefined;
  }
}
