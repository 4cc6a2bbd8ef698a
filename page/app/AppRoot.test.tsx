// @vitest-environment jsdom
import { IDBFactory, IDBObjectStore } from 'fake-indexeddb';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AppRoot, loadingText } from './AppRoot';
import { storedDataUntouchedMessage } from './useRecordSaving';
import type { Screens } from './screens';
import type {
  DashboardProps,
  ProjectWizardProps,
  RecordScreenProps,
  UpdateCheckResult,
  UpdateResultDialogProps,
} from '../shell/screenProps';
import { getAllFiles, putFile } from '../storage/storage';
import { asideStore, legacyStateKey as stateKey, loadState, openRecordStore } from '../storage/recordStore';
import { confirmAndRestore } from '../storage/backup';
import { saveFaultMessage, unreadableStorageMessage } from '../storage/storageFault';
import { saveFailedMessage } from '../storage/saver';
import { pickedFile } from '../storage/testing';
import { registerCatalogue } from '../catalogue/register';
import { normaliseProject } from '../catalogue/safetyFiles';
import type { Project } from '../records/records';

let home: DashboardProps;
let wizard: ProjectWizardProps | null;
let record: RecordScreenProps | null;
const screens: Partial<Screens> = {
  home: (props) => {
    home = props;
    return <p>dashboard</p>;
  },
  projectWizard: (props) => {
    wizard = props;
    return <p>wizard</p>;
  },
  builder: (props) => {
    record = props;
    return <p>builder</p>;
  },
  setupWizard: () => <p>set-up</p>,
};

const png = 'data:image/png;base64,iVBORw0KGgo=';
let alert: ReturnType<typeof vi.fn<(text?: string) => void>>;

beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
  localStorage.clear();
  alert = vi.fn<(text?: string) => void>();
  vi.spyOn(window, 'alert').mockImplementation(alert);
  wizard = null;
  record = null;
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

/** The record as the record store holds it (undefined while it holds none). */
async function stored(): Promise<Record<string, unknown>> {
  const loaded = await loadState();
  return (loaded.from === 'record store' ? loaded.value : undefined) as Record<string, unknown>;
}
const flushSave = () => act(() => void window.dispatchEvent(new Event('pagehide')));

/** What the record store keeps aside. */
async function keptAside(): Promise<unknown[]> {
  const db = await openRecordStore();
  const values = await new Promise<unknown[]>((resolve) => {
    const request = db.transaction(asideStore).objectStore(asideStore).getAll();
    request.onsuccess = () => resolve(request.result.map((entry: { value: unknown }) => entry.value));
  });
  db.close();
  return values;
}

/** The prepared record's first write follows the render that shows the home view; under load a moment later. */
async function firstWrite() {
  await waitFor(async () => expect((await stored())?.registerRev).toBe('01'));
}

async function start() {
  render(<AppRoot screens={screens} />);
  await screen.findByText('dashboard');
  await firstWrite();
}

