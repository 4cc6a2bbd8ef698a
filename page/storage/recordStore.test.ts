// @vitest-environment jsdom
import { IDBFactory, IDBObjectStore } from 'fake-indexeddb';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { asideStore, legacyStateKey, loadState, openRecordStore, RecordWriter } from './recordStore';
import type { AppState } from '../records/records';

beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
  localStorage.clear();
});
afterEach(() => vi.restoreAllMocks());

const project = (id: string, name = id) =>
  ({ id, fields: { projectName: name } }) as unknown as AppState['projects'][number];
const record = (projects: unknown[], name = 'Acme') =>
  ({
    company: { name },
    register: [{ id: 'A01' }],
    people: [],
    projects,
    activeProjectId: null,
    extra: 1,
  }) as unknown as AppState;

async function stored(): Promise<unknown> {
  const loaded = await loadState();
  expect(loaded.from).toBe('record store');
  return (loaded as { value: unknown }).value;
}

async function asideValues(): Promise<unknown[]> {
  const db = await openRecordStore();
  const values = await new Promise<unknown[]>((resolve) => {
    const request = db.transaction(asideStore).objectStore(asideStore).getAll();
    request.onsuccess = () => resolve(request.result);
  });
  db.close();
  return values;
}

/** The keys each put of the next write goes to. */
function watchPuts(): string[] {
  const keys: string[] = [];
  const put = IDBObjectStore.prototype.put;
  vi.spyOn(IDBObjectStore.prototype, 'put').mockImplementation(function (this: IDBObjectStore, value, key) {
    keys.push(String(key));
    return put.call(this, value, key);
  });
  return keys;
}

describe('the record in parts', () => {
  it('reads back as written, safety files in order, repeated ids kept apart', async () => {
    const writer = new RecordWriter();
    const state = record([project('P2'), project('P1'), project('P1', 'second P1'), { fields: {} }]);
    expect(await writer.saveState(state)).toBe(true);
    expect(await stored()).toEqual(state);
  });

  it('a change writes only its part; a removed safety file is deleted; a new writer writes everything', async () => {
    const writer = new RecordWriter();
    const first = record([project('P1'), project('P2')]);
    await writer.saveState(first);

    let puts = watchPuts();
    const renamed = { ...first, projects: [first.projects[0], project('P2', 'renamed')] };
    await writer.saveState(renamed);
    expect(puts).toEqual(['project:P2']);

    puts.length = 0;
    const typed = { ...renamed, company: { ...renamed.company, name: 'Acme 2' } };
    await writer.saveState(typed);
    expect(puts).toEqual(['main']);

    const removed = { ...typed, projects: [typed.projects[1]] };
    await writer.saveState(removed);
    expect(await stored()).toEqual(removed);

    vi.restoreAllMocks();
    puts = watchPuts();
    await new RecordWriter().saveState(removed);
    expect(puts.sort()).toEqual(['main', 'project:P2']);
  });

  it('each saved edit of a safety file is a part of its own: a field of the file or one edit writes only itself', async () => {
    const writer = new RecordWriter();
    const big = {
      ...project('P1'),
      overrides: { A04: { html: '<p>a</p>', date: '' }, B01: { html: '<p>b</p>', date: '' } },
    };
    const first = record([big as AppState['projects'][number]]);
    await writer.saveState(first);
    expect(await stored()).toEqual(first);

    const puts = watchPuts();
    const p1 = first.projects[0];
    const renamed = { ...first, projects: [{ ...p1, fields: { ...p1.fields, projectName: 'renamed' } }] };
    await writer.saveState(renamed);
    expect(puts).toEqual(['project:P1']);

    puts.length = 0;
    const r1 = renamed.projects[0];
    const edited = {
      ...renamed,
      projects: [{ ...r1, overrides: { ...r1.overrides, B01: { html: '<p>b2</p>', date: '' } } }],
    };
    await writer.saveState(edited);
    expect(puts).toEqual(['project:P1\nedit\nB01']);

    const e1 = edited.projects[0];
    const removed = { ...edited, projects: [{ ...e1, overrides: { B01: e1.overrides.B01 } }] };
    await writer.saveState(removed);
    expect(await stored()).toEqual(removed);
  });

  it('a failed write changes nothing stored, and the next write stores the whole record', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const writer = new RecordWriter();
    const first = record([project('P1'), project('P2')]);
    await writer.saveState(first);
    const put = vi.spyOn(IDBObjectStore.prototype, 'put').mockImplementationOnce(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    const changed = { ...first, projects: [project('P1', 'changed'), project('P3')] };
    expect(await writer.saveState(changed)).toBe(false);
    expect(await stored()).toEqual(first);
    put.mockRestore();

    // Only the company changes now, but the failed change must still reach the store.
    const later = { ...changed, company: { name: 'Later' } } as unknown as AppState;
    expect(await writer.saveState(later)).toBe(true);
    expect(await stored()).toEqual(later);
  });

  it('a safety file stored whole as a plain object (not split from its edits) loads as it is', async () => {
    await new RecordWriter().saveState(record([project('P1')]));
    const whole = { ...project('P2', 'whole'), overrides: { A04: { html: '<p>a</p>', date: '' } } };
    const db = await openRecordStore();
    await new Promise((resolve) => {
      const tx = db.transaction('parts', 'readwrite');
      tx.objectStore('parts').put(whole, 'project:P2');
      tx.objectStore('parts').put(
        { members: { ...record([]), projects: undefined }, projects: ['project:P1', 'project:P2'] },
        'main',
      );
      tx.oncomplete = resolve;
    });
    db.close();
    const loaded = await loadState();
    expect(loaded).toMatchObject({ from: 'record store', aside: [] });
    expect(((await stored()) as AppState).projects).toEqual([project('P1'), whole]);
  });

  it('a store that cannot be read says so, without failing', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(IDBObjectStore.prototype, 'getAll').mockImplementation(() => {
      throw new DOMException('broken', 'UnknownError');
    });
    expect((await loadState()).from).toBe('unreadable');
  });
});

