// @vitest-environment jsdom
import { IDBFactory } from 'fake-indexeddb';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import {
  ImageFiles,
  imagePending,
  imagesLoaded,
  sameTiles,
  subscribeTile,
  tileImage,
  withoutReads,
} from './imageFiles';
import { getPreviews, pausePreviews, putPreview } from './previews';
import { putFile, putFiles } from './storage';
import * as storage from './storage';
import type { FilesMap, LazyFilesMap } from '../records/records';
import { inputQuietMs } from '../shell/afterPaint';

beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
  vi.restoreAllMocks();
});

const image = (n: number, size = 10) => 'data:image/png;base64,' + String(n).padEnd(size, 'A');

/** The image map as the root holds it: every arrival hands over a new map, and it is drawn at once. */
async function opened(): Promise<{ images: ImageFiles; maps: LazyFilesMap[] }> {
  const images = await ImageFiles.open();
  const maps: LazyFilesMap[] = [images.files];
  // @ts-expect-error -- the lazy map is not a plain map: a reader of it must expect images not yet read
  const plain: FilesMap = images.files;
  void plain;
  images.onChange = (files) => {
    maps.push(files);
    images.shown(files);
  };
  return { images, maps };
}

describe('the image map read on demand', () => {
  it('gives nothing for a stored image until it has been read, then a new map that has it', async () => {
    await putFile('a', image(1));
    await putFile('b', 'not an image');
    const { images, maps } = await opened();
    const first = maps[0];
    expect(Object.hasOwn(first, 'a')).toBe(true);
    expect('never' in first).toBe(false);
    expect(first.a).toBeUndefined();
    expect(first.b).toBeUndefined();
    await imagesLoaded(first);
    const now = images.files;
    expect(now).not.toBe(first);
    expect(now.a).toBe(image(1));
    // A stored value that is no image shows as missing, and is not read again.
    expect(Object.hasOwn(now, 'b')).toBe(false);
    expect(now.b).toBeUndefined();
  });

  it('an id the store does not hold is never read; a plain map is loaded at once', async () => {
    const getFiles = vi.spyOn(storage, 'getFiles');
    const { images } = await opened();
    expect(images.files.nothing).toBeUndefined();
    await imagesLoaded(images.files);
    expect(getFiles).not.toHaveBeenCalled();
    await imagesLoaded({ a: image(1) });
  });

  it('added and removed images change the map at once; read gives an image not yet in the cache', async () => {
    await putFile('a', image(1));
    const { images, maps } = await opened();
    images.added('n', image(2));
    expect(maps.at(-1)!.n).toBe(image(2));
    images.removed('n');
    expect(Object.hasOwn(maps.at(-1)!, 'n')).toBe(false);
    expect(images.has('a')).toBe(true);
    expect(await images.read('a')).toBe(image(1));
    expect(await images.read('n')).toBeUndefined();
  });

  it('images stored without being handed over are in the map at once and read from the store, not the old copy', async () => {
    await putFile('a', image(1));
    const { images, maps } = await opened();
    images.added('a', image(1));
    await putFiles([
      ['a', image(2)],
      ['b', image(3)],
    ]);
    const getFiles = vi.spyOn(storage, 'getFiles');
    images.stored(['a', 'b']);
    const map = maps.at(-1)!;
    expect(Object.keys(map).sort()).toEqual(['a', 'b']);
    // Nothing of them is held until a screen looks them up.
    expect(map.a).toBeUndefined();
    expect(map.b).toBeUndefined();
    await imagesLoaded(map);
    expect(getFiles).toHaveBeenCalledWith(['a', 'b']);
    expect(images.files.a).toBe(image(2));
    expect(images.files.b).toBe(image(3));
  });

  it('lets go of images looked up long ago once the cache is full, never of those just looked up', async () => {
    for (let i = 0; i < 6; i++) await putFile(`f${i}`, image(i, 100));
    const images = new ImageFiles(await storage.getFileIds(), { cacheChars: 300 });
    images.onChange = (files) => images.shown(files);
    const look = async (ids: string[]) => {
      for (const id of ids) void images.files[id];
      await images.whenLoaded();
      return ids.map((id) => images.files[id] !== undefined);
    };
    // More than the cache holds, asked for by one screen: all are kept while it shows them.
    expect(await look(['f0', 'f1', 'f2', 'f3', 'f4'])).toEqual([true, true, true, true, true]);
    // Another screen, and two more images arriving: the first screen's images may go.
    await look(['f5']);
    images.added('x', image(7, 1));
    void images.files.f5;
    images.added('y', image(8, 1));
    const getFiles = vi.spyOn(storage, 'getFiles');
    expect(images.files.f5).toBeDefined();
    expect(images.files.f0).toBeUndefined();
    await images.whenLoaded();
    expect(getFiles).toHaveBeenCalledWith(['f0']);
  });

  it('the map without reads gives the images read so far and asks for no other', async () => {
    await putFiles([
      ['a', image(1)],
      ['b', image(2)],
    ]);
    const { images } = await opened();
    void images.files.a;
    await images.whenLoaded();
    const getFiles = vi.spyOn(storage, 'getFiles');
    const quiet = withoutReads(images.files);
    expect(withoutReads(images.files)).toBe(quiet);
    expect([quiet.a, quiet.b]).toEqual([image(1), undefined]);
    expect(imagePending(quiet, 'b')).toBe(true);
    await images.whenLoaded();
    expect(getFiles).not.toHaveBeenCalled();
    const plain = { a: image(1) };
    expect(withoutReads(plain)).toBe(plain);
  });

  it('hands read images over only once the user pauses in typing: a hand-over redraws the screen', async () => {
    await putFile('a', image(1));
    const { images, maps } = await opened();
    const typing = (async () => {
      for (let i = 0; i < 6; i++) {
        window.dispatchEvent(new KeyboardEvent('keydown', { key: 'a' }));
        await new Promise((r) => setTimeout(r, 100));
      }
      return performance.now() - 100;
    })();
    void images.files.a;
    await images.whenLoaded();
    const handedAt = performance.now();
    expect(maps.at(-1)!.a).toBe(image(1));
    expect(handedAt).toBeGreaterThanOrEqual((await typing) + inputQuietMs - 5);
  });
});

