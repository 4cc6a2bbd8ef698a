// @vitest-environment jsdom
import { IDBCursor, IDBFactory, IDBObjectStore } from 'fake-indexeddb';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { deleteFile, getAllFiles, getFileIds, getFiles, putFile, putFiles, readAllFiles } from './storage';

beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
  vi.restoreAllMocks();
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

  it('stores many images in one transaction, or none of them when one cannot be stored', async () => {
    await putFile('a', 'data:image/png;base64,OLD');
    await putFiles([
      ['a', 'data:image/png;base64,NEW'],
      ['b', 'data:image/png;base64,BBB'],
    ]);
    expect(await getAllFiles()).toEqual({ a: 'data:image/png;base64,NEW', b: 'data:image/png;base64,BBB' });
    // A value the store cannot hold is refused at once; the images put before it in the call are undone.
    const unstorable = (() => {}) as unknown as string;
    await expect(
      putFiles([
        ['a', 'data:image/png;base64,LOST'],
        ['c', 'data:image/png;base64,CCC'],
        ['d', unstorable],
      ]),
    ).rejects.toThrow();
    expect(await getAllFiles()).toEqual({ a: 'data:image/png;base64,NEW', b: 'data:image/png;base64,BBB' });
  });

  it('an empty store reads as an empty map', async () => {
    expect(await getAllFiles()).toEqual({});
  });

  it('gives its ids without the images, and the images of some ids in one read', async () => {
    await putFile('a', 'data:image/png;base64,AAA');
    await putFile('b', 'data:image/png;base64,BBB');
    expect((await getFileIds()).sort()).toEqual(['a', 'b']);
    expect(await getFiles(['b', 'gone'])).toEqual(
      new Map([
        ['b', 'data:image/png;base64,BBB'],
        ['gone', undefined],
      ]),
    );
  });
});
