// The images as the screens see them: a map from file id to image that reads the image store on demand. The
// store may hold thousands of page images (hundreds of megabytes), so start-up reads only their ids; looking
// an id up gives its image once it has been read, and nothing until then, and the lookup asks for the read.
// Reads are gathered into a few transactions, and each arrival gives the root a new map (so the screens draw
// again) over the same cache. The cache keeps what the screens looked up lately and lets the rest go once it
// holds more than `cacheChars` characters.
//
// Page tiles draw a small preview of each image instead (`tileImage`), kept in a store of its own: the previews
// a screen shows are read together, and an image stored without one gets it made from the full image, a few at
// a time, the tiles on the screen first; the tile shows its number until then, and the full image only when no
// preview can be made of it. A preview that arrives draws its own tiles again (`subscribeTile`), not the screen.
import type { FilesMap } from '../records/records';
import { getFileIds, getFiles, isImageDataUrl } from './storage';
import { deletePreviews, getPreviews, makePreview, previewsMadeAtOnce, putPreviews } from './previews';
import { afterPaintWhenQuiet, nextFrameTurn } from '../shell/afterPaint';

/** About 64 MB of image text kept beyond what the screens have just looked up. */
export const cacheChars = 64_000_000;
/** About 16 MB of previews kept beyond what the screens have just looked up (some thousand tiles). */
export const previewCacheChars = 16_000_000;
/** The most images one read asks for. */
const readBatch = 24;
/** The most previews one read asks for (they are small). */
const previewReadBatch = 200;
/** How many previews are made at once (see previewsMadeAtOnce). */
const previewsAtOnce = previewsMadeAtOnce();
/**
 * Tiles told per painted frame that their stored preview has been read. Every new picture costs its frame a
 * decode and a paint: a screen of a hundred tiles handed all its previews at once took WebKit a frame of about
 * a second, and a key typed then waited for it.
 */
const previewsShownPerFrame = 8;

interface Cached {
  image: string;
  /** The generation of the map through which it was last looked up. */
  usedIn: number;
}

/** Texts under ids, letting go of those looked up longest ago once they hold more than `limit` characters. */
class TextCache {
  private entries = new Map<string, Cached>();
  private chars = 0;

  constructor(private readonly limit: number) {}

  get(id: string): Cached | undefined {
    return this.entries.get(id);
  }

  has(id: string): boolean {
    return this.entries.has(id);
  }

  /** Every text held, by id. */
  [Symbol.iterator](): IterableIterator<[string, Cached]> {
    return this.entries[Symbol.iterator]();
  }

  /** Keeps the text; never lets go of one looked up in generation `keepFrom` or later. */
  set(id: string, image: string, usedIn: number, keepFrom: number): void {
    this.drop(id);
    this.entries.set(id, { image, usedIn });
    this.chars += image.length;
    if (this.chars <= this.limit) return;
    for (const [key, entry] of this.entries) {
      if (this.chars <= this.limit) break;
      if (entry.usedIn >= keepFrom) continue;
      this.drop(key);
    }
  }

  drop(id: string): void {
    const entry = this.entries.get(id);
    if (!entry) return;
    this.entries.delete(id);
    this.chars -= entry.image.length;
  }
}

const lazyMaps = new WeakMap<object, ImageFiles>();

export class ImageFiles {
  private known = new Set<string>();
  private cache: TextCache;
  private wanted = new Set<string>();
  private unreadable = new Set<string>();
  private reading = false;
  private scheduled = false;
  private generation = 0;
  private shownGeneration = 0;
  private current: FilesMap;
  private waiters: (() => void)[] = [];
  private previews: TextCache;
  /** Ids whose stored preview has been read and whose tiles are yet to be told. */
  private toShow = new Set<string>();
  private showing = false;
  /** Ids whose preview store answered that it holds none. */
  private noPreview = new Set<string>();
  private previewsWanted = new Set<string>();
  private previewsScheduled = false;
  private readingPreviews = false;
  /** Ids whose preview is to be made from the full image, in the order the screens asked. */
  private toMake = new Set<string>();
  /** How many previews are being made. */
  private making = 0;
  /** Previews to be written to the preview store, with the replace count they were made at. */
  private toStore = new Map<string, { preview: string; asked: number; done: (() => void)[] }>();
  private storing = false;
  /** The tiles drawn for an id, each told when what it shows has changed. */
  private tiles = new Map<string, Set<() => void>>();
  /** Ids whose preview could not be made: their tiles keep the full image. */
  private unmakeable = new Set<string>();
  /** How often the image under an id has been replaced or deleted: a preview of an earlier image is not kept. */
  private replaced = new Map<string, number>();
  private readonly makePreview: (image: string) => Promise<string>;
  /** Called when images have arrived, with the map that holds them. */
  onChange: (files: FilesMap) => void = () => {};

