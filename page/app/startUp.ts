// Start-up: reads the stored record and the image store's ids once and prepares the record. The page's entry
// begins it before the rest of the page's code has even run (`beginStartUp`), so that the reads go on while
// the engine runs that code and draws the loading text.
import type { AppState } from '../records/records';
import { loadState, mainPart, RecordWriter, type AsideCopy } from '../storage/recordStore';
import { holdRecordStore, type WindowLock } from '../storage/windowLock';
import { megabytes, type Unstorable } from '../records/storable';
import { ImageFiles } from '../storage/imageFiles';
import { initialState, isUsableStoredState, prepareStoredState } from '../storage/prepareState';
import { say } from '../shell/messages';
import { failureReason } from '../shell/hostApi';

export const imageStoreUnreadablePrefix = 'The stored images could not be read, so documents show without them: ';

export interface StartedUp {
  state: AppState;
  images: ImageFiles;
  /** Null when nothing may be written: the stored data could not be read, or another window holds it. */
  writer: RecordWriter | null;
  /** Why there is no writer. */
  noWriter?: { unreadable: unknown } | { otherWindow: true };
  /** What of the stored data could not be used and is kept aside, for the user. */
  keptAside: string[];
  /**
   * While another window holds the stores: the start-up done afresh once that window has gone and this page
   * holds them, with the record as that window left it.
   */
  handedOver?: Promise<StartedUp>;
}

/** What a value kept aside was, in the user's words. */
function keptAsideItem(copy: AsideCopy): string {
  const part = copy.part ?? '';
  if (part === mainPart) return 'the company details, personnel and register list';
  if (part.includes('\nedit\n')) return 'a saved document edit';
  return 'a safety file';
}

function unstorableItem(item: Unstorable): string {
  return item.problem === 'text too long'
    ? `${item.path} (a text of ${megabytes(item.chars ?? 0)}, far longer than any field of this program takes)`
    : `${item.path} (nested too deeply to be stored)`;
}

export function keptAsideMessage(items: readonly string[]): string {
  return (
    `Part of the data stored on this computer could not be used: ${items.join('; ')}. It is kept aside on this ` +
    'computer, and everything else has been loaded.'
  );
}

/** The record prepared from storage, the image store's ids, and the writer that will store the record. */
export async function startUp(): Promise<StartedUp> {
  // The record is read while the lock is asked for: reading is safe beside another window, and whether this
  // page may write is settled before anything is written.
  const locked = holdRecordStore();
  const started = await readStores(locked.then((held) => held.lock));
  const { freed } = await locked;
  if (freed) started.handedOver = freed.then(() => readStores(Promise.resolve('held')));
  return started;
}

/** Reads and prepares what the stores hold; nothing may be written unless the lock turns out 'held' or 'no locks'. */
async function readStores(locked: Promise<WindowLock>): Promise<StartedUp> {
  // The image ids are read while the record is read and prepared.
  const imagesRead = ImageFiles.open();
  // Its failure is handled where it is awaited, below; until then it must not count as unhandled.
  imagesRead.catch(() => {});
  const [lock, loaded] = await Promise.all([locked, loadState()]);
  let state = initialState();
  const aside: AsideCopy[] = [];
  const keptAside: string[] = [];
  let writer: RecordWriter | null = null;
  let noWriter: StartedUp['noWriter'];
  const from = loaded.from === 'record store' ? 'record store' : 'local storage';
  const unstorable = (dropped: Unstorable[]) => {
    for (const item of dropped) {
      aside.push({ from, part: item.path, value: item.value });
      keptAside.push(unstorableItem(item));
    }
  };
  const prepare = (value: Record<string, unknown>, original: unknown) => {
    try {
      state = prepareStoredState(value, unstorable);
    } catch (err) {
      console.error('The stored record could not be prepared; starting from the defaults:', err);
      aside.push({ from, value: original });
    }
  };
  if (loaded.from === 'unreadable') {
    noWriter = { unreadable: loaded.error };
  } else if (loaded.from === 'nothing') {
    writer = new RecordWriter();
  } else if (loaded.from === 'record store') {
    for (const copy of loaded.aside) {
      aside.push(copy);
      keptAside.push(keptAsideItem(copy));
    }
    // Without the register (its main part was lost), the record takes the defaults beside what was found.
    const value = isUsableStoredState(loaded.value)
      ? loaded.value
      : { ...loaded.value, register: initialState().register };
    prepare(value, loaded.value);
    writer = new RecordWriter({ aside, stored: loaded.stored });
  } else {
    const value = 'unreadableText' in loaded ? undefined : loaded.value;
    // What the store held, kept aside if the defaults take its place.
    const original = 'unreadableText' in loaded ? loaded.unreadableText : loaded.text;
    if (isUsableStoredState(value)) prepare(value, original);
    else aside.push({ from: 'local storage', value: original });
    writer = new RecordWriter({ aside, fromLegacy: true });
  }
  if (lock === 'taken') {
    // Another window writes the record: this one shows it and writes nothing, not even what it would keep aside.
    writer = null;
    noWriter = { otherWindow: true };
    keptAside.length = 0;
  }
  let images: ImageFiles;
  try {
    images = await imagesRead;
  } catch (err) {
    console.error('The image store could not be read:', err);
    // When the record store cannot be read either, its message (said once the page shows) covers both.
    if (loaded.from !== 'unreadable') say(imageStoreUnreadablePrefix + failureReason(err));
    images = new ImageFiles();
  }
  return { state, images, writer, noWriter, keptAside };
}

let begun: Promise<StartedUp> | null = null;

/** Begins start-up now, for the root to take up when it mounts. */
export function beginStartUp(): void {
  begun ??= startUp();
  // Its failure is handled where the root awaits it; until then it must not count as unhandled.
  begun.catch(() => {});
}

/** The start-up begun by the page's entry, once; a root mounted without it (or again) starts up itself. */
export function takeStartUp(): Promise<StartedUp> {
  const taken = begun ?? startUp();
  begun = null;
  return taken;
}
