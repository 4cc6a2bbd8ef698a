// @vitest-environment jsdom
// The record store as start-up meets it after damage: one part of the wrong shape beside intact ones. The
// intact parts load and survive a change and a restart, the damaged value is kept aside, and nothing is lost.
import { IDBFactory, IDBObjectStore } from 'fake-indexeddb';
import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from 'vitest';
import { AppRoot } from './AppRoot';
import { keptAsideMessage } from './startUp';
import type { Screens } from './screens';
import type { DashboardProps } from '../shell/screenProps';
import type { AppState } from '../records/records';
import { asideStore, openRecordStore, partsStore, RecordWriter } from '../storage/recordStore';
import { initialState, prepareStoredState } from '../storage/prepareState';
import { normaliseProject } from '../catalogue/safetyFiles';
import { confirmAndRestore } from '../storage/backup';
import { pickedFile } from '../storage/testing';

let home: DashboardProps | null;
const screens: Partial<Screens> = {
  home: (props) => {
    home = props;
    return <p>dashboard</p>;
  },
  setupWizard: () => <p>set-up</p>,
};

let alert: ReturnType<typeof vi.fn<(text?: string) => void>>;
beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
  localStorage.clear();
  home = null;
  alert = vi.fn<(text?: string) => void>();
  vi.spyOn(window, 'alert').mockImplementation(alert);
  vi.spyOn(window, 'confirm').mockImplementation(() => true);
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

async function start(): Promise<DashboardProps> {
  home = null;
  render(<AppRoot screens={screens} />);
  await screen.findByText('dashboard', {}, { timeout: 10_000 });
  return home!;
}
type SaveSpy = MockInstance<RecordWriter['saveState']>;
/** Waits for the start's first write and tells whether it succeeded. */
async function firstWrite(saveState: SaveSpy, calls = 1): Promise<boolean> {
  await vi.waitFor(() => expect(saveState).toHaveBeenCalledTimes(calls));
  return saveState.mock.results.at(-1)!.value as Promise<boolean>;
}
/** Writes what is pending (the page is hidden) and waits until the write has completed. */
async function flushed(saveState: SaveSpy) {
  const before = saveState.mock.results.length;
  act(() => void window.dispatchEvent(new Event('pagehide')));
  await vi.waitFor(() => expect(saveState.mock.results.length).toBeGreaterThan(before));
  expect(await saveState.mock.results.at(-1)!.value).toBe(true);
}

async function transact<T>(
  store: string,
  mode: IDBTransactionMode,
  act: (s: IDBObjectStore) => IDBRequest<T> | void,
): Promise<T | undefined> {
  const db = await openRecordStore();
  try {
    return await new Promise<T | undefined>((resolve, reject) => {
      const tx = db.transaction(store, mode);
      const request = act(tx.objectStore(store));
      tx.oncomplete = () => resolve(request ? request.result : undefined);
      tx.onabort = () => reject(tx.error);
    });
  } finally {
    db.close();
  }
}
const partOf = (key: string) => transact<unknown>(partsStore, 'readonly', (s) => s.get(key));
const asideValues = async () =>
  ((await transact<unknown[]>(asideStore, 'readonly', (s) => s.getAll())) ?? []).map(
    (e) => (e as { value: unknown }).value,
  );

const edit = (html: string) => ({ html, date: '2026-03-05' });
function storedRecord(): AppState {
  return prepareStoredState({
    ...initialState(),
    company: { ...initialState().company, name: 'Acme', completed: true },
    projects: [
      normaliseProject({ id: 'P1', fields: { projectName: 'Substation' } }),
      normaliseProject({
        id: 'P2',
        fields: { projectName: 'Pump station' },
        overrides: { A04: edit('<p>a</p>'), B01: edit('<p>b</p>') },
      }),
    ],
  });
}

/** What start-up should find: the safety files by id, the saved edits of P2, and the company's name. */
interface Found {
  projects: string[];
  edits: string[];
  company: string;
}
const all: Found = { projects: ['P1', 'P2'], edits: ['A04', 'B01'], company: 'Acme' };
const mainLost: Found = { ...all, company: '' };

type Damage = (stored: unknown) => unknown;
const main = 'main';
const p1 = 'project:P1';
const b01 = 'project:P2\nedit\nB01';
const mainTold = 'the company details, personnel and register list';
const cases: [string, string, Damage, Found, string][] = [
  ['main as text', main, () => 'main', mainLost, mainTold],
  ['main as a list', main, () => [1, 2], mainLost, mainTold],
  ['main as a number', main, () => 7, mainLost, mainTold],
  ['members a number', main, (m) => ({ ...(m as object), members: 5 }), mainLost, mainTold],
  ['projects a text', main, (m) => ({ ...(m as object), projects: p1 }), all, mainTold],
  ['a large wrong shape (40 MB)', main, () => ({ members: ['x'.repeat(40_000_000)], projects: 3 }), mainLost, mainTold],
  ['a safety file as text', p1, () => 'P1', { ...all, projects: ['P2'] }, 'a safety file'],
  ['a safety file as a number', p1, () => 1, { ...all, projects: ['P2'] }, 'a safety file'],
  ['a safety file as a list', p1, () => ['P1'], { ...all, projects: ['P2'] }, 'a safety file'],
  ['a saved edit as text', b01, () => '<p>b</p>', { ...all, edits: ['A04'] }, 'a saved document edit'],
  ['a saved edit as a number', b01, () => 0, { ...all, edits: ['A04'] }, 'a saved document edit'],
];