  constructor(
    ids: Iterable<string> = [],
    options: { cacheChars?: number; previewCacheChars?: number; makePreview?: (image: string) => Promise<string> } = {},
  ) {
    for (const id of ids) this.known.add(id);
    this.cache = new TextCache(options.cacheChars ?? cacheChars);
    this.previews = new TextCache(options.previewCacheChars ?? previewCacheChars);
    this.makePreview = options.makePreview ?? makePreview;
    this.current = this.makeView();
  }

  /** The ids of the image store, read at start-up. */
  static async open(): Promise<ImageFiles> {
    return new ImageFiles(await getFileIds());
  }

  /** The map for the screens; a new one after every change. */
  get files(): FilesMap {
    return this.current;
  }

  /** The root has drawn the screens with the newest map. */
  shown(files: FilesMap): void {
    if (files === this.current) this.shownGeneration = this.generation;
    this.settle();
  }

  /** Whether the id is one the store holds. */
  has(id: string): boolean {
    return this.known.has(id);
  }

  /** Whether the image under the id is still to be read: the store holds it, and no read has answered yet. */
  pending(id: string): boolean {
    return this.known.has(id) && !this.cache.has(id) && !this.unreadable.has(id);
  }

  /** The image under the id, reading it from the store when it is not in the cache; undefined when none. */
  async read(id: string): Promise<string | undefined> {
    const cached = this.cache.get(id);
    if (cached) return cached.image;
    if (!this.known.has(id)) return undefined;
    const value = (await getFiles([id])).get(id);
    return isImageDataUrl(value) ? value : undefined;
  }

  /** The images this page holds in memory, by id (a backup made while the store cannot be read takes them). */
  held(): [string, string][] {
    return [...this.cache].map(([id, entry]) => [id, entry.image]);
  }

  /** A stored image: it is in the map at once. */
  added(id: string, image: string): void {
    if (this.known.has(id)) this.forgetPreview(id);
    this.known.add(id);
    this.wanted.delete(id);
    this.put(id, image, this.generation + 1);
    this.changed();
  }

  /**
   * The preview of a page image just stored: its tiles show it at once, and it is stored. One that cannot be
   * stored is made again in a later run.
   */
  async keepPreview(id: string, preview: string): Promise<void> {
    const asked = this.replacedCount(id);
    this.noPreview.delete(id);
    this.previews.set(id, preview, this.generation + 1, this.generation - 1);
    this.tellTiles([id]);
    await this.storePreview(id, preview, asked);
  }

  /**
   * What a page tile shows for the id: its preview; nothing while the preview is read or made (a preview is
   * then made of an image that has none); the full image only when no preview can be made of it.
   */
  tileImage(id: string): string | undefined {
    if (!this.known.has(id)) return undefined;
    const preview = this.previews.get(id);
    if (preview) {
      preview.usedIn = this.generation;
      return preview.image;
    }
    if (!this.noPreview.has(id)) {
      this.wantPreview(id);
      return undefined;
    }
    if (this.unmakeable.has(id)) return this.lookUp(id);
    this.queuePreview(id);
    return undefined;
  }

  /** Calls `listener` whenever what a tile shows for the id may have changed; gives the unsubscribe. */
  subscribeTile(id: string, listener: () => void): () => void {
    let listeners = this.tiles.get(id);
    if (!listeners) this.tiles.set(id, (listeners = new Set()));
    listeners.add(listener);
    return () => {
      listeners.delete(listener);
      if (listeners.size === 0 && this.tiles.get(id) === listeners) this.tiles.delete(id);
    };
  }

