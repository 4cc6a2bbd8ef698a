// Opening the page's IndexedDB databases: the record store, the image store and the preview store.
// Every open is a round trip to the engine's storage, so a store that is used again and again keeps one
// connection open for all its transactions; it lets the connection go when another window upgrades or deletes
// the database, or when the engine closes it, and opens it again at the next use.

/**
 * Opens a database at `version` (its current version when undefined), creating any of `stores` that it lacks
 * when it is made or upgraded. `what` names it in the failures ("The image store …").
 */
export function openDatabase(
  name: string,
  version: number | undefined,
  stores: readonly string[],
  what: string,
): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    let request: IDBOpenDBRequest;
    try {
      if (typeof indexedDB === 'undefined') throw new Error(`${what} is not available in this browser.`);
      request = version === undefined ? indexedDB.open(name) : indexedDB.open(name, version);
    } catch (err) {
      reject(err);
      return;
    }
    request.onupgradeneeded = () => {
      const db = request.result;
      for (const store of stores) if (!db.objectStoreNames.contains(store)) db.createObjectStore(store);
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error ?? new Error(`${what} could not be opened.`));
    request.onblocked = () => reject(new Error(`${what} is in use by another window.`));
  });
}

/** One connection kept open across uses. */
export interface KeptConnection {
  /** The open connection, opened now when there is none. */
  get(): Promise<IDBDatabase>;
  /** The open connection when there is one, at once: a write made as the page goes away starts before it goes. */
  current(): IDBDatabase | null;
  /** Closes the connection; the next `get` opens a new one. */
  drop(): void;
}

/** A connection made by `open` when first asked for and kept until it is dropped or the database goes away. */
export function keptConnection(open: () => Promise<IDBDatabase>): KeptConnection {
  let db: IDBDatabase | null = null;
  let opening: Promise<IDBDatabase> | null = null;
  // The storage the connection was opened on: a page that is handed another one (a test's fresh store) opens
  // again instead of using a connection to the old.
  let factory: IDBFactory | null = null;
  const drop = () => {
    const kept = db;
    db = null;
    opening = null;
    try {
      kept?.close();
    } catch {
      // already closed
    }
  };
  const current = (): IDBDatabase | null => {
    if (factory !== (globalThis.indexedDB ?? null)) drop();
    return db;
  };
  const get = (): Promise<IDBDatabase> => {
    const kept = current();
    if (kept) return Promise.resolve(kept);
    if (opening === null) {
      factory = globalThis.indexedDB ?? null;
      const attempt = open().then(
        (opened) => {
          if (opening !== attempt) {
            // Dropped while it was opening: nothing may keep using it.
            opened.close();
            return get();
          }
          db = opened;
          // Another window upgrading or deleting the database: let it, and open again at the next use.
          opened.onversionchange = () => {
            if (db === opened) drop();
            else opened.close();
          };
          opened.onclose = () => {
            if (db === opened) drop();
          };
          return opened;
        },
        (err: unknown) => {
          if (opening === attempt) opening = null;
          throw err;
        },
      );
      opening = attempt;
    }
    return opening;
  };
  return { get, current, drop };
}
