// The image store (IndexedDB) that holds every uploaded image as a data URL under its file id. Only the root,
// its image cache and the backup call these operations.
import type { FilesMap } from '../records/records';
import { keptConnection, openDatabase } from './database';

export const fileStoreName = 'pvn-arde-files';
export const fileStoreVersion = 1;
export const filesObjectStore = 'files';

/** Whether a value can be an image of the store: a data URL of an image (nothing else is ever shown). */
export function isImageDataUrl(value: unknown): value is string {
  return typeof value === 'string' && value.startsWith('data:image/');
}

const connection = keptConnection(() =>
  openDatabase(fileStoreName, fileStoreVersion, [filesObjectStore], 'The image store'),
);

/** The image store's connection, which stays open; it is made with its one object store on first use. */
export function openFileStore(): Promise<IDBDatabase> {
  return connection.get();
}

function transactionError(tx: IDBTransaction, fallback: string): Error | DOMException {
  return tx.error ?? new Error(fallback);
}

/** Stores the image under the id (replacing any earlier image there); resolves when the write has completed. */
export function putFile(id: string, dataUrl: string): Promise<true> {
  return putFiles([[id, dataUrl]]);
}

/**
 * Stores the images under their ids (replacing any earlier image there) in one transaction: either every one
 * is stored, or, when a write fails, none of them and the store is as it was. Resolves when all have completed
 * and are on disk (the transaction asks for a durable commit). `onStored` hears how many have been written so
 * far, as the writes go.
 */
export async function putFiles(
  images: readonly (readonly [string, string])[],
  onStored?: (done: number) => void,
): Promise<true> {
  const db = await openFileStore();
  return await new Promise<true>((resolve, reject) => {
    const tx = db.transaction(filesObjectStore, 'readwrite', { durability: 'strict' });
    tx.oncomplete = () => resolve(true);
    tx.onerror = () => reject(transactionError(tx, 'The image could not be stored.'));
    tx.onabort = () => reject(transactionError(tx, 'The image could not be stored.'));
    const store = tx.objectStore(filesObjectStore);
    let done = 0;
    const stored = onStored && (() => onStored(++done));
    try {
      for (const [id, dataUrl] of images) {
        const request = store.put(dataUrl, id);
        if (stored) request.onsuccess = stored;
      }
    } catch (err) {
      // A put refused at once (a value that cannot be stored): nothing of this transaction may stay.
      reject(err);
      try {
        tx.abort();
      } catch {
        // Already ended; its abort has been told.
      }
    }
  });
}

/** Deletes the image with that id; true when the delete completed (also for an id that is not there). */
export async function deleteFile(id: string): Promise<boolean> {
  let db: IDBDatabase;
  try {
    db = await openFileStore();
  } catch (err) {
    console.error('The image store could not be opened to delete', id, err);
    return false;
  }
  try {
    return await new Promise<boolean>((resolve) => {
      const tx = db.transaction(filesObjectStore, 'readwrite');
      tx.oncomplete = () => resolve(true);
      tx.onabort = () => {
        console.error('The image could not be deleted:', id, tx.error);
        resolve(false);
      };
      tx.objectStore(filesObjectStore).delete(id);
    });
  } catch (err) {
    console.error('The image could not be deleted:', id, err);
    return false;
  }
}

/** What a read of the whole image store gave: the images, and whether every stored image was read. */
export interface FileStoreRead {
  files: FilesMap;
  complete: boolean;
  error?: unknown;
}

/**
 * Reads the whole image store. The fast path asks for all keys and all values at once; when that fails it walks
 * a cursor and keeps what it had read before a failure (`complete` false then).
 */
export async function readAllFiles(): Promise<FileStoreRead> {
  const db = await openFileStore();
  const all = await readAllAtOnce(db).catch(() => null);
  if (all) return { files: all, complete: true };
  return await readByCursor(db);
}