  /**
   * Images stored without being handed over (a restore's, which may be far more than the cache holds): their
   * ids are in the map at once, and each is read from the store when a screen looks it up. A copy of an
   * earlier image under one of the ids is let go.
   */
  stored(ids: Iterable<string>): void {
    for (const id of ids) {
      this.known.add(id);
      this.unreadable.delete(id);
      // A read of the earlier image still under way is not handed over.
      this.wanted.delete(id);
      this.cache.drop(id);
    }
    this.forgetPreviews([...ids]);
    this.changed();
  }

  /** A deleted image: gone from the map, and its preview deleted. */
  removed(id: string): void {
    const had = this.known.delete(id) || this.cache.has(id);
    this.wanted.delete(id);
    this.cache.drop(id);
    this.forgetPreview(id);
    if (had) this.changed();
  }

  /**
   * Resolves once every image that the screens have looked up has been read and the screens have been drawn
   * with it (an image asked for meanwhile is waited for too).
   */
  whenLoaded(): Promise<void> {
    return new Promise((resolve) => {
      this.waiters.push(resolve);
      this.settle();
    });
  }

  private lookUp(id: string): string | undefined {
    const cached = this.cache.get(id);
    if (cached) {
      cached.usedIn = this.generation;
      return cached.image;
    }
    if (this.known.has(id) && !this.unreadable.has(id)) this.want(id);
    return undefined;
  }

  private makeView(): FilesMap {
    const lookUp = (id: string | symbol): string | undefined => (typeof id === 'string' ? this.lookUp(id) : undefined);
    const view = new Proxy({} as FilesMap, {
      get: (_target, id) => lookUp(id),
      has: (_target, id) => typeof id === 'string' && this.known.has(id),
      ownKeys: () => [...this.known],
      getOwnPropertyDescriptor: (_target, id) => {
        if (typeof id !== 'string' || !this.known.has(id)) return undefined;
        return { value: lookUp(id), writable: false, enumerable: true, configurable: true };
      },
      set: () => false,
      deleteProperty: () => false,
      defineProperty: () => false,
    });
    lazyMaps.set(view, this);
    return view;
  }

  private want(id: string): void {
    this.wanted.add(id);
    if (this.scheduled || this.reading) return;
    this.scheduled = true;
    // After the render that looked the ids up has been painted, so that they are read together and a screen
    // of many images shows before its images arrive.
    const read = () =>
      setTimeout(() => {
        this.scheduled = false;
        void this.readWanted();
      }, 0);
    if (typeof requestAnimationFrame === 'function' && document.visibilityState === 'visible')
      requestAnimationFrame(read);
    else read();
  }

  private async readWanted(): Promise<void> {
    if (this.reading) return;
    this.reading = true;
    let arrived = false;
    let lastShown = performance.now();
    try {
      while (this.wanted.size > 0) {
        const ids = [...this.wanted].slice(0, readBatch);
        let values: Map<string, unknown>;
        try {
          values = await getFiles(ids);
        } catch (err) {
          // They show as missing and are not asked for again in this run (a store that fails would otherwise
          // be asked without end); they stay stored.
          console.error('Images could not be read from the store:', err);
          for (const id of ids) {
            this.wanted.delete(id);
            this.unreadable.add(id);
          }
          arrived = true;
          continue;
        }
        for (const id of ids) {
          if (!this.wanted.delete(id)) continue; // deleted or replaced meanwhile
          const value = values.get(id);
          if (isImageDataUrl(value)) {
            this.put(id, value, this.generation + 1);
            arrived = true;
          } else {
            // Not there (or not an image): it shows as missing and is not asked for again.
            this.known.delete(id);
            arrived = true;
          }
        }
        // Hand over what has arrived now and then, not after every read: each hand-over redraws the screen,
        // so the next waits until the screen has drawn the last one. A hand-over redraws every sheet of a
        // long output and paints its new images in one frame (hundreds of ms in WebKit), so it waits, as
        // other background work does, until the user pauses in typing or scrolling.
        const drawn = this.shownGeneration >= this.generation;
        if (arrived && (this.wanted.size === 0 || (drawn && performance.now() - lastShown > 250))) {
          await new Promise<void>((resolve) => afterPaintWhenQuiet(resolve));
          arrived = false;
          lastShown = performance.now();
          this.changed();
        }
      }
    } finally {
      this.reading = false;
      if (arrived) this.changed();
      this.settle();
    }
  }

