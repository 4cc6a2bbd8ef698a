import { beforeEach, describe, expect, it, vi } from 'vitest';

const { say } = vi.hoisted(() => ({ say: vi.fn() }));
vi.mock('../../shell/messages', () => ({ say }));

// A browser decodes images, the test environment does not: the intake is stood in for.
vi.mock('../../storage/images', async (importOriginal) => {
  const { intakeStandIn } = await import('./intakeStandIn');
  return intakeStandIn(await importOriginal(), (file, edge) => `data:image/png;base64,${edge}`);
});

import { brandImageRefusal, pageImageRefusal, prepareBrandImage } from '../../storage/images';
import { uploadBrandImage, uploadPages } from './uploadPages';
import { image, pdf } from '../company/screenHarness';
import { IDBFactory } from 'fake-indexeddb';
import { ImageFiles, tileImage } from '../../storage/imageFiles';
import { getPreviews } from '../../storage/previews';
import { putFile } from '../../storage/storage';

beforeEach(() => say.mockClear());

describe('uploadPages', () => {
  it('stores images one at a time in pick order, reports a refused file by name and leaves no trace of it', async () => {
    const stored: [string, string][] = [];
    let running = 0;
    const onFileAdd = vi.fn(async (id: string, url: string) => {
      running += 1;
      expect(running).toBe(1);
      await new Promise((r) => setTimeout(r, 1));
      stored.push([id, url]);
      running -= 1;
    });
    const ids = await uploadPages([image('a.png'), pdf('scan.pdf'), image('b.png'), image('c.png')], onFileAdd);
    expect(ids).toEqual(stored.map(([id]) => id));
    expect(stored.map(([, url]) => url)).toEqual([
      'data:image/jpeg;base64,a.png',
      'data:image/jpeg;base64,b.png',
      'data:image/jpeg;base64,c.png',
    ]);
    expect(say.mock.calls).toEqual([[`scan.pdf: ${pageImageRefusal}`]]);
  });

  it('gives no ids when every file fails, including a store that refuses, and goes on after each failure', async () => {
    const onFileAdd = vi.fn(async () => {
      throw new Error('The image store is full.');
    });
    expect(await uploadPages([image('a.png'), pdf('b.pdf')], onFileAdd)).toEqual([]);
    expect(say.mock.calls).toEqual([['a.png: The image store is full.'], [`b.pdf: ${pageImageRefusal}`]]);
  });

  it('takes a store refusal given as plain text as the reason', async () => {
    const onFileAdd = vi.fn(() => Promise.reject('quota exceeded'));
    await uploadPages([image('a.png')], onFileAdd);
    expect(say).toHaveBeenCalledWith('a.png: quota exceeded');
  });

  it('stores the same file picked twice as two pages with two ids', async () => {
    const file = image('same.png');
    const ids = await uploadPages(
      [file, file],
      vi.fn(async () => {}),
    );
    expect(ids).toHaveLength(2);
    expect(ids[0]).not.toBe(ids[1]);
  });
});

describe('page previews at intake', () => {
  it('keeps the preview made with each stored page: its tile shows it at once, and the preview store holds it', async () => {
    globalThis.indexedDB = new IDBFactory();
    const images = new ImageFiles();
    const onFileAdd = async (id: string, url: string) => {
      await putFile(id, url);
      images.added(id, url);
    };
    const ids = await uploadPages([image('a.png'), pdf('b.pdf'), image('c.png')], onFileAdd, images.files);
    expect(ids.map((id) => tileImage(images.files, id))).toEqual([
      'data:image/jpeg;base64,preview-a.png',
      'data:image/jpeg;base64,preview-c.png',
    ]);
    expect(Object.fromEntries(await getPreviews(ids))).toEqual({
      [ids[0]]: 'data:image/jpeg;base64,preview-a.png',
      [ids[1]]: 'data:image/jpeg;base64,preview-c.png',
    });
  });
});

describe('uploadBrandImage', () => {
  it('sizes the logo to 900 px and the signature to 600 px', async () => {
    const onFileAdd = vi.fn(async () => {});
    const logo = await uploadBrandImage(image('logo.png'), 'logoId', onFileAdd);
    const sig = await uploadBrandImage(image('sig.png'), 'sigId', onFileAdd);
    expect(vi.mocked(prepareBrandImage).mock.calls.map((call) => call[1])).toEqual([900, 600]);
    expect(onFileAdd.mock.calls).toEqual([
      [logo, 'data:image/png;base64,900'],
      [sig, 'data:image/png;base64,600'],
    ]);
  });

  it('shows a refusal without the file name and gives nothing', async () => {
    const onFileAdd = vi.fn(async () => {});
    expect(await uploadBrandImage(pdf('logo.pdf'), 'logoId', onFileAdd)).toBeUndefined();
    expect(onFileAdd).not.toHaveBeenCalled();
    expect(say.mock.calls).toEqual([[brandImageRefusal]]);
  });
});
