// What is wrong when the record store cannot be read or written, in words the user can act on. Inside the
// host the host looks at the data folder itself (a full disk and a read-only folder both reach the page only
// as a failed open or write); without a host, or when it cannot say, the failure's own name tells a full
// storage area.
import { hostStorageStatus } from '../shell/hostApi';

export interface StorageFault {
  problem: 'full' | 'read-only';
  /** The folder that holds the data, when the host named it. */
  folder: string | null;
}

/** The fault behind a failed read or write of the stores, or null when it is none of the known ones. */
export async function storageFault(error: unknown): Promise<StorageFault | null> {
  try {
    const status = await hostStorageStatus();
    if (status) {
      if (status.full) return { problem: 'full', folder: status.folder };
      if (status.readOnly) return { problem: 'read-only', folder: status.folder };
      // The host finds the folder writable with room to spare: the fault is another one.
      return null;
    }
  } catch (err) {
    console.error('The host could not tell the state of the data folder:', err);
  }
  const name = typeof error === 'object' && error !== null ? (error as { name?: unknown }).name : undefined;
  return name === 'QuotaExceededError' ? { problem: 'full', folder: null } : null;
}

/** The fault in one sentence. */
function faultText(fault: StorageFault): string {
  const where = fault.folder ? ` (${fault.folder})` : '';
  return fault.problem === 'full'
    ? `The disk that holds this program's data is full${where}.`
    : `The folder that holds this program's data is read-only${where}.`;
}

/** What the user can do about the fault. */
function remedyText(fault: StorageFault): string {
  return fault.problem === 'full' ? 'Free some space on that disk' : 'Make that folder writable again';
}

/** The message when the stored data cannot be read at start-up; it ends in the question whether to back up. */
export function unreadableStorageMessage(fault: StorageFault): string {
  return (
    `${faultText(fault)} The data stored there could not be read; it is left untouched, and the program has ` +
    `started without it: changes made now are not saved on this computer. ${remedyText(fault)}, then start ` +
    'the program again. Make a backup of what is here now?'
  );
}

/** The message when a write of the record fails. */
export function saveFaultMessage(fault: StorageFault): string {
  return (
    `${faultText(fault)} Your changes are not being saved on this computer; they stay available while this ` +
    `window is open. ${remedyText(fault)}, and make a backup now (Backup on the dashboard) so that nothing is lost.`
  );
}