describe('start-up', () => {
  it('first run: the loading text, then the default record stored at once, set-up over the dashboard', async () => {
    render(<AppRoot screens={screens} />);
    expect(screen.getByText(loadingText)).toBeTruthy();
    await screen.findByText('dashboard');
    expect(screen.getByText('set-up')).toBeTruthy();
    expect(screen.getByText('Pelverin — Ardensy Edition v6.3.3')).toBeTruthy();
    await firstWrite();
    const saved = await stored();
    expect((saved.register as unknown[]).length).toBe(registerCatalogue.length);
    expect(saved.registerRev).toBe('01');
    expect(saved.activeProjectId).toBeNull();
  });

  it('a record of the earlier local-storage entry is prepared (company defaults, register rebuild, completed safety files), moved to the record store, and read from there at the next start', async () => {
    localStorage.setItem(
      stateKey,
      JSON.stringify({
        company: { name: 'Acme', completed: true },
        register: [
          { id: 'A04', rev: '03', revDate: '2025-01-01', title: '' },
          { id: 'GONE', title: 'x' },
        ],
        projects: [{ id: 'P1', fields: { projectName: 'Substation' } }],
        registerRev: '09',
        extra: 'kept',
      }),
    );
    await start();
    expect(screen.queryByText('set-up')).toBeNull();
    expect(home.state.company.ceoTitle).toBe('Managing Director');
    expect(home.state.register).toHaveLength(registerCatalogue.length);
    expect(home.state.register.find((e) => e.id === 'A04')!.rev).toBe('03');
    expect(Array.isArray(home.state.projects[0].ra.rows)).toBe(true);
    expect(home.state.projects[0].ms.mode).toBe('generate');
    expect(home.state.registerRev).toBe('01');
    const saved = await stored();
    expect(saved.extra).toBe('kept');
    expect((saved.company as { name: string }).name).toBe('Acme');
    expect([saved.companyDocs, saved.people]).toEqual([[], []]);
    await waitFor(() => expect(localStorage.getItem(stateKey)).toBeNull());

    cleanup();
    await start();
    expect(home.state.company.name).toBe('Acme');
    expect(home.state.projects.map((p) => p.fields.projectName)).toEqual(['Substation']);
  });

  it.each([
    ['text that is not JSON', '{"register": ['],
    ['a record without a register', '{"company":{"name":"Acme"},"projects":[]}'],
  ])('%s: the defaults, no message, the old text kept aside', async (_name, text) => {
    localStorage.setItem(stateKey, text);
    await start();
    expect(alert).not.toHaveBeenCalled();
    expect(await keptAside()).toEqual([text]);
    expect(((await stored()).register as unknown[]).length).toBe(registerCatalogue.length);
  });

  it('unreadable, with no room to keep it aside: left untouched, said once with a backup offered, nothing written', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const confirm = vi.spyOn(window, 'confirm').mockImplementation(() => false);
    localStorage.setItem(stateKey, '{"register": [');
    vi.spyOn(IDBObjectStore.prototype, 'put').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    render(<AppRoot screens={screens} />);
    await screen.findByText('dashboard');
    // The refusal's name tells a full storage area, and the message says so.
    await waitFor(() =>
      expect(confirm).toHaveBeenCalledWith(unreadableStorageMessage({ problem: 'full', folder: null })),
    );
    for (const name of ['a', 'b']) {
      act(() => home.setState((s) => ({ ...s, company: { ...s.company, name } })));
      flushSave();
      await act(() => new Promise((r) => setTimeout(r, 20)));
    }
    expect(confirm).toHaveBeenCalledTimes(1);
    expect(alert).not.toHaveBeenCalled();
    expect(localStorage.getItem(stateKey)).toBe('{"register": [');
    expect(await stored()).toBeUndefined();
  });

  it('a record store that cannot be read: the defaults in memory, said once with a backup offered, nothing written', async () => {
    await start();
    act(() => home.setState((s) => ({ ...s, company: { ...s.company, name: 'Kept' } })));
    flushSave();
    await waitFor(async () => expect(((await stored()).company as { name: string }).name).toBe('Kept'));
    cleanup();

    vi.spyOn(console, 'error').mockImplementation(() => {});
    const confirm = vi.spyOn(window, 'confirm').mockImplementation(() => false);
    const getAll = vi.spyOn(IDBObjectStore.prototype, 'getAll').mockImplementationOnce(() => {
      throw new DOMException('broken', 'UnknownError');
    });
    render(<AppRoot screens={screens} />);
    await screen.findByText('dashboard');
    await waitFor(() => expect(confirm).toHaveBeenCalledWith(storedDataUntouchedMessage));
    getAll.mockRestore();
    expect(home.state.company.name).toBe('');
    act(() => home.setState((s) => ({ ...s, company: { ...s.company, name: 'Not written' } })));
    flushSave();
    await act(() => new Promise((r) => setTimeout(r, 20)));
    expect(((await stored()).company as { name: string }).name).toBe('Kept');
  });

  it('the stored images are read when a screen looks them up; anything else in the store shows as missing', async () => {
    await putFile('f1', png);
    await putFile('f2', 'javascript:alert(1)');
    await start();
    expect(home.files.f1).toBeUndefined();
    void home.files.f2;
    await waitFor(() => expect(home.files.f1).toBe(png));
    await waitFor(() => expect(Object.keys(home.files)).toEqual(['f1']));
    expect(home.files.f2).toBeUndefined();
  });

  it('an image store that cannot be opened still ends start-up, and says so', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const open = globalThis.indexedDB.open.bind(globalThis.indexedDB);
    vi.spyOn(globalThis.indexedDB, 'open').mockImplementation((name, version) => {
      if (name === 'pvn-arde-files') throw new DOMException('blocked', 'UnknownError');
      return open(name, version);
    });
    await start();
    expect(Object.keys(home.files)).toEqual([]);
    expect(alert).toHaveBeenCalledTimes(1);
    expect(alert.mock.calls[0][0]).toMatch(/^The stored images could not be read/);
  });
});