  private put(id: string, image: string, usedIn: number): void {
    // Let go of the images looked up longest ago, never one that the newest two maps were asked for.
    this.cache.set(id, image, usedIn, this.generation - 1);
  }

  private wantPreview(id: string): void {
    this.previewsWanted.add(id);
    if (this.previewsScheduled || this.readingPreviews) return;
    this.previewsScheduled = true;
    // After the render that looked them up, so that a screen's previews are read together.
    setTimeout(() => {
      this.previewsScheduled = false;
      void this.readPreviews();
    }, 0);
  }

  private async readPreviews(): Promise<void> {
    if (this.readingPreviews) return;
    this.readingPreviews = true;
    try {
      while (this.previewsWanted.size > 0) {
        const ids = [...this.previewsWanted].slice(0, previewReadBatch);
        const asked = ids.map((id) => this.replacedCount(id));
        let found: Map<string, string>;
        try {
          found = await getPreviews(ids);
        } catch (err) {
          // Previews are made of them as of images that have none.
          console.error('Page previews could not be read:', err);
          found = new Map();
        }
        ids.forEach((id, i) => {
          this.previewsWanted.delete(id);
          // Replaced or deleted meanwhile: a tile that still shows it asks again.
          if (this.replacedCount(id) !== asked[i] || !this.known.has(id)) return;
          const preview = found.get(id);
          if (preview) {
            this.previews.set(id, preview, this.generation + 1, this.generation - 1);
            this.toShow.add(id);
          } else {
            // Its tile asks for the preview to be made.
            this.noPreview.add(id);
            this.tellTiles([id]);
          }
        });
        void this.showReadPreviews();
      }
    } finally {
      this.readingPreviews = false;
    }
  }

  /** Tells the tiles of read previews a few per painted frame (waiting while the user types or clicks). */
  private async showReadPreviews(): Promise<void> {
    if (this.showing) return;
    this.showing = true;
    try {
      while (this.toShow.size > 0) {
        await nextFrameTurn();
        const ids = [...this.toShow].slice(0, previewsShownPerFrame);
        for (const id of ids) this.toShow.delete(id);
        this.tellTiles(ids);
      }
    } finally {
      this.showing = false;
    }
  }

  private queuePreview(id: string): void {
    this.toMake.add(id);
    while (this.making < Math.min(previewsAtOnce, this.toMake.size)) void this.makePreviews();
  }

  /** The next preview to make: the first asked for that a tile on the screen shows, else the first asked for. */
  private nextToMake(): string | undefined {
    let first: string | undefined;
    for (const id of this.toMake) {
      if (this.tiles.has(id)) return id;
      first ??= id;
    }
    return first;
  }

  /**
   * Makes queued previews one after another; a few of these run side by side. Making one waits for its image
   * to be read and decoded, and draws it in a task of its own after a painted frame (see `makePreview`).
   */
  private async makePreviews(): Promise<void> {
    this.making += 1;
    try {
      for (let id = this.nextToMake(); id !== undefined; id = this.nextToMake()) {
        this.toMake.delete(id);
        if (!this.known.has(id) || !this.noPreview.has(id) || this.previews.has(id)) continue;
        const asked = this.replacedCount(id);
        let preview: string;
        try {
          const image = this.cache.get(id)?.image ?? (await this.read(id));
          if (image === undefined) continue;
          preview = await this.makePreview(image);
        } catch (err) {
          // Its tiles show the full image from now on.
          console.error('A page preview could not be made:', id, err);
          this.unmakeable.add(id);
          this.tellTiles([id]);
          continue;
        }
        if (this.replacedCount(id) !== asked || !this.known.has(id)) continue;
        this.noPreview.delete(id);
        this.previews.set(id, preview, this.generation + 1, this.generation - 1);
        this.tellTiles([id]);
        // Written with the others made meanwhile, while the next is made.
        void this.storePreview(id, preview, asked);
      }
    } finally {
      this.making -= 1;
    }
  }

