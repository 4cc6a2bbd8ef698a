// One page writes the record store at a time. Two windows or tabs of the program in one browser would each
// write the record as they hold it, and the later write would undo the other's changes, so the page takes an
// exclusive lock named after the record store for as long as it is open; a page that finds it taken shows the
// record read-only and writes nothing until the other page has gone and the lock is its own. Where the browser
// has no locks the page works as before.
import { recordStoreName } from './recordStore';

export const otherWindowMessage =
  'This program is already open in another window or tab. This one shows the record read-only and saves ' +
  'nothing; once the other one is closed, this one takes over and saves your changes.';

/** The refusal of a change of the stores in such a page. */
export const savesNothingMessage = 'This window saves nothing, because the program is open in another window or tab.';

export type WindowLock = 'held' | 'taken' | 'no locks';

export interface HeldLock {
  lock: WindowLock;
  /** When the lock is taken: resolves once the other page has gone and this one holds the lock. */
  freed?: Promise<void>;
}

/** How long a page that finds the lock taken waits for it: a page of the same window going away frees it soon. */
export const handOverMs = 1500;

/**
 * Takes the record store for this page until it closes; 'taken' when another page of the program holds it, with
 * the moment this page gets it after all (the request stays queued until the other page goes).
 */
export async function holdRecordStore(): Promise<HeldLock> {
  const locks = typeof navigator === 'undefined' ? undefined : navigator.locks;
  if (!locks || typeof locks.request !== 'function') return { lock: 'no locks' };
  try {
    if (await requestLock(locks, { mode: 'exclusive', ifAvailable: true })) return { lock: 'held' };
    // A reload starts the new page while the old one may still hold the lock for a moment: wait for it briefly
    // before taking this page for a second window.
    const granted = requestLock(locks, { mode: 'exclusive' });
    let timer: ReturnType<typeof setTimeout> | undefined;
    const soon = await Promise.race([
      granted,
      new Promise<false>((resolve) => (timer = setTimeout(() => resolve(false), handOverMs))),
    ]);
    clearTimeout(timer);
    if (soon) return { lock: 'held' };
    return { lock: 'taken', freed: granted.then(() => undefined) };
  } catch (err) {
    console.error('The lock of the record store could not be taken; working without it:', err);
    return { lock: 'no locks' };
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