describe('saving', () => {
  it('every change reaches storage; the newest record is written when the page is hidden', async () => {
    await start();
    act(() => home.setState((s) => ({ ...s, company: { ...s.company, name: 'Beta' } })));
    act(() => home.setState((s) => ({ ...s, company: { ...s.company, name: 'Gamma' } })));
    flushSave();
    await waitFor(async () => expect(((await stored()).company as { name: string }).name).toBe('Gamma'));
  });

  it('a full storage is told once, and what was stored before stays', async () => {
    await start();
    const before = await stored();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(IDBObjectStore.prototype, 'put').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    for (const name of ['a', 'b', 'c']) {
      act(() => home.setState((s) => ({ ...s, company: { ...s.company, name } })));
      flushSave();
      await act(() => new Promise((r) => setTimeout(r, 20)));
    }
    expect(alert).toHaveBeenCalledTimes(1);
    expect(alert.mock.calls[0][0]).toMatch(/are not being saved.*backup/);
    expect(await stored()).toEqual(before);
    expect(home.state.company.name).toBe('c');
  });

  const folder = '/home/u/.local/share/pelverin';
  const full = { folder, full: true, readOnly: false };
  it.each([
    ['the host finds the disk full', full, 'UnknownError', saveFaultMessage({ problem: 'full', folder })],
    [
      'the host finds the folder read-only',
      { folder, full: false, readOnly: true },
      'UnknownError',
      saveFaultMessage({ problem: 'read-only', folder }),
    ],
    [
      'the host cannot tell, the refusal is a full quota',
      'refused',
      'QuotaExceededError',
      saveFaultMessage({ problem: 'full', folder: null }),
    ],
    ['no host, a full quota', null, 'QuotaExceededError', saveFaultMessage({ problem: 'full', folder: null })],
    ['no host, another fault', null, 'UnknownError', saveFailedMessage],
    [
      'the host finds nothing wrong with the folder',
      { folder, full: false, readOnly: false },
      'QuotaExceededError',
      saveFailedMessage,
    ],
  ])(
    'a failed write where %s: that fault is named, once for a run of failures',
    async (_name, status, errorName, message) => {
      const invoke = vi.fn(async (op: string) => {
        if (op !== 'hostStorageStatus' || status === 'refused') throw 'Unknown operation';
        return status;
      });
      if (status !== null) (globalThis as { hostApi?: unknown }).hostApi = { invoke };
      try {
        await start();
        vi.spyOn(console, 'error').mockImplementation(() => {});
        vi.spyOn(IDBObjectStore.prototype, 'put').mockImplementation(() => {
          throw new DOMException('The write failed.', errorName);
        });
        for (const name of ['a', 'b']) {
          act(() => home.setState((s) => ({ ...s, company: { ...s.company, name } })));
          flushSave();
          await waitFor(() => expect(alert).toHaveBeenCalledTimes(1));
        }
        expect(alert.mock.calls).toEqual([[message]]);
      } finally {
        delete (globalThis as { hostApi?: unknown }).hostApi;
      }
    },
  );

  it('stores that cannot be opened at all: the fault named at start, and the backup offered saves the record held in memory', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const written: Blob[] = [];
    (globalThis as { hostApi?: unknown }).hostApi = {
      invoke: async (op: string) => {
        if (op === 'hostStorageStatus') return full;
        throw 'Unknown operation';
      },
      dialog: { hostChooseSavePath: async () => '/home/u/backup.json' },
      file: { hostWriteTextFile: async (_path: string, blob: Blob) => void written.push(blob) },
    };
    const confirm = vi.spyOn(window, 'confirm').mockImplementation(() => true);
    vi.spyOn(IDBFactory.prototype, 'open').mockImplementation(() => {
      throw new DOMException('Unable to open database file on disk', 'UnknownError');
    });
    try {
      render(<AppRoot screens={screens} />);
      await screen.findByText('dashboard');
      await waitFor(() => expect(confirm).toHaveBeenCalledWith(unreadableStorageMessage({ problem: 'full', folder })));
      await waitFor(() => expect(written).toHaveLength(1));
      const text = await new Promise<string>((resolve) => {
        const reader = new FileReader();
        reader.onload = () => resolve(String(reader.result));
        reader.readAsText(written[0]);
      });
      expect(JSON.parse(text).state).toEqual(home.state);
      // One message for the fault (the question above), none of its own for the image store; then the backup's.
      await waitFor(() => expect(alert).toHaveBeenCalled());
      expect(alert.mock.calls).toEqual([
        [expect.stringMatching(/^Backup saved successfully\. The stored images could not be read/)],
      ]);
    } finally {
      delete (globalThis as { hostApi?: unknown }).hostApi;
    }
  });
});

