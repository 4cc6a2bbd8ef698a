// The state record's store: a database of its own beside the image store, holding the record in parts so that
// one change writes only what changed. The part "main" holds every member of the record except the safety
// files, and the keys of the safety files in their order; each safety file is a part of its own, except its
// saved document edits, which are one part each (they make up most of a large record, and typing in a field
// of the safety file must not rewrite them). Values are kept as they are (structured clones), never as JSON
// text. A stored value that start-up cannot use is copied
// into the "aside" store, in the same transaction as the first write that replaces it, so it is never
// overwritten without being kept.
//
// Earlier versions kept the whole record as JSON text in one local-storage entry. At the first start without
// a stored record that entry is read; once the record store holds what came from it, the entry is removed: it
// would otherwise be a stale copy that comes back the moment the record store is lost, and it keeps using the
// small local-storage area.
import type { AppState } from '../records/records';
import { isRecord } from '../records/coerce';

export const recordStoreName = 'pvn-arde-record';
export const recordStoreVersion = 1;
export const partsStore = 'parts';
export const asideStore = 'aside';
export const mainPart = 'main';
const projectPartPrefix = 'project:';

/** The local-storage entry of earlier versions. */
export const legacyStateKey = 'pvn-arde-state-v1';

interface MainPart {
  /** Every member of the record except `projects`. */
  members: Record<string, unknown>;
  /** The part keys of the safety files, in the record's order. */
  projects: string[];
}

/** What start-up found in storage. */
export type LoadedRecord =
  | { from: 'nothing' }
  /** A record (or what the store held in its place: it may still be unusable). */
  | { from: 'record store'; value: unknown }
  | { from: 'local storage'; value: Record<string, unknown>; text: string }
  /** Local-storage text that is not a JSON object. */
  | { from: 'local storage'; unreadableText: string }
  /** The record store could not be read: what it holds is unknown and must be left untouched. */
  | { from: 'unreadable'; error: unknown };

/**
 * Opens the record store, creating its object stores on first use. A database of that name that lacks them
 * (made by something else at the same version) is upgraded to one version more that adds them.
 */
export function openRecordStore(version?: number): Promise<IDBDatabase> {
  return new Promise<IDBDatabase>((resolve, reject) => {
    let request: IDBOpenDBRequest;
    try {
      if (typeof indexedDB === 'undefined') throw new Error('The record store is not available in this browser.');
      request = version === undefined ? indexedDB.open(recordStoreName) : indexedDB.open(recordStoreName, version);
    } catch (err) {
      reject(err);
      return;
    }
    request.onupgradeneeded = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains(partsStore)) db.createObjectStore(partsStore);
      if (!db.objectStoreNames.contains(asideStore)) db.createObjectStore(asideStore);
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error ?? new Error('The record store could not be opened.'));
    request.onblocked = () => reject(new Error('The record store is in use by another window.'));
  }).then((db) => {
    if (db.objectStoreNames.contains(partsStore) && db.objectStoreNames.contains(asideStore)) return db;
    const next = Math.max(db.version + 1, recordStoreVersion);
    db.close();
    if (version !== undefined) throw new Error('The record store could not be set up.');
    return openRecordStore(next);
  });
}

interface ProjectPart {
  /** The safety file without its saved edits (or with them, when they are not a plain map). */
  body: Record<string, unknown>;
  /** The part key of each saved edit by its register id; null when the safety file has no `overrides`. */
  overrides: Record<string, string> | null;
}

/** The parts as the record they make up; a part that is not the expected shape gives the value as stored. */
function assemble(main: unknown, keys: IDBValidKey[], values: unknown[]): unknown {
  if (!isRecord(main) || !isRecord(main.members) || !Array.isArray(main.projects)) return main;
  const byKey = new Map<string, unknown>();
  keys.forEach((key, i) => byKey.set(String(key), values[i]));
  const projects: unknown[] = [];
  for (const key of main.projects) {
    const part = byKey.get(String(key));
    if (part === undefined) {
      console.error('A safety file of the stored record is missing:', key);
      continue;
    }
    if (!isRecord(part) || !isRecord(part.body)) {
      projects.push(part);
      continue;
    }
    const project: Record<string, unknown> = { ...part.body };
    if (isRecord(part.overrides)) {
      const overrides: Record<string, unknown> = {};
      for (const [docId, editKey] of Object.entries(part.overrides)) {
        if (byKey.has(String(editKey))) overrides[docId] = byKey.get(String(editKey));
        else console.error('A saved edit of the stored record is missing:', editKey);
      }
      project.overrides = overrides;
    }
    projects.push(project);
  }
  return { ...main.members, projects };
}