function found(state: AppState): Found {
  return {
    projects: state.projects.map((p) => p.id).sort(),
    edits: Object.keys(state.projects.find((p) => p.id === 'P2')?.overrides ?? {}).sort(),
    company: state.company.name,
  };
}

describe('a damaged part of the stored record', () => {
  it.each(cases)(
    '%s: the intact parts load and survive a change and a restart; the damaged value is kept aside',
    async (_name, key, damage, expected, told) => {
      expect(await new RecordWriter().saveState(storedRecord())).toBe(true);
      const damaged = damage(await partOf(key));
      await transact(partsStore, 'readwrite', (s) => void s.put(damaged, key));
      const saveState = vi.spyOn(RecordWriter.prototype, 'saveState');

      let root = await start();
      expect(found(root.state)).toEqual(expected);
      expect(await firstWrite(saveState)).toBe(true);
      expect(alert.mock.calls).toEqual([[keptAsideMessage([told])]]);
      expect(await asideValues()).toEqual([damaged]);

      act(() => root.setState((s) => ({ ...s, company: { ...s.company, name: 'Changed', completed: true } })));
      await flushed(saveState);
      cleanup();
      alert.mockClear();
      root = await start();
      expect(found(root.state)).toEqual({ ...expected, company: 'Changed' });
      expect(alert).not.toHaveBeenCalled();
      expect(await asideValues()).toEqual([damaged]);
    },
    60_000,
  );
});

describe('writes at start-up', () => {
  it('a start that changes nothing writes nothing, however the record was stored', async () => {
    expect(await new RecordWriter().saveState(storedRecord())).toBe(true);
    const saveState = vi.spyOn(RecordWriter.prototype, 'saveState');
    // The first start stores the record as prepared (the register rebuilt, the safety files completed).
    await start();
    expect(await firstWrite(saveState)).toBe(true);
    cleanup();

    const writes: string[] = [];
    for (const method of ['put', 'delete', 'clear'] as const) {
      const original = IDBObjectStore.prototype[method] as (...args: unknown[]) => IDBRequest;
      vi.spyOn(IDBObjectStore.prototype, method).mockImplementation(function (
        this: IDBObjectStore,
        ...args: unknown[]
      ) {
        writes.push(`${method} ${String(args[1] ?? args[0])}`);
        return original.apply(this, args);
      });
    }
    await start();
    expect(await firstWrite(saveState, 2)).toBe(true);
    expect(writes).toEqual([]);
  });
});

describe('values no store can hold', () => {
  const deepJson = (depth: number) => '{"a":'.repeat(depth) + '1' + '}'.repeat(depth);

  it('a restored record nested 20,000 levels deep is saved after a change, and found after a restart', async () => {
    const saveState = vi.spyOn(RecordWriter.prototype, 'saveState');
    let root = await start();
    expect(await firstWrite(saveState)).toBe(true);
    const text =
      '{"app":"pelverin-arde","state":{"company":{"name":"Acme","completed":true},"register":[],"projects":[],' +
      `"extra":${deepJson(20_000)}}}`;
    await act(async () => void (await confirmAndRestore(pickedFile(text), root.onRestored, root.onFilesAdd)));
    expect(home!.state.company.name).toBe('Acme');
    act(() => root.setState((s) => ({ ...s, company: { ...s.company, name: 'Acme 2' } })));
    await flushed(saveState);
    cleanup();
    root = await start();
    expect(root.state.company.name).toBe('Acme 2');
    expect((root.state as unknown as { extra: unknown }).extra).toMatchObject({ a: { a: { a: {} } } });
  }, 60_000);

  it('a stored record holding a text far too long or a member nested too deeply: both left out, kept aside, said once', async () => {
    const record = storedRecord();
    const long = 'n'.repeat(2_000_000);
    const deep = JSON.parse(deepJson(300)) as unknown;
    await new RecordWriter().saveState({
      ...record,
      company: { ...record.company, name: long },
      extra: deep,
    } as AppState);
    const saveState = vi.spyOn(RecordWriter.prototype, 'saveState');
    const root = await start();
    expect(root.state.company.name).toBe('');
    expect(found(root.state).projects).toEqual(['P1', 'P2']);
    expect(await firstWrite(saveState)).toBe(true);
    expect(alert.mock.calls).toEqual([
      [
        keptAsideMessage([
          'company.name (a text of 2 MB, far longer than any field of this program takes)',
          'extra.a.a.a… (101 levels down) (nested too deeply to be stored)',
        ]),
      ],
    ]);
    // The deep value is kept as JSON text, since no store could hold it as it is.
    expect(await asideValues()).toEqual([long, deepJson(200)]);
    cleanup();
    alert.mockClear();
    await start();
    expect(alert).not.toHaveBeenCalled();
    expect(await asideValues()).toHaveLength(2);
  }, 60_000);
});