function readAllAtOnce(db: IDBDatabase): Promise<FilesMap> {
  return new Promise((resolve, reject) => {
    const tx = db.transaction(filesObjectStore, 'readonly');
    const store = tx.objectStore(filesObjectStore);
    const keys = store.getAllKeys();
    const values = store.getAll();
    tx.oncomplete = () => {
      const files: FilesMap = {};
      const k = keys.result;
      const v = values.result;
      if (k.length !== v.length) {
        reject(new Error('The image store changed while it was read.'));
        return;
      }
      for (let i = 0; i < k.length; i++) files[String(k[i])] = v[i] as string;
      resolve(files);
    };
    tx.onerror = () => reject(transactionError(tx, 'The image store could not be read.'));
    tx.onabort = () => reject(transactionError(tx, 'The image store could not be read.'));
  });
}

async function readByCursor(db: IDBDatabase): Promise<FileStoreRead> {
  const files: FilesMap = {};
  try {
    await walkFiles(db, (id, value) => (files[id] = value as string));
    return { files, complete: true };
  } catch (error) {
    return { files, complete: false, error };
  }
}

/** Hands each stored image to `take` in one read of the store, one at a time; rejects when the read fails. */
function walkFiles(db: IDBDatabase, take: (id: string, value: unknown) => void): Promise<void> {
  return new Promise((resolve, reject) => {
    const tx = db.transaction(filesObjectStore, 'readonly');
    const cursorRequest = tx.objectStore(filesObjectStore).openCursor();
    cursorRequest.onsuccess = () => {
      const cursor = cursorRequest.result;
      if (!cursor) return resolve();
      try {
        take(String(cursor.key), cursor.value);
      } catch (err) {
        tx.abort();
        reject(err);
        return;
      }
      cursor.continue();
    };
    cursorRequest.onerror = (event) => {
      event.preventDefault();
      reject(cursorRequest.error ?? new Error('The image store could not be read.'));
    };
    tx.onabort = () => reject(tx.error ?? new Error('The image store could not be read.'));
  });
}

/** About how many characters of images one read of `eachStoredBatch` asks for. */
const batchChars = 4_000_000;
/** The most images one read of `eachStoredBatch` asks for, and how many its first read asks for. */
const batchMost = 500;
const firstBatch = 4;

/**
 * Hands every stored value to `take` in key order, a batch at a time, so that the caller can turn each into what
 * it keeps and the whole store is never held as text at once; `onTotal` hears first how many there are. Each
 * batch is some megabytes (each read asks for as many as the values read so far suggest fit), since every
 * request costs a round trip to the engine's storage, and is read in a transaction of its own: the web view
 * keeps a transaction's results until it ends, so one transaction for all would hold every image read until
 * the last. The next batch is read while this one is handed over (in a task of its own, outside the read's
 * callback), and none after it while batches wait to be handed over: however slowly `take` works, only a few
 * batches are held at a time. Rejects when a read or `take` fails: nothing is skipped.
 *
 * The batches are no snapshot of the store as one: a value stored or deleted between two of them is in the
 * batches or not depending on where its key falls. The backup reads behind a modal panel, where nothing can
 * be uploaded or removed; only work started before it (an upload that binds its pages at its end, a removal
 * that deletes pages before it drops them from the record) can still change the store, and neither touches an
 * image that the record being backed up keeps.
 */