  /** Tells the tiles of the ids that what they show may have changed. */
  private tellTiles(ids: Iterable<string>): void {
    for (const id of ids) for (const listener of [...(this.tiles.get(id) ?? [])]) listener();
  }

  /**
   * Stores the preview; resolves once it is written (or could not be). Previews made while a write is under
   * way are written together in the next transaction: one transaction per preview held the makers up.
   */
  private storePreview(id: string, preview: string, asked: number): Promise<void> {
    return new Promise((done) => {
      const waiting = this.toStore.get(id)?.done ?? [];
      this.toStore.set(id, { preview, asked, done: [...waiting, done] });
      if (!this.storing) void this.storeQueued();
    });
  }

  private async storeQueued(): Promise<void> {
    this.storing = true;
    try {
      while (this.toStore.size > 0) {
        const batch = [...this.toStore];
        this.toStore.clear();
        try {
          await putPreviews(batch.map(([id, { preview }]) => [id, preview]));
          // Deleted or replaced while they were written: they must not outlive their images.
          const stale = batch.filter(([id, { asked }]) => this.replacedCount(id) !== asked).map(([id]) => id);
          if (stale.length > 0) await deletePreviews(stale);
        } catch (err) {
          console.error('Page previews could not be stored:', batch.map(([id]) => id).join(', '), err);
        }
        for (const [, { done }] of batch) for (const resolve of done) resolve();
      }
    } finally {
      this.storing = false;
    }
  }

  private replacedCount(id: string): number {
    return this.replaced.get(id) ?? 0;
  }

  private forgetPreview(id: string): void {
    this.forgetPreviews([id]);
  }

  /** The images under the ids were replaced or deleted: their previews go, in memory and in the store. */
  private forgetPreviews(ids: readonly string[]): void {
    if (ids.length === 0) return;
    for (const id of ids) {
      this.replaced.set(id, this.replacedCount(id) + 1);
      this.previews.drop(id);
      this.noPreview.delete(id);
      this.toMake.delete(id);
      this.toShow.delete(id);
      this.unmakeable.delete(id);
    }
    this.tellTiles(ids);
    deletePreviews(ids).catch((err) => console.error('Page previews could not be deleted:', err));
  }

  private changed(): void {
    this.generation += 1;
    this.current = this.makeView();
    this.onChange(this.current);
  }

  private settle(): void {
    if (this.wanted.size > 0 || this.reading || this.scheduled || this.shownGeneration < this.generation) return;
    const waiters = this.waiters;
    this.waiters = [];
    for (const resolve of waiters) resolve();
  }
}

/**
 * Resolves once every image looked up in the map has been read and drawn; at once for a plain map (tests and
 * stand-ins hand the screens plain objects).
 */
export function imagesLoaded(files: FilesMap): Promise<void> {
  return lazyMaps.get(files)?.whenLoaded() ?? Promise.resolve();
}

/**
 * What a page tile shows for the id: the image's small preview where the map reads a store (see
 * `ImageFiles.tileImage`); for a plain map, its image.
 */
export function tileImage(files: FilesMap, id: string): string | undefined {
  const lazy = lazyMaps.get(files);
  if (lazy) return lazy.tileImage(id);
  return Object.hasOwn(files, id) ? files[id] : undefined;
}

/**
 * Calls `listener` whenever what a page tile shows for the id may have changed without a new map (a preview
 * read or made); gives the unsubscribe. A plain map never changes so.
 */
export function subscribeTile(files: FilesMap, id: string, listener: () => void): () => void {
  return lazyMaps.get(files)?.subscribeTile(id, listener) ?? (() => {});
}

/**
 * Keeps the preview of a page image that the intake has just stored under the id, in the preview store and at
 * once for the tiles. A plain map (tests and stand-ins) keeps no previews.
 */
export async function keepPreview(files: FilesMap | undefined, id: string, preview: string): Promise<void> {
  await (files && lazyMaps.get(files))?.keepPreview(id, preview);
}

/**
 * Whether the map has yet to give the image under the id (it is still being read); false for a plain map,
 * which holds what it has.
 */
export function imagePending(files: FilesMap, id: string): boolean {
  return lazyMaps.get(files)?.pending(id) ?? false;
}
