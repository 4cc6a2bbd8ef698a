// @vitest-environment jsdom
import { IDBCursor, IDBFactory, IDBObjectStore } from 'fake-indexeddb';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import {
  deleteFile, getAllFiles, loadState, putFile, readAllFiles, saveState, stateKey, unreadableStateKey,
} from './storage';
import type { AppState } from '../records/records';

beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
  localStorage.clear();
  vi.restoreAllMocks();
});

describe('the state entry', () => {
  it.each([
    ['no entry', null, false],
    ['an empty entry', '', false],
    ['text that is not JSON', '{"company": {', true],
    ['a JSON array', '[1,2]', true],
    ['JSON null', 'null', true],
  ])('%s gives null', (_name, text, keptAside) => {
    if (text !== null) localStorage.setItem(stateKey, text);
    expect(loadState()).toBeNull();
    expect(localStorage.getItem(unreadableStateKey)).toBe(keptAside ? text : null);
  });

  it('a saved record reads back as it was', () => {
    const record = { register: [], projects: [{ id: 'P1' }], activeProjectId: null } as unknown as AppState;
    expect(saveState(record)).toBe(true);
    expect(loadState()).toEqual(record);
  });

  it('a refused write answers false, logs, and leaves the stored entry as it was', () => {
    localStorage.setItem(stateKey, '{"register":[]}');
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    expect(saveState({ register: [1] } as unknown as AppState)).toBe(false);
    expect(error).toHaveBeenCalled();
    expect(localStorage.getItem(stateKey)).toBe('{"register":[]}');
  });

  it('unreadable storage gives null without failing', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    expect(loadState()).toBeNull();
  });
});

describe('the image store', () => {
  it('puts, replaces, reads whole and deletes images', async () => {
    await putFile('a', 'data:image/png;base64,AAA');
    await putFile('b', 'data:image/jpeg;base64,BBB');
    await putFile('a', 'data:image/png;base64,NEW');
    expect(await getAllFiles()).toEqual({ a: 'data:image/png;base64,NEW', b: 'data:image/jpeg;base64,BBB' });
    expect(await deleteFile('missing')).toBe(true);
    expect(await deleteFile('a')).toBe(true);
    expect(await getAllFiles()).toEqual({ b: 'data:image/jpeg;base64,BBB' });
  });

  it('a read that fails part-way keeps what it had read and says it is incomplete', async () => {
    await putFile('a', 'data:image/png;base64,AAA');
    await putFile('b', 'data:image/png;base64,BBB');
    vi.spyOn(IDBObjectStore.prototype, 'getAll').mockImplementation(() => {
      throw new DOMException('too large', 'UnknownError');
    });
    vi.spyOn(IDBCursor.prototype, 'continue').mockImplementation(() => {
      throw new DOMException('unreadable', 'UnknownError');
    });
    const read = await readAllFiles();
    expect(read.files).toEqual({ a: 'data:image/png;base64,AAA' });
    expect(read.complete).toBe(false);
    expect(await getAllFiles()).toEqual({ a: 'data:image/png;base64,AAA' });
  });

  it('an empty store reads as an empty map', async () => {
    expect(await getAllFiles()).toEqual({});
  });
});
