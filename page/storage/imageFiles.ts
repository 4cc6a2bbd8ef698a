// The images as the screens see them: a map from file id to image that reads the image store on demand. The
// store may hold thousands of page images (hundreds of megabytes), so start-up reads only their ids; looking
// an id up gives its image once it has been read, and nothing until then, and the lookup asks for the read.
// Reads are gathered into a few transactions, and each arrival gives the root a new map (so the screens draw
// again) over the same cache. The cache keeps what the screens looked up lately and lets the rest go once it
// holds more than `cacheChars` characters. Page tiles draw small previews instead (tilePreviews.ts), which
// the map hands on.
import type { LazyFilesMap, ShownFiles } from '../records/records';
import { getFileIds, getFiles, isImageDataUrl } from './storage';
import { afterPaintWhenQuiet } from '../shell/afterPaint';
import { TextCache } from './textCache';
import { TilePreviews } from './tilePreviews';

/** About 64 MB of image text kept beyond what the screens have just looked up. */
export const cacheChars = 64_000_000;
/** The most images one read asks for. */
const readBatch = 24;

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
  private current: LazyFilesMap;
  private quiet: LazyFilesMap | null = null;
  private waiters: (() => void)[] = [];
  /** The page tiles' previews of these images. */
  readonly previews: TilePreviews;
  /** Called when images have arrived, with the map that holds them. */
  onChange: (files: LazyFilesMap) => void = () => {};

  constructor(
    ids: Iterable<string> = [],
    options: { cacheChars?: number; previewCacheChars?: number; makePreview?: (image: string) => Promise<string> } = {},
  ) {
    for (const id of ids) this.known.add(id);
    this.cache = new TextCache(options.cacheChars ?? cacheChars);
    this.previews = new TilePreviews(
      {
        has: (id) => this.known.has(id),
        generation: () => this.generation,
        lookUp: (id) => this.lookUp(id),
        read: (id) => this.read(id),
      },
      options,
    );
    this.current = this.makeView();
  }

  /** The ids of the image store, read at start-up. */
  static async open(): Promise<ImageFiles> {
    return new ImageFiles(await getFileIds());
  }

  /** The map for the screens; a new one after every change. */
  get files(): LazyFilesMap {
    return this.current;
  }

  /** The root has drawn the screens with the newest map. */
  shown(files: ShownFiles): void {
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
    if (this.known.has(id)) this.previews.forget([id]);
    this.known.add(id);
    this.wanted.delete(id);
    this.put(id, image, this.generation + 1);
    this.changed();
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
    this.previews.forget([...ids]);
    this.changed();
  }

  /** A deleted image: gone from the map, and its preview deleted. */
  removed(id: string): void {
    const had = this.known.delete(id) || this.cache.has(id);
    this.wanted.delete(id);
    this.cache.drop(id);
    this.previews.forget([id]);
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

  /** The map as it stands that asks for no reads (see `withoutReads`); one for the lifetime of the cache. */
  quietView(): LazyFilesMap {
    return (this.quiet ??= this.makeView(false));
  }

  private makeView(reads = true): LazyFilesMap {
    const lookUp = (id: string | symbol): string | undefined => {
      if (typeof id !== 'string') return undefined;
      if (reads) return this.lookUp(id);
      return this.cache.get(id)?.image;
    };
    const view = new Proxy({} as LazyFilesMap, {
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

  private changed(): void {
    this.generation += 1;
    this.current = this.makeView();
    this.previews.imagesArrived();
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
export function imagesLoaded(files: ShownFiles): Promise<void> {
  return lazyMaps.get(files)?.whenLoaded() ?? Promise.resolve();
}

/**
 * The map as it stands, asking for no reads: a lookup gives an image already read, else nothing, and the image
 * counts as still being read. The sheets of a PDF being made draw from it, since markers take the images'
 * places and the PDF's maker reads the images itself. A plain map is given as it is.
 */
export function withoutReads(files: ShownFiles): ShownFiles {
  return lazyMaps.get(files)?.quietView() ?? files;
}

/**
 * What a page tile shows for the id: the image's small preview where the map reads a store (see
 * `TilePreviews.tileImage`); for a plain map, its image.
 */
export function tileImage(files: ShownFiles, id: string): string | undefined {
  const lazy = lazyMaps.get(files);
  if (lazy) return lazy.previews.tileImage(id);
  return Object.hasOwn(files, id) ? files[id] : undefined;
}

/**
 * Whether page tiles drawn from map `a` show what they would from `b`: so two maps over one image cache do,
 * since a tile takes its picture from the cache's previews and is told itself when that changes
 * (`subscribeTile`), so that a screen of many tiles need not draw them again for every new map. A plain map
 * does only as itself.
 */
export function sameTiles(a: ShownFiles, b: ShownFiles): boolean {
  if (a === b) return true;
  const lazy = lazyMaps.get(a);
  return lazy !== undefined && lazy === lazyMaps.get(b);
}

/**
 * Calls `listener` whenever what a page tile shows for the id may have changed without a new map (a preview
 * read or made); gives the unsubscribe. A plain map never changes so.
 */
export function subscribeTile(files: ShownFiles, id: string, listener: () => void): () => void {
  return lazyMaps.get(files)?.previews.subscribeTile(id, listener) ?? (() => {});
}

/**
 * Keeps the preview of a page image that the intake has just stored under the id, in the preview store and at
 * once for the tiles. A plain map (tests and stand-ins) keeps no previews.
 */
export async function keepPreview(files: ShownFiles | undefined, id: string, preview: string): Promise<void> {
  await (files && lazyMaps.get(files))?.previews.keepPreview(id, preview);
}

/**
 * Whether the map has yet to give the image under the id (it is still being read); false for a plain map,
 * which holds what it has.
 */
export function imagePending(files: ShownFiles, id: string): boolean {
  return lazyMaps.get(files)?.pending(id) ?? false;
}
