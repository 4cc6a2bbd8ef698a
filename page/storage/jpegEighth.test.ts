import { readFileSync } from 'node:fs';
import { describe, expect, it, vi } from 'vitest';
import { JpegError, jpegEighth } from './jpegEighth';

const fixture = (name: string) => new Uint8Array(readFileSync(new URL(`./testdata/${name}`, import.meta.url)));
const noPause = async () => {};

// squares-*.jpg: 48 × 32 pixels, six squares of 16 × 16 (a square is two by two blocks, a whole MCU, so even
// subsampled colour is the square's own): red, green, blue above white, black, grey.
const squares = [
  [0xd0, 0x20, 0x20],
  [0x20, 0xa0, 0x40],
  [0x20, 0x40, 0xc0],
  [0xff, 0xff, 0xff],
  [0x00, 0x00, 0x00],
  [0x80, 0x80, 0x80],
];
// The grey fixture was made with Rec. 709 weights.
const grey = ([r, g, b]: number[]) => Math.round(0.2126 * r + 0.7152 * g + 0.0722 * b);

describe('a JPEG read at an eighth of its size', () => {
  it.each([
    ['baseline, colour subsampled 2 × 2', 'squares-420.jpg', false],
    ['baseline, full colour', 'squares-444.jpg', false],
    ['progressive (ten scans)', 'squares-progressive.jpg', false],
    ['grey', 'squares-grey.jpg', true],
  ])('%s: one pixel per block, the block’s colour', async (_kind, name, isGrey) => {
    const eighth = await jpegEighth(fixture(name), noPause);
    expect(eighth).toMatchObject({ width: 6, height: 4, fullWidth: 48, fullHeight: 32 });
    for (let y = 0; y < 4; y++) {
      for (let x = 0; x < 6; x++) {
        const square = squares[Math.floor(y / 2) * 3 + Math.floor(x / 2)];
        const expected = isGrey ? [0, 1, 2].map(() => grey(square)) : square;
        const at = (y * 6 + x) * 4;
        const got = [...eighth!.data.subarray(at, at + 4)];
        expect(got[3]).toBe(255);
        got.slice(0, 3).forEach((value, c) => expect(Math.abs(value - expected[c])).toBeLessThanOrEqual(8));
      }
    }
  });

  it('pauses now and then on a larger image, and a block’s pixel is the block’s average', async () => {
    const pause = vi.fn(async () => {});
    const bytes = fixture('noise-444.jpg');
    const eighth = (await jpegEighth(bytes, pause))!;
    expect(eighth).toMatchObject({ width: 32, height: 32 });
    // 1024 blocks in each of three components.
    expect(pause.mock.calls.length).toBeGreaterThanOrEqual(10);
    // A reading that lost its place in the data gives noise; a plasma's block averages change little from one
    // block to the next.
    let jumps = 0;
    for (let p = 4; p < eighth.data.length; p += 4) if (Math.abs(eighth.data[p] - eighth.data[p - 4]) > 60) jumps++;
    expect(jumps).toBeLessThan(40);
  });

  it('gives null for what it does not read, and refuses a file that breaks the format', async () => {
    const png = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    expect(await jpegEighth(png, noPause)).toBeNull();
    // A twelve-bit frame.
    const twelve = fixture('squares-444.jpg');
    const sof = twelve.findIndex((b, i) => b === 0xff && twelve[i + 1] === 0xc0);
    twelve[sof + 4] = 12;
    expect(await jpegEighth(twelve, noPause)).toBeNull();
    // Cut short before its scan.
    const cut = fixture('squares-444.jpg');
    const scan = cut.findIndex((b, i) => b === 0xff && cut[i + 1] === 0xda);
    await expect(jpegEighth(cut.subarray(0, scan), noPause)).rejects.toBeInstanceOf(JpegError);
  });
});

describe('a damaged JPEG', () => {
  it('gives a picture, null or a JpegError, never another failure, whatever bytes are changed or cut', async () => {
    // A fixed sequence of damage: a few bytes overwritten, and now and then the file cut short.
    let seed = 7;
    const random = () => (seed = (seed * 16807) % 2147483647) / 2147483647;
    for (const name of ['squares-420.jpg', 'squares-progressive.jpg', 'squares-grey.jpg']) {
      const whole = fixture(name);
      for (let n = 0; n < 700; n++) {
        const bytes = whole.slice(0, random() < 0.2 ? Math.floor(random() * whole.length) : whole.length);
        for (let i = 1 + Math.floor(random() * 8); i > 0; i--)
          bytes[Math.floor(random() * bytes.length)] = Math.floor(random() * 256);
        const outcome = await jpegEighth(bytes, noPause).catch((err: unknown) => err);
        if (outcome === null || outcome instanceof JpegError) continue;
        expect(outcome).not.toBeInstanceOf(Error);
        const { width, height, data } = outcome as { width: number; height: number; data: Uint8ClampedArray };
        expect(data.length).toBe(width * height * 4);
      }
    }
  });

  it('that claims a frame far larger than its data is refused before anything of that size is made', async () => {
    const bytes = fixture('squares-444.jpg');
    const sof = bytes.findIndex((b, i) => b === 0xff && bytes[i + 1] === 0xc0);
    bytes.set([0xff, 0xff, 0xff, 0xff], sof + 5); // height and width 65535
    await expect(jpegEighth(bytes, noPause)).rejects.toBeInstanceOf(JpegError);
  });
});
