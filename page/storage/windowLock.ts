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

/** How long a page that finds the lock taken waits for it: a page of the same window going away frees it soon. */
export const handOverMs = 1500;

/** Takes the record store for this page until it closes; 'taken' when another page of the program holds it. */
export async function holdRecordStore(): Promise<WindowLock> {
  const locks = typeof navigator === 'undefined' ? undefined : navigator.locks;
  if (!locks || typeof locks.request !== 'function') return 'no locks';
  try {
    if (await requestLock(locks, { mode: 'exclusive', ifAvailable: true })) return 'held';
    // A reload starts the new page while the old one may still hold the lock for a moment: wait for it briefly
    // before taking this page for a second window.
    const controller = new AbortController();
    const timer = setTimeout(() => controller.abort(), handOverMs);
    try {
      return (await requestLock(locks, { mode: 'exclusive', signal: controller.signal })) ? 'held' : 'taken';
    } catch (err) {
      if (controller.signal.aborted) return 'taken';
      throw err;
    } finally {
      clearTimeout(timer);
    }
  } catch (err) {
    console.error('The lock of the record store could not be taken; working without it:', err);
    return 'no locks';
  }
}

/** Resolves with whether the lock was granted; a granted lock is held until the page goes away. */
function requestLock(locks: LockManager, options: LockOptions): Promise<boolean> {
  return new Promise<boolean>((resolve, reject) => {
    locks
      .request(recordStoreName, options, (lock) => {
        resolve(lock !== null);
        // Held until the page goes away.
        return lock === null ? undefined : new Promise<never>(() => {});
      })
      .catch(reject);
  });
}