describe('image handlers', () => {
  it('add stores then maps; a failed store write rejects and leaves the map; delete always unmaps', async () => {
    localStorage.setItem(stateKey, JSON.stringify({ register: [], projects: [{ id: 'P1' }], activeProjectId: 'P1' }));
    await start();
    act(() => home.setView('builder'));
    await act(() => record!.onFileAdd('f1', png));
    expect(record!.files.f1).toBe(png);
    expect(await getAllFiles()).toEqual({ f1: png });

    const put = vi.spyOn(IDBObjectStore.prototype, 'put').mockImplementation(() => {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    });
    await expect(act(() => record!.onFileAdd('f2', png))).rejects.toThrow('quota');
    expect('f2' in record!.files).toBe(false);
    put.mockRestore();

    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(IDBObjectStore.prototype, 'delete').mockImplementation(() => {
      throw new DOMException('broken', 'UnknownError');
    });
    await act(() => record!.onFileDel('f1'));
    expect('f1' in record!.files).toBe(false);
    expect(await getAllFiles()).toEqual({ f1: png });
  });
});

function msProject(id: string, pages: string[]): Project {
  const project = normaliseProject({ id, fields: { projectName: 'Plant survey' } });
  return { ...project, ms: { ...project.ms, mode: 'upload', pages } };
}

describe('safety files', () => {
  it('duplicate: the copy is active, owns copies of the images under new ids, and the wizard edits it', async () => {
    await putFile('p1', png);
    await putFile('p2', 'data:image/jpeg;base64,AA');
    localStorage.setItem(
      stateKey,
      JSON.stringify({
        company: { completed: true },
        register: [],
        projects: [msProject('P1', ['p1', 'missing', 'p2'])],
        activeProjectId: 'P1',
      }),
    );
    await start();
    await act(() => home.onDuplicate(home.state.projects[0]));
    const [source, copy] = home.state.projects;
    expect(home.state.activeProjectId).toBe(copy.id);
    expect(copy.id).not.toBe(source.id);
    expect(copy.fields.projectName).toBe('Plant survey (new job)');
    const [c1, c2, c3] = copy.ms.pages;
    expect([c1, c2, c3].some((id) => source.ms.pages.includes(id))).toBe(false);
    expect(home.files[c1]).toBe(png);
    expect(home.files[c2]).toBeUndefined();
    expect(home.files[c3]).toBe('data:image/jpeg;base64,AA');
    expect(wizard!.initial!.id).toBe(copy.id);
    expect(wizard!.allowCancel).toBe(true);
    act(() => wizard!.onCancel());
    expect(home.state.projects).toHaveLength(2);
  });

  it('wizard save: a new safety file is appended and made active; an edit changes only its four values', async () => {
    await start();
    act(() => home.openModal(null));
    expect(wizard!.allowCancel).toBe(false);
    const fields = { ...normaliseProject({}).fields, projectName: 'Job 1' };
    act(() => wizard!.onSave({ fields, selectedDocIds: ['A04'] }));
    expect(screen.queryByText('wizard')).toBeNull();
    const created = home.state.projects[0];
    expect(created.id).toMatch(/^P\d+$/);
    expect(home.state.activeProjectId).toBe(created.id);
    expect(created.appointees).toEqual({});
    expect(created.personnelIds).toEqual([]);
    expect(created.ms.mode).toBe('generate');

    act(() => home.openModal(created));
    act(() =>
      wizard!.onSave({ fields: { ...fields, projectName: 'Job 1b' }, selectedDocIds: [], personnelIds: ['w1'] }),
    );
    const edited = home.state.projects[0];
    expect(edited.fields.projectName).toBe('Job 1b');
    expect(edited.personnelIds).toEqual(['w1']);
    expect(edited.ra).toBe(created.ra);
    expect(home.state.projects).toHaveLength(1);
  });

  it('views that need an active safety file show only the footer without one', async () => {
    await start();
    for (const view of ['builder', 'output', 'doc'] as const) {
      act(() => home.setView(view));
      expect(screen.queryByText('builder')).toBeNull();
      expect(document.querySelector('[data-screen-missing]')).toBeNull();
      expect(screen.getByText('Pelverin — Ardensy Edition v6.3.3')).toBeTruthy();
    }
  });

  it('the builder gets the record and both image handlers', async () => {
    localStorage.setItem(stateKey, JSON.stringify({ register: [], projects: [{ id: 'P1' }], activeProjectId: 'P1' }));
    await start();
    act(() => home.setView('builder'));
    expect(record!.state.activeProjectId).toBe('P1');
    act(() => record!.onBack());
    expect(screen.getByText('dashboard')).toBeTruthy();
  });
});