describe('the record of earlier versions in local storage', () => {
  it('is read when the record store holds nothing, and removed once the store holds the record', async () => {
    const old = record([project('P1')]);
    localStorage.setItem(legacyStateKey, JSON.stringify(old));
    const loaded = await loadState();
    expect(loaded).toEqual({ from: 'local storage', value: old, text: JSON.stringify(old) });
    const writer = new RecordWriter({ fromLegacy: true });
    expect(localStorage.getItem(legacyStateKey)).not.toBeNull();
    await writer.saveState(old);
    expect(localStorage.getItem(legacyStateKey)).toBeNull();
    expect(await stored()).toEqual(old);
  });

  it('is left alone beside a stored record', async () => {
    await new RecordWriter().saveState(record([], 'Stored'));
    localStorage.setItem(legacyStateKey, JSON.stringify(record([], 'Older')));
    expect(await stored()).toMatchObject({ company: { name: 'Stored' } });
    expect(localStorage.getItem(legacyStateKey)).not.toBeNull();
  });

  it.each([
    ['text that is not JSON', '{"company":{"name":"Half'],
    ['a JSON list', '[1,2]'],
  ])('%s is kept aside with the first write, and is never lost while it cannot be', async (_name, text) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    localStorage.setItem(legacyStateKey, text);
    expect(await loadState()).toEqual({ from: 'local storage', unreadableText: text });
    const writer = new RecordWriter({ aside: { from: 'local storage', value: text }, fromLegacy: true });

    // No room for the copy: nothing is written, the old entry stays, and the copy is still to be made.
    const put = vi.spyOn(IDBObjectStore.prototype, 'put').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    expect(await writer.saveState(record([]))).toBe(false);
    expect(writer.asidePending).toBe(true);
    expect(localStorage.getItem(legacyStateKey)).toBe(text);
    expect((await loadState()).from).toBe('local storage');
    put.mockRestore();

    expect(await writer.saveState(record([]))).toBe(true);
    expect(writer.asidePending).toBe(false);
    expect(await asideValues()).toEqual([expect.objectContaining({ from: 'local storage', value: text })]);
    expect(localStorage.getItem(legacyStateKey)).toBeNull();
  });
});

describe('a record store of that name without its stores', () => {
  it('is given them, and the record is written and read as usual', async () => {
    await new Promise<void>((resolve) => {
      const request = indexedDB.open('pvn-arde-record', 1);
      request.onsuccess = () => {
        request.result.close();
        resolve();
      };
    });
    expect((await loadState()).from).toBe('nothing');
    await new RecordWriter().saveState(record([project('P1')]));
    expect(await stored()).toEqual(record([project('P1')]));
  });
});
