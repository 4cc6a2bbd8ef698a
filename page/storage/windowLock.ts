// One page writes the record store at a time. Two windows or tabs of the program in one browser would each
// write the record as they hold it, and the later write would undo the other's changes, so the page takes an
// exclusive lock named after the record store for as long as it is open; a page that finds it taken shows the
// record as loaded and writes nothing. Where the browser has no locks the page works as before.
import { recordStoreName } from './recordStore';

export const otherWindowMessage =
  'This program is already open in another window or tab. This one shows the record as it was loaded and ' +
  'saves nothing: close it and use the other one.';

/** The refusal of a change of the stores in such a page. */
export const savesNothingMessage = 'This window saves nothing, because the program is open in another window or tab.';

export type WindowLock = 'held' | 'taken' | 'no locks';

/** Takes the record store for this page until it closes; 'taken' when another page of the program holds it. */
export async function holdRecordStore(): Promise<WindowLock> {
  const locks = typeof navigator === 'undefined' ? undefined : navigator.locks;
  if (!locks || typeof locks.request !== 'function') return 'no locks';
  try {
    return await new Promise<WindowLock>((resolve, reject) => {
      locks
        .request(recordStoreName, { mode: 'exclusive', ifAvailable: true }, (lock) => {
          if (!lock) {
            resolve('taken');
            return undefined;
          }
          resolve('held');
          // Held until the page goes away.
          return new Promise<never>(() => {});
        })
        .catch(reject);
    });
  } catch (err) {
    console.error('The lock of the record store could not be taken; working without it:', err);
    return 'no locks';
  }
}
