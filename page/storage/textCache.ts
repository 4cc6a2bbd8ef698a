// Texts under ids (images, previews) kept in memory up to a size: once they hold more than the limit, those
// looked up longest ago are let go, never one looked up in the newest maps.

export interface Cached {
  image: string;
  /** The generation of the map through which it was last looked up. */
  usedIn: number;
}

/** Texts under ids, letting go of those looked up longest ago once they hold more than `limit` characters. */
export class TextCache {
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
