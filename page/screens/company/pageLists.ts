// How the company and personnel screens change page lists: new pages are appended to the list as it stands
// when the upload ends, and an image leaves the image store whenever its id leaves the record, so no image
// is left behind that no record refers to.
import type { AppState } from '../../records/records';
import type { FileDel, SetState } from '../../shell/screenProps';
import { changeThen } from '../../shell/changeThen';

/** Removes each image from the image store, one after another; a failure is logged and the next one taken. */
export async function deleteImages(ids: readonly string[], onFileDel: FileDel): Promise<void> {
  for (const id of ids) {
    try {
      await onFileDel(id);
    } catch (err) {
      console.error('Could not delete the image', id, err);
    }
  }
}

/**
 * Appends freshly stored page ids to their target list. `append` builds the next record from the current one,
 * or gives null when the target (a document, a worker, a certificate) was removed while the upload ran; the
 * new images are then deleted again.
 */
export function appendUploadedPages(
  setState: SetState,
  onFileDel: FileDel,
  ids: readonly string[],
  append: (current: AppState) => AppState | null,
): void {
  if (ids.length === 0) return;
  changeThen(
    setState,
    (current) => {
      const next = append(current);
      return { state: next ?? current, outcome: next !== null };
    },
    (bound) => {
      if (!bound) void deleteImages(ids, onFileDel);
    },
  );
}

/** Removes one page at once: its image through `onFileDel`, then its id from the record by `drop`. */
export async function removePage(
  setState: SetState,
  onFileDel: FileDel,
  id: string,
  drop: (current: AppState) => AppState,
): Promise<void> {
  await deleteImages([id], onFileDel);
  setState(drop);
}

/** A page list without this id. */
export function withoutPage(pages: readonly string[] | undefined, id: string): string[] {
  return (pages ?? []).filter((p) => p !== id);
}