describe('page tile previews', () => {
  const preview = (of: string) => `data:image/jpeg;base64,preview-of-${of.length}-${of.slice(-4)}`;

  /** The map as the root holds it, with previews made by a stand-in (the test environment decodes nothing). */
  async function withPreviews(makePreview = vi.fn(async (full: string) => preview(full))) {
    const images = new ImageFiles(await storage.getFileIds(), { makePreview });
    images.onChange = (files) => images.shown(files);
    // A tile drawn again with the newest map, until it shows what is expected.
    const tile = (id: string) => tileImage(images.files, id);
    return { images, makePreview, tile };
  }

  it('a tile shows the stored preview without reading the image; one without shows nothing until its preview is made', async () => {
    await putFiles([
      ['a', image(1)],
      ['b', image(2)],
    ]);
    await putPreview('a', 'data:image/jpeg;base64,PA');
    const getFiles = vi.spyOn(storage, 'getFiles');
    const { images, makePreview, tile } = await withPreviews();
    const changes = vi.fn();
    images.onChange = changes;
    // Each tile is told when its preview arrives; the screens get no new map for it.
    const told = { a: 0, b: 0 };
    subscribeTile(images.files, 'a', () => told.a++);
    subscribeTile(images.files, 'b', () => told.b++);
    expect(tile('a')).toBeUndefined();
    expect(tile('b')).toBeUndefined();
    await vi.waitFor(() => expect(told.a).toBeGreaterThan(0));
    expect(tile('a')).toBe('data:image/jpeg;base64,PA');
    expect(getFiles).not.toHaveBeenCalled();

    // 'b' has no preview: the tile shows its number (never the scan at tile size) until one is made and stored.
    await vi.waitFor(() => expect(told.b).toBeGreaterThan(0));
    expect(tile('b')).toBeUndefined();
    await vi.waitFor(() => expect(makePreview).toHaveBeenCalledTimes(1));
    await vi.waitFor(() => expect(tile('b')).toBe(preview(image(2))));
    // Its tile is told on a painted frame of its own.
    await vi.waitFor(() => expect(told.b).toBeGreaterThan(1));
    await vi.waitFor(async () => expect((await getPreviews(['b'])).get('b')).toBe(preview(image(2))));
    expect(makePreview).toHaveBeenCalledTimes(1);
    expect(changes).not.toHaveBeenCalled();
  });

  it('begins no preview while a print holds them, nor while the user types', async () => {
    await putFile('a', image(1));
    const { tile, makePreview } = await withPreviews();
    const resume = pausePreviews();
    tile('a');
    await new Promise((r) => setTimeout(r, 200));
    // Asked for while held: its tile asked, and nothing was made.
    await vi.waitFor(() => expect(tile('a')).toBeUndefined());
    expect(makePreview).not.toHaveBeenCalled();
    // Let go while the user types: made once the typing pauses.
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'a' }));
    const lastKeyAt = performance.now();
    resume();
    await vi.waitFor(() => expect(makePreview).toHaveBeenCalledTimes(1));
    expect(performance.now()).toBeGreaterThanOrEqual(lastKeyAt + inputQuietMs - 5);
    await vi.waitFor(() => expect(tile('a')).toBe(preview(image(1))));
  });

  it('begins no preview until the tiles drawn have stood for a moment (the first key after a screen opens)', async () => {
    await putFile('a', image(1));
    const madeAt: number[] = [];
    const { images, tile } = await withPreviews(
      vi.fn(async (full: string) => {
        madeAt.push(performance.now());
        return preview(full);
      }),
    );
    subscribeTile(images.files, 'a', () => {});
    const drawnAt = performance.now();
    await vi.waitFor(() => expect(tile('a')).toBe(preview(image(1))));
    expect(madeAt[0]).toBeGreaterThanOrEqual(drawnAt + inputQuietMs - 5);
  });

  it('a preview that cannot be made leaves the full image on the tile and is not tried again', async () => {
    await putFiles([
      ['a', image(1)],
      ['b', image(2)],
    ]);
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const make = vi.fn(async (full: string) => {
      if (full === image(1)) throw new Error('no decoder');
      return preview(full);
    });
    const { tile } = await withPreviews(make);
    await vi.waitFor(() => {
      tile('a');
      expect(make).toHaveBeenCalledTimes(1);
    });
    // Drawn again after the failure, then another tile: the queue reaches 'b' without trying 'a' again.
    await vi.waitFor(() => expect(tile('a')).toBe(image(1)));
    await vi.waitFor(() => expect(tile('b')).toBe(preview(image(2))));
    expect(tile('a')).toBe(image(1));
    expect(make.mock.calls).toEqual([[image(1)], [image(2)]]);
  });

  it('maps over one cache draw the same tiles, which are told themselves when a full image they show arrives', async () => {
    await putFiles([
      ['a', image(1)],
      ['b', image(2)],
    ]);
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { images, tile } = await withPreviews(
      vi.fn(async () => {
        throw new Error('no decoder');
      }),
    );
    const first = images.files;
    const plain = { a: image(1) };
    const other = new ImageFiles(['a']);
    for (const [a, b, same] of [
      [first, first, true],
      [plain, plain, true],
      [plain, { ...plain }, false],
      [first, other.files, false],
      [plain, first, false],
    ] as const)
      expect(sameTiles(a, b)).toBe(same);
    // 'a' has no preview that can be made: its tile shows the full image, as it arrives.
    let told = 0;
    subscribeTile(first, 'a', () => told++);
    await vi.waitFor(() => expect(tile('a')).toBe(image(1)));
    expect(images.files).not.toBe(first);
    expect(sameTiles(first, images.files)).toBe(true);
    // Another image handed over (a new map the tile is not drawn with) tells the tile again.
    const before = told;
    expect(images.files['b']).toBeUndefined();
    await vi.waitFor(() => expect(images.files['b']).toBe(image(2)));
    expect(told).toBeGreaterThan(before);
  });

  it('a deleted image takes its preview with it, also one still being made; a restored image drops the old one', async () => {
    await putFiles([
      ['a', image(1)],
      ['b', image(2)],
      ['c', image(3)],
    ]);
    await putPreview('a', 'data:image/jpeg;base64,PA');
    await putPreview('c', 'data:image/jpeg;base64,OLD');
    let finish: (value: string) => void = () => {};
    const { images, makePreview, tile } = await withPreviews(
      vi.fn(() => new Promise<string>((resolve) => (finish = resolve))),
    );
    await vi.waitFor(() => expect(tile('a')).toBe('data:image/jpeg;base64,PA'));
    images.removed('a');
    expect(tile('a')).toBeUndefined();

    expect(tile('b')).toBeUndefined();
    await vi.waitFor(() => {
      tile('b');
      expect(makePreview).toHaveBeenCalledTimes(1);
    });
    images.removed('b');
    finish('data:image/jpeg;base64,PB');

    // A restore stores another image under 'c': its old preview is never shown again.
    await vi.waitFor(() => expect(tile('c')).toBe('data:image/jpeg;base64,OLD'));
    await putFile('c', image(4));
    images.stored(['c']);
    expect(tile('c')).toBeUndefined();
    await vi.waitFor(() => {
      tile('c');
      expect(makePreview).toHaveBeenLastCalledWith(image(4));
    });
    finish('data:image/jpeg;base64,PC');
    await vi.waitFor(() => expect(tile('c')).toBe('data:image/jpeg;base64,PC'));
    await vi.waitFor(async () =>
      expect([...(await getPreviews(['a', 'b', 'c']))]).toEqual([['c', 'data:image/jpeg;base64,PC']]),
    );
  });
});
