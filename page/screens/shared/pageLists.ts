// How every screen changes a page list (a list of file ids): pages are added by storing the picked files and
// then binding their ids into the record as it stands when the upload ends, and a page is removed with its
// image. Whenever an id leaves the record its image leaves the image store, so no image stays behind that no
// record refers to.
import type { AppState, ShownFiles } from '../../records/records';
import type { FileAdd, FileDel, SetState } from '../../shell/screenProps';
import { changeThen } from '../../shell/changeThen';
import { uploadPages } from './uploadPages';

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

/** What adding pages needs from the screen. */
export interface PageUpload {
  setState: SetState;
  onFileAdd: FileAdd;
  /** The files map at the pick, so that new ids stay clear of stored ones. */
  files?: ShownFiles;
  /** Removes the images that found no target any more; without it they stay in the store. */
  onFileDel?: FileDel;
}

/**
 * Binds freshly stored page ids into their target. `bind` builds the next record from the current one, or
 * gives null when the target (a safety file, a register entry, a document, a worker, a certificate) was
 * removed while the upload ran; the new images are then deleted again and nothing is bound. `onBound` runs
 * once the ids are bound.
 */
export function bindUploadedPages(
  ctx: PageUpload,
  ids: readonly string[],
  bind: (current: AppState) => AppState | null,
  onBound?: () => void,
): void {
  if (ids.length === 0) return;
  changeThen(
    ctx.setState,
    (current) => {
      const next = bind(current);
      return { state: next ?? current, outcome: next !== null };
    },
    (bound) => {
      if (bound) onBound?.();
      else if (ctx.onFileDel) void deleteImages(ids, ctx.onFileDel);
    },
  );
}

/**
 * Stores the picked files as pages (see `uploadPages`), then binds their ids as `bindUploadedPages` does. The
 * target is the one named when the files were picked, looked up again in the record as it stands at the end.
 */
export async function uploadAndBindPages(
  picked: readonly File[],
  ctx: PageUpload,
  bind: (current: AppState, ids: readonly string[]) => AppState | null,
  onBound?: () => void,
): Promise<void> {
  const ids = await uploadPages(picked, ctx.onFileAdd, ctx.files);
  bindUploadedPages(ctx, ids, (current) => bind(current, ids), onBound);
}

/**
 * Removes one page: its image through `onFileDel` first, then its id from the record by `drop`. In this order
 * a stop between the two steps (the window closed meanwhile) leaves an id whose page shows "Image
 * unavailable", which the user sees and removes again; the other order would leave an image that no record
 * refers to, which nothing would ever show or remove.
 */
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
