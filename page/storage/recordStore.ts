// The state record's store: a database of its own beside the image store, holding the record in parts so that
// one change writes only what changed. The part "main" holds every member of the record except the safety
// files, and the keys of the safety files in their order; each safety file is a part of its own, except its
// saved document edits, which are one part each (they make up most of a large record, and typing in a field
// of the safety file must not rewrite them). Values are kept as they are (structured clones), never as JSON
// text. A stored part that start-up cannot use is left out of the record and copied into the "aside" store, in
// the same transaction as the first write, so it is never overwritten without being kept; the parts that can be
// used still make up the record, and the writer never deletes what it did not read.
//
// Earlier versions kept the whole record as JSON text in one local-storage entry. At the first start without
// a stored record that entry is read; once the record store holds what came from it, the entry is removed: it
// would otherwise be a stale copy that comes back the moment the record store is lost, and it keeps using the
// small local-storage area.
import type { AppState } from '../records/records';
import { isRecord } from '../records/coerce';
import { keptConnection, openDatabase } from './database';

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
  /**
   * The record as its parts make it up: the parts that could not be used are left out of it and listed to be
   * kept aside; `stored` holds the parts it was made of. Without a usable main part, `value` holds only the
   * safety files.
   */
  | {
      from: 'record store';
      value: Record<string, unknown>;
      mainUsable: boolean;
      aside: AsideCopy[];
      stored: StoredParts;
    }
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
  return openDatabase(recordStoreName, version, [partsStore, asideStore], 'The record store').then((db) => {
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

/** What a part of the record store holds, as start-up read it. */
export type StoredParts = ReadonlyMap<string, unknown>;

/** The part key of a safety file (not of one of its saved edits). */
const isProjectKey = (key: string) => key.startsWith(projectPartPrefix) && !key.includes('\nedit\n');

/** The part keys of the safety files of a main part that is the expected shape, else null. */
function listedProjects(main: unknown): string[] | null {
  if (!isRecord(main) || !Array.isArray(main.projects)) return null;
  return main.projects.every((key) => typeof key === 'string') ? (main.projects as string[]) : null;
}

/** The record the parts make up, and what of them could not be used. */
interface Assembled {
  /** The members of "main" (those it has, when it has them as an object) and the safety files. */
  value: Record<string, unknown>;
  /**
   * Whether "main" could be used: its members an object with a register list, its safety files a list of keys.
   * When it has no such list, the safety files are every intact safety-file part stored.
   */
  mainUsable: boolean;
  /** Parts that could not be used, as stored; they are copied aside and never deleted. */
  damaged: { key: string; value: unknown }[];
  /** The parts the record was made of, by key: the writer compares its first write with them. */
  used: Map<string, unknown>;
}

/**
 * The parts as the record they make up. A part that is not the expected shape (a safety file that is not an
 * object, a saved edit that is not an object) is left out of the record and reported; the others are used. When "main" is unusable its members are lost to the record (they are kept
 * aside), and the safety files are taken from every safety-file part in the store, in the order of their keys,
 * since its list of them is gone or cannot be trusted.
 */
function assemble(parts: StoredParts): Assembled {
  const main = parts.get(mainPart);
  const damaged: Assembled['damaged'] = [];
  const used = new Map<string, unknown>();
  const listed = listedProjects(main);
  const members = isRecord(main) && isRecord(main.members) ? main.members : null;
  const mainUsable = listed !== null && members !== null && Array.isArray(members.register);
  if (mainUsable) used.set(mainPart, main);
  else if (main !== undefined) damaged.push({ key: mainPart, value: main });
  const keys = listed ?? [...parts.keys()].filter(isProjectKey).sort();
  const projects: unknown[] = [];
  for (const key of keys) {
    const part = parts.get(key);
    if (part === undefined) {
      console.error('A safety file of the stored record is missing:', key);
      continue;
    }
    if (
      !isRecord(part) ||
      (part.body !== undefined && !isRecord(part.body)) ||
      (isRecord(part.body) && part.overrides != null && !isRecord(part.overrides))
    ) {
      console.error('A safety file of the stored record is damaged and is kept aside:', key);
      damaged.push({ key, value: part });
      continue;
    }
    used.set(key, part);
    // A plain object without a body is a safety file stored whole, as it is.
    if (!isRecord(part.body)) {
      projects.push(part);
      continue;
    }
    const project: Record<string, unknown> = { ...part.body };
    if (isRecord(part.overrides)) {
      const overrides: Record<string, unknown> = {};
      for (const [docId, editKey] of Object.entries(part.overrides)) {
        const edit = parts.get(String(editKey));
        if (edit === undefined) console.error('A saved edit of the stored record is missing:', editKey);
        else if (!isRecord(edit)) {
          console.error('A saved edit of the stored record is damaged and is kept aside:', editKey);
          damaged.push({ key: String(editKey), value: edit });
        } else {
          used.set(String(editKey), edit);
          overrides[docId] = edit;
        }
      }
      project.overrides = overrides;
    }
    projects.push(project);
  }
  return { value: { ...members, projects }, mainUsable, damaged, used };
}

function readParts(db: IDBDatabase): Promise<Map<string, unknown>> {
  return new Promise((resolve, reject) => {
    const tx = db.transaction(partsStore, 'readonly');
    const store = tx.objectStore(partsStore);
    const keys = store.getAllKeys();
    const values = store.getAll();
    tx.oncomplete = () => {
      const parts = new Map<string, unknown>();
      keys.result.forEach((key, i) => parts.set(String(key), values.result[i]));
      resolve(parts);
    };
    tx.onabort = () => reject(tx.error ?? new Error('The stored record could not be read.'));
  });
}

/** Reads the stored record; never fails (a store that cannot be read says so in the answer). */
export async function loadState(): Promise<LoadedRecord> {
  let parts: Map<string, unknown>;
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
  // Safety-file parts without a "main" are a record whose main part was lost, not an empty store.
  if (parts.has(mainPart) || [...parts.keys()].some(isProjectKey)) {
    const { value, mainUsable, damaged, used } = assemble(parts);
    return {
      from: 'record store',
      value,
      mainUsable,
      aside: damaged.map((part) => ({ from: 'record store', part: part.key, value: part.value })),
      stored: used,
    };
  }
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
  /** The part of the record store it was, or the member of the record it was. */
  part?: string;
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
  const parts: Part[] = [
    {
      key: mainPart,
      refs: [keys.join('\n'), ...members.flat()],
      value: () => ({ members: Object.fromEntries(members), projects: keys }) satisfies MainPart,
    },
  ];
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

const sameRefs = (a: unknown[] | undefined, b: unknown[]) =>
  a !== undefined && a.length === b.length && a.every((v, i) => v === b[i]);

/** Whether two stored values hold the same: plain objects and lists member by member, the rest by value. */
export function sameValue(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) {
    return typeof a === 'number' && typeof b === 'number' && Number.isNaN(a) && Number.isNaN(b);
  }
  if (Array.isArray(a) || Array.isArray(b)) {
    return Array.isArray(a) && Array.isArray(b) && a.length === b.length && a.every((v, i) => sameValue(v, b[i]));
  }
  // Anything but a plain object (a date, a map) counts as changed, so it is written rather than assumed equal.
  const plain = (v: object) => Object.prototype.toString.call(v) === '[object Object]';
  if (!plain(a) || !plain(b)) return false;
  const x = a as Record<string, unknown>;
  const y = b as Record<string, unknown>;
  const keys = Object.keys(x);
  if (keys.length !== Object.keys(y).length) return false;
  return keys.every((key) => Object.prototype.hasOwnProperty.call(y, key) && sameValue(x[key], y[key]));
}

/**
 * Writes the record into the record store, each call one transaction holding only the parts that changed
 * since the last write. The record is replaced immutably by the root, so a part made of the same objects as at
 * the last write has not changed. The writer deletes only parts it knows to be its own (read at start-up as
 * part of the record, or written by it) once they are gone from the record; anything else in the store stays.
 * Seeded with the parts start-up read, the first write compares each part with what is stored and writes only
 * those that differ, so a start-up that changed nothing writes nothing. After a failed write, the next write
 * puts every part.
 */
export class RecordWriter {
  /** The references of each part as last handed to the store; null before the first write and after a failure. */
  private written: Map<string, unknown[]> | null = null;
  /** The parts as stored when start-up read them, until a write has succeeded. */
  private stored: StoredParts | null;
  /** The keys of the parts this writer may delete when the record no longer has them. */
  private known: Set<string>;
  private aside: AsideCopy[];
  private removeLegacy: boolean;
  /** The failure of the last write that failed. */
  lastError: unknown = null;

  constructor(
    options: { aside?: AsideCopy | readonly AsideCopy[] | null; fromLegacy?: boolean; stored?: StoredParts } = {},
  ) {
    const aside = options.aside ?? [];
    this.aside = Array.isArray(aside) ? [...aside] : [aside as AsideCopy];
    this.removeLegacy = options.fromLegacy ?? false;
    this.stored = options.stored ?? null;
    this.known = new Set(this.stored?.keys() ?? []);
  }

  /** Whether a stored value that could not be used still waits to be copied aside. */
  get asidePending(): boolean {
    return this.aside.length > 0;
  }

  private asideKept: (() => void) | null = null;
  /** Resolves once every value to be kept aside has been written to the aside store. */
  readonly whenAsideKept: Promise<void> = new Promise((resolve) => (this.asideKept = resolve));

  /**
   * Starts the write at once (its requests are issued before this returns, so a page that is going away still
   * hands them over) and resolves with whether it completed. A write with nothing to change completes at once
   * without touching the store. Never fails.
   */
  saveState(state: AppState, durable = false): Promise<boolean> {
    const parts = partsOf(state);
    const previous = this.written;
    const stored = previous === null ? this.stored : null;
    const next = new Map(parts.map((part) => [part.key, part.refs]));
    const known = this.known;
    const aside = this.aside;
    const deletes = [...known].filter((key) => !next.has(key));
    const puts: [string, unknown][] = [];
    for (const part of parts) {
      if (previous !== null && sameRefs(previous.get(part.key), part.refs)) continue;
      const value = part.value();
      if (stored !== null && stored.has(part.key) && sameValue(stored.get(part.key), value)) continue;
      puts.push([part.key, value]);
    }
    // Taken as written now, so that a write made while this one runs holds only later changes; a failure
    // makes the next write a whole one.
    this.written = next;
    this.known = new Set(next.keys());
    const done =
      puts.length === 0 && deletes.length === 0 && aside.length === 0
        ? Promise.resolve(true)
        : this.run(
            (store, asideParts) => {
              const keptAt = new Date().toISOString();
              aside.forEach((copy, i) => asideParts!.put({ ...copy, keptAt }, `${Date.now()}-${i}`));
              for (const key of deletes) store.delete(key);
              for (const [key, value] of puts) store.put(value, key);
            },
            aside.length > 0,
            durable,
          );
    return done.then((ok) => {
      if (!ok) {
        this.written = null;
        for (const key of known) this.known.add(key);
        return false;
      }
      this.stored = null;
      this.lastError = null;
      if (aside.length > 0) this.aside = this.aside.filter((copy) => !aside.includes(copy));
      if (this.aside.length === 0) this.asideKept?.();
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

  private run(
    fill: (parts: IDBObjectStore, aside: IDBObjectStore | null) => void,
    withAside: boolean,
    durable: boolean,
  ): Promise<boolean> {
    // The connection is opened once and kept: opening one per write would put a wait in front of every write,
    // and a write made as the page goes away must be issued before the page is gone, so with an open
    // connection the transaction starts before this returns.
    const transact = (db: IDBDatabase) =>
      new Promise<boolean>((resolve) => {
        let tx: IDBTransaction | null = null;
        try {
          tx = db.transaction(withAside ? [partsStore, asideStore] : [partsStore], 'readwrite', {
            durability: durable ? 'strict' : 'default',
          });
          fill(tx.objectStore(partsStore), withAside ? tx.objectStore(asideStore) : null);
        } catch (err) {
          // A value that cannot be stored (or a closed connection): write none of this change.
          console.error('The record could not be stored:', err);
          this.lastError = err;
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
          this.lastError = started.error;
          resolve(false);
        };
      });
    const open = this.kept.current();
    if (open) return transact(open);
    return this.kept.get().then(transact, (err) => {
      console.error('The record store could not be opened:', err);
      this.lastError = err;
      this.dropConnection();
      return false;
    });
  }

  private readonly kept = keptConnection(() => openRecordStore());

  private dropConnection(): void {
    this.kept.drop();
  }

  /** Closes the connection (the root unmounts). */
  close(): void {
    this.dropConnection();
  }
}
