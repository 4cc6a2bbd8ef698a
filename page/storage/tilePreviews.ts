// The page tiles' previews: a small JPEG of each page image, which the tiles draw instead of decoding the full
// scan at tile size, kept in a store of their own (previews.ts). The previews a screen shows are read together,
// and an image stored without one gets it made from the full image, a few at a time, the tiles on the screen
// first; the tile shows its number until then, and the full image only when no preview can be made of it. A
// preview that arrives draws its own tiles again (`subscribeTile`), not the screen.
import { deletePreviews, getPreviews, makePreview, previewsMadeAtOnce, previewsMayGoOn, putPreviews } from './previews';
import { TextCache } from './textCache';
import { inputQuietMs, nextFrameTurn } from '../shell/afterPaint';

/** About 16 MB of previews kept beyond what the screens have just looked up (some thousand tiles). */
export const previewCacheChars = 16_000_000;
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

/** What the previews need of the image cache (imageFiles.ts). */
export interface PreviewImages {
  /** Whether the image store holds the id. */
  has(id: string): boolean;
  /** The generation of the newest map: previews looked up in the newest two are kept. */
  generation(): number;
  /** The full image as the map gives it: once read, undefined until then (the lookup asks for the read). */
  lookUp(id: string): string | undefined;
  /** The full image, read from the store when it is not held. */
  read(id: string): Promise<string | undefined>;
}

export class TilePreviews {
  private previews: TextCache;
  /** Ids whose preview has been read or made and whose tiles are yet to be told. */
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
  /** When a tile was last drawn (subscribed); see `mayBegin`. */
  private tileDrawnAt = -Infinity;
  /** Ids whose preview could not be made: their tiles keep the full image. */
  private unmakeable = new Set<string>();
  /** How often the image under an id has been replaced or deleted: a preview of an earlier image is not kept. */
  private replaced = new Map<string, number>();
  private readonly makePreview: (image: string) => Promise<string>;

  constructor(
    private readonly images: PreviewImages,
    options: { previewCacheChars?: number; makePreview?: (image: string) => Promise<string> } = {},
  ) {
    this.previews = new TextCache(options.previewCacheChars ?? previewCacheChars);
    this.makePreview = options.makePreview ?? makePreview;
  }

  /**
   * The preview of a page image just stored: its tiles show it at once, and it is stored. One that cannot be
   * stored is made again in a later run.
   */
  async keepPreview(id: string, preview: string): Promise<void> {
    const asked = this.replacedCount(id);
    this.noPreview.delete(id);
    this.previews.set(id, preview, this.images.generation() + 1, this.images.generation() - 1);
    this.tellTiles([id]);
    await this.storePreview(id, preview, asked);
  }

  /**
   * What a page tile shows for the id: its preview; nothing while the preview is read or made (a preview is
   * then made of an image that has none); the full image only when no preview can be made of it.
   */
  tileImage(id: string): string | undefined {
    if (!this.images.has(id)) return undefined;
    const preview = this.previews.get(id);
    if (preview) {
      preview.usedIn = this.images.generation();
      return preview.image;
    }
    if (!this.noPreview.has(id)) {
      this.wantPreview(id);
      return undefined;
    }
    if (this.unmakeable.has(id)) return this.images.lookUp(id);
    this.queuePreview(id);
    return undefined;
  }

  /** Calls `listener` whenever what a tile shows for the id may have changed; gives the unsubscribe. */
  subscribeTile(id: string, listener: () => void): () => void {
    this.tileDrawnAt = performance.now();
    let listeners = this.tiles.get(id);
    if (!listeners) this.tiles.set(id, (listeners = new Set()));
    listeners.add(listener);
    return () => {
      listeners.delete(listener);
      if (listeners.size === 0 && this.tiles.get(id) === listeners) this.tiles.delete(id);
    };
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
          if (this.replacedCount(id) !== asked[i] || !this.images.has(id)) return;
          const preview = found.get(id);
          if (preview) {
            this.previews.set(id, preview, this.images.generation() + 1, this.images.generation() - 1);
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

  /** Tells the tiles of previews read or made a few per painted frame (waiting while the user types or clicks). */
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
   * to be read and decoded, and draws it in a task of its own after a painted frame (see `makePreview`); none
   * is begun while a print or a PDF is made, the user types or a screen of tiles has just been drawn.
   */
  private async makePreviews(): Promise<void> {
    this.making += 1;
    try {
      for (;;) {
        if (this.toMake.size > 0) await this.mayBegin();
        const id = this.nextToMake();
        if (id === undefined) break;
        this.toMake.delete(id);
        if (!this.images.has(id) || !this.noPreview.has(id) || this.previews.has(id)) continue;
        const asked = this.replacedCount(id);
        let preview: string;
        try {
          const image = await this.images.read(id);
          if (image === undefined) continue;
          // The user may have begun typing while the image was read: its reading waits for the pause too.
          await this.mayBegin();
          preview = await this.makePreview(image);
        } catch (err) {
          // Its tiles show the full image from now on.
          console.error('A page preview could not be made:', id, err);
          this.unmakeable.add(id);
          this.tellTiles([id]);
          continue;
        }
        if (this.replacedCount(id) !== asked || !this.images.has(id)) continue;
        this.noPreview.delete(id);
        this.previews.set(id, preview, this.images.generation() + 1, this.images.generation() - 1);
        // Shown as a read one is: a few tiles per painted frame, once the user pauses.
        this.toShow.add(id);
        void this.showReadPreviews();
        // Written with the others made meanwhile, while the next is made.
        void this.storePreview(id, preview, asked);
      }
    } finally {
      this.making -= 1;
    }
  }

  /**
   * Resolves when the next preview may be begun: no print or PDF holds them, the user has paused (see
   * previewsMayGoOn), and no tile has been drawn for as long. A screen of tiles that has just been drawn is where
   * the user's first key, click or scroll comes next, and the images being read and the previews being drawn
   * would hold the page's thread when it comes: only the beginning of a preview waits for the user to pause.
   */
  private async mayBegin(): Promise<void> {
    for (;;) {
      await previewsMayGoOn();
      const wait = this.tileDrawnAt + inputQuietMs - performance.now();
      if (wait <= 0) return;
      await new Promise((resolve) => setTimeout(resolve, wait));
    }
  }

  /** Full images have arrived: a tile that shows its full image (no preview could be made of it) may show it now. */
  imagesArrived(): void {
    if (this.unmakeable.size > 0) this.tellTiles([...this.unmakeable]);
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

  /** The images under the ids were replaced or deleted: their previews go, in memory and in the store. */
  forget(ids: readonly string[]): void {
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
}