describe('update check', () => {
  it('waits, then shows the newest result; closing during a check does not stop it', async () => {
    const answers: Array<(r: UpdateCheckResult) => void> = [];
    let dialog: UpdateResultDialogProps | null = null;
    render(
      <AppRoot
        screens={{
          ...screens,
          checkForUpdates: () => new Promise<UpdateCheckResult>((resolve) => answers.push(resolve)),
          updateDialog: (props) => {
            dialog = props;
            return <p>update dialog</p>;
          },
        }}
      />,
    );
    await screen.findByText('dashboard');
    act(() => void home.onCheckUpdates());
    expect(dialog!.state).toEqual({ checking: true });
    act(() => void dialog!.onRetry());
    await act(async () => answers[1]({ ok: false, error: 'newest' }));
    await act(async () => answers[0]({ ok: false, error: 'older' }));
    expect(dialog!.state).toEqual({ ok: false, error: 'newest' });

    act(() => void home.onCheckUpdates());
    act(() => dialog!.onClose());
    expect(screen.queryByText('update dialog')).toBeNull();
    await act(async () => answers[2]({ ok: false, error: 'after closing' }));
    expect(dialog!.state).toEqual({ ok: false, error: 'after closing' });
  });
});

describe('restore behind its confirmation', () => {
  const backup = () =>
    pickedFile(
      JSON.stringify({
        app: 'pelverin-arde',
        state: { company: { name: 'Restored', completed: true }, register: [] },
        files: { r1: png },
      }),
    );

  it.each([
    ['false at once', () => false, false],
    ['a promise of false', () => Promise.resolve(false), false],
    ['true at once', () => true, true],
    ['a promise of true', () => Promise.resolve(true), true],
  ])('confirm answering %s', async (_name, answer, runs) => {
    await start();
    const confirm = vi.spyOn(window, 'confirm').mockImplementation(answer as () => boolean);
    await act(() => confirmAndRestore(backup(), home.onRestored, home.onFilesAdd));
    expect(confirm).toHaveBeenCalledWith('Restoring replaces ALL current data with the backup. Continue?');
    expect(home.state.company.name).toBe(runs ? 'Restored' : '');
    expect(await getAllFiles()).toEqual(runs ? { r1: png } : {});
    // The restored image is in the map at once and read from the store when looked up.
    expect(Object.hasOwn(home.files, 'r1')).toBe(runs);
    if (runs) await waitFor(() => expect(home.files.r1).toBe(png));
    expect(alert).toHaveBeenCalledTimes(runs ? 1 : 0);
  });
});

describe('first run on a new machine', () => {
  it('the set-up wizard, a modal dialog over the dashboard, restores a backup and gives way to the restored company', async () => {
    vi.spyOn(window, 'confirm').mockReturnValue(true);
    render(<AppRoot screens={{ home: screens.home }} />);
    await screen.findByText('First-time setup · step 1 of 3');
    expect((screen.getByRole('dialog', { name: 'First-time setup' }) as HTMLDialogElement).open).toBe(true);
    const backup = pickedFile(
      JSON.stringify({
        app: 'pelverin-arde',
        state: { company: { name: 'Restored Ltd', completed: true }, register: [] },
        files: { r1: png },
      }),
    );
    const input = document.querySelector('[data-overlay] [data-restore-input]') as HTMLInputElement;
    await act(async () => fireEvent.change(input, { target: { files: [backup] } }));
    await waitFor(() => expect(screen.queryByText(/First-time setup/)).toBeNull());
    expect(home.state.company.name).toBe('Restored Ltd');
    expect(await getAllFiles()).toEqual({ r1: png });
    // The restore's progress panel stays until the restored record is stored, then nothing covers the page.
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  });
});