export async function eachStoredBatch(
  take: (ids: string[], values: unknown[]) => void,
  onTotal?: (count: number) => void,
): Promise<void> {
  const db = await openFileStore();
  await new Promise<void>((resolve, reject) => {
    let reading: IDBTransaction | null = null;
    let failed = false;
    let completed = false;
    const fail = (err: unknown) => {
      if (failed) return;
      failed = true;
      try {
        reading?.abort();
      } catch {
        // Already ended.
      }
      reject(err);
    };
    const failedRead = (event: Event) => {
      event.preventDefault();
      fail((event.target as IDBRequest).error ?? new Error('The image store could not be read.'));
    };

    /** Batches read and not yet handed over, oldest first. */
    const waiting: [IDBValidKey[], unknown[]][] = [];
    let handing = false;
    /** The read of the next batch, held back while a batch waits to be handed over. */
    let nextRead: (() => void) | null = null;
    const handOver = () => {
      handing = false;
      const read = nextRead;
      nextRead = null;
      if (!failed) read?.();
      while (waiting.length > 0 && !failed) {
        const [k, v] = waiting.shift()!;
        try {
          take(k.map(String), v);
        } catch (err) {
          fail(err);
          return;
        }
      }
      if (completed && !failed) resolve();
    };
    const handOverSoon = () => {
      if (handing) return;
      handing = true;
      setTimeout(handOver, 0);
    };

    let readCount = 0;
    let readChars = 0;
    const readFrom = (after: IDBValidKey | null, count: number) => {
      let tx: IDBTransaction;
      let keys: IDBRequest<IDBValidKey[]>;
      let values: IDBRequest<unknown[]>;
      try {
        tx = db.transaction(filesObjectStore, 'readonly');
        const store = tx.objectStore(filesObjectStore);
        if (after === null && onTotal) {
          const counted = store.count();
          counted.onsuccess = () => onTotal(counted.result);
          counted.onerror = failedRead;
        }
        const range = after === null ? undefined : IDBKeyRange.lowerBound(after, true);
        keys = store.getAllKeys(range, count);
        values = store.getAll(range, count);
      } catch (err) {
        fail(err);
        return;
      }
      reading = tx;
      let last = false;
      tx.onabort = () => fail(tx.error ?? new Error('The image store could not be read.'));
      keys.onerror = failedRead;
      values.onerror = failedRead;
      values.onsuccess = () => {
        const k = keys.result;
        const v = values.result;
        if (k.length !== v.length) return fail(new Error('The image store changed while it was read.'));
        for (const value of v) readChars += typeof value === 'string' ? value.length : 0;
        readCount += k.length;
        // The next read first, so that the engine reads it while this batch is handed over.
        if (k.length === count) {
          const next = Math.max(1, Math.min(batchMost, Math.floor(batchChars / Math.max(1, readChars / readCount))));
          const read = () => readFrom(k[k.length - 1], next);
          if (waiting.length === 0) read();
          else nextRead = read;
        } else {
          last = true;
        }
        waiting.push([k, v]);
        handOverSoon();
      };
      tx.oncomplete = () => {
        if (!last) return;
        completed = true;
        if (!handing && waiting.length === 0 && !failed) resolve();
      };
    };
    readFrom(null, firstBatch);
  });
}

/** The whole image store as a map; when a read fails part-way, the images read before the failure. */
export async function getAllFiles(): Promise<FilesMap> {
  return (await readAllFiles()).files;
}

/** The ids of every stored image, without reading the images. */
export async function getFileIds(): Promise<string[]> {
  const db = await openFileStore();
  return await new Promise<string[]>((resolve, reject) => {
    const tx = db.transaction(filesObjectStore, 'readonly');
    const keys = tx.objectStore(filesObjectStore).getAllKeys();
    tx.oncomplete = () => resolve(keys.result.map(String));
    tx.onabort = () => reject(transactionError(tx, 'The image store could not be read.'));
  });
}

/** The stored values of the given ids, in one read; an id the store does not hold gives undefined. */
export async function getFiles(ids: readonly string[]): Promise<Map<string, unknown>> {
  const db = await openFileStore();
  return await new Promise<Map<string, unknown>>((resolve, reject) => {
    const tx = db.transaction(filesObjectStore, 'readonly');
    const store = tx.objectStore(filesObjectStore);
    const requests = ids.map((id) => [id, store.get(id)] as const);
    tx.oncomplete = () => resolve(new Map(requests.map(([id, request]) => [id, request.result])));
    tx.onabort = () => reject(transactionError(tx, 'The image store could not be read.'));
  });
}