function readParts(db: IDBDatabase): Promise<{ main: unknown; keys: IDBValidKey[]; values: unknown[] }> {
  return new Promise((resolve, reject) => {
    const tx = db.transaction(partsStore, 'readonly');
    const store = tx.objectStore(partsStore);
    const keys = store.getAllKeys();
    const values = store.getAll();
    tx.oncomplete = () => {
      const at = keys.result.indexOf(mainPart);
      resolve({ main: at < 0 ? undefined : values.result[at], keys: keys.result, values: values.result });
    };
    tx.onabort = () => reject(tx.error ?? new Error('The stored record could not be read.'));
  });
}

/** Reads the stored record; never fails (a store that cannot be read says so in the answer). */
export async function loadState(): Promise<LoadedRecord> {
  let parts: Awaited<ReturnType<typeof readParts>>;
  try {
    const db = await openRecordStore();
    try {
      parts = await readParts(db);
    } finally {
      db.close();
    }
  } catch (err) {
    console.error('The record store could not be read:', err);
    return { from: 'unreadable', error: err };
  }
  if (parts.main !== undefined) return { from: 'record store', value: assemble(parts.main, parts.keys, parts.values) };
  return loadLegacyState();
}

function loadLegacyState(): LoadedRecord {
  let text: string | null;
  try {
    text = localStorage.getItem(legacyStateKey);
  } catch (err) {
    console.error('The stored record of an earlier version could not be read:', err);
    return { from: 'nothing' };
  }
  if (!text) return { from: 'nothing' };
  try {
    const value: unknown = JSON.parse(text);
    if (isRecord(value)) return { from: 'local storage', value, text };
  } catch {
    // not JSON: kept aside below
  }
  return { from: 'local storage', unreadableText: text };
}

/** A stored value that start-up could not use, to be copied aside before anything replaces it. */
export interface AsideCopy {
  from: 'record store' | 'local storage';
  value: unknown;
}

/** The part key of each safety file: its id, made unique within the list (stored lists may repeat an id). */
function projectKeys(projects: readonly unknown[]): string[] {
  const taken = new Set<string>();
  return projects.map((project, i) => {
    const id = isRecord(project) && typeof project.id === 'string' && project.id !== '' ? project.id : `#${i}`;
    let key = projectPartPrefix + id;
    for (let n = 2; taken.has(key); n++) key = `${projectPartPrefix}${id}~${n}`;
    taken.add(key);
    return key;
  });
}

/** One part of the record: its key, the references it is made of (to tell a change), and its value. */
interface Part {
  key: string;
  refs: unknown[];
  value: () => unknown;
}

/** The record in parts. */
function partsOf(state: AppState): Part[] {
  const record = state as unknown as Record<string, unknown>;
  const projects = Array.isArray(record.projects) ? (record.projects as unknown[]) : [];
  const keys = projectKeys(projects);
  const members = Object.entries(record).filter(([name]) => name !== 'projects');
  const parts: Part[] = [{
    key: mainPart,
    refs: [keys.join('\n'), ...members.flat()],
    value: () => ({ members: Object.fromEntries(members), projects: keys }) satisfies MainPart,
  }];
  projects.forEach((project, i) => {
    const key = keys[i];
    if (!isRecord(project)) {
      parts.push({ key, refs: [project], value: () => project });
      return;
    }
    const edits = isRecord(project.overrides) ? Object.entries(project.overrides) : null;
    const bodyMembers = Object.entries(project).filter(([name]) => edits === null || name !== 'overrides');
    const editKeys = edits?.map(([docId]) => `${key}\nedit\n${docId}`) ?? null;
    parts.push({
      key,
      refs: [editKeys === null ? null : edits!.map(([docId]) => docId).join('\n'), ...bodyMembers.flat()],
      value: () =>
        ({
          body: Object.fromEntries(bodyMembers),
          overrides: edits === null ? null : Object.fromEntries(edits.map(([docId], n) => [docId, editKeys![n]])),
        }) satisfies ProjectPart,
    });
    edits?.forEach(([, edit], n) => parts.push({ key: editKeys![n], refs: [edit], value: () => edit }));
  });
  return parts;
}

const sameRefs = (a: unknown[] | undefined, b: unknown[]) => a !== undefined && a.length === b.length && a.every((v, i) => v === b[i]);

/**
 * Writes the record into the record store, each call one transaction holding only the parts that changed
 * since the last write (a part that is gone is deleted). The record is replaced immutably by the root, so a
 * part made of the same objects as at the last write has not changed. After a failed write, the next write
 * replaces the whole record.
 */
export class RecordWriter {
  /** The references of each part as last handed to the store. */
  private written: Map<string, unknown[]> | null = null;
  private aside: AsideCopy | null;
  private removeLegacy: boolean;

  constructor(options: { aside?: AsideCopy | null; fromLegacy?: boolean } = {}) {
    this.aside = options.aside ?? null;
    this.removeLegacy = options.fromLegacy ?? false;
  }

  /** Whether a stored value that could not be used still waits to be copied aside. */
  get asidePending(): boolean {
    return this.aside !== null;
  }

  /**
   * Starts the write at once (its requests are issued before this returns, so a page that is going away still
   * hands them over) and resolves with whether it completed. Never fails.
   */
  saveState(state: AppState): Promise<boolean> {
    const parts = partsOf(state);
    const previous = this.written;
    const next = new Map(parts.map((part) => [part.key, part.refs]));
    const aside = this.aside;
    // Taken as written now, so that a write made while this one runs holds only later changes; a failure
    // makes the next write a whole one.
    this.written = next;
    return this.run((store, asideParts) => {
      if (aside) asideParts!.put({ from: aside.from, keptAt: new Date().toISOString(), value: aside.value }, `${Date.now()}`);
      if (previous === null) store.clear();
      else for (const key of previous.keys()) if (!next.has(key)) store.delete(key);
      for (const part of parts) if (previous === null || !sameRefs(previous.get(part.key), part.refs)) store.put(part.value(), part.key);
    }, aside !== null).then((done) => {
      if (!done) {
        this.written = null;
        return false;
      }
      if (aside && this.aside === aside) this.aside = null;
      if (this.removeLegacy) {
        this.removeLegacy = false;
        try {
          localStorage.removeItem(legacyStateKey);
        } catch (err) {
          console.error('The stored record of an earlier version could not be removed:', err);
        }
      }
      return true;
    });
  }

  private run(fill: (parts: IDBObjectStore, aside: IDBObjectStore | null) => void, withAside: boolean): Promise<boolean> {
    // The connection is opened once and kept: opening one per write would put a wait in front of every write,
    // and a write made as the page goes away must be issued before the page is gone, so with an open
    // connection the transaction starts before this returns.
    const transact = (db: IDBDatabase) =>
      new Promise<boolean>((resolve) => {
        let tx: IDBTransaction | null = null;
        try {
          tx = db.transaction(withAside ? [partsStore, asideStore] : [partsStore], 'readwrite');
          fill(tx.objectStore(partsStore), withAside ? tx.objectStore(asideStore) : null);
        } catch (err) {
          // A value that cannot be stored (or a closed connection): write none of this change.
          console.error('The record could not be stored:', err);
          try {
            tx?.abort();
          } catch {
            // already finished
          }
          this.dropConnection();
          resolve(false);
          return;
        }
        const started = tx;
        started.oncomplete = () => resolve(true);
        started.onabort = () => {
          console.error('The record could not be stored:', started.error);
          resolve(false);
        };
      });
    if (this.db) return transact(this.db);
    return this.connection().then(transact, (err) => {
      console.error('The record store could not be opened:', err);
      this.dropConnection();
      return false;
    });
  }

  private db: IDBDatabase | null = null;
  private opening: Promise<IDBDatabase> | null = null;

  private connection(): Promise<IDBDatabase> {
    if (this.db) return Promise.resolve(this.db);
    this.opening ??= openRecordStore().then((db) => {
      this.db = db;
      // Another window upgrading or deleting the database: let it, and open again at the next write.
      db.onversionchange = () => this.dropConnection();
      db.onclose = () => this.dropConnection();
      return db;
    });
    return this.opening;
  }

  private dropConnection(): void {
    const db = this.db;
    this.db = null;
    this.opening = null;
    try {
      db?.close();
    } catch {
      // already closed
    }
  }

  /** Closes the connection (the root unmounts). */
  close(): void {
    this.dropConnection();
  }
}
