import { inflateSync } from 'node:zlib';
import type { CompanyProfile, Project } from '../records/records';
import { markerPng, markerTail, pdfMarker } from './pdfMarkers';
import { encodedImageSize } from './imageSize';
import { pdfFileName } from './printTitle';

/** The chunks of a PNG by type. */
function chunks(png: Uint8Array): Map<string, Uint8Array> {
  const view = new DataView(png.buffer, png.byteOffset, png.byteLength);
  const out = new Map<string, Uint8Array>();
  for (let at = 8; at < png.length;) {
    const length = view.getUint32(at);
    const type = String.fromCharCode(...png.slice(at + 4, at + 8));
    const data = png.slice(at + 8, at + 8 + length);
    out.set(type, data);
    at += 12 + length;
  }
  return out;
}

describe("the marker drawn in a page image's place", () => {
  test.each([1, 255, 256, 70000, 0xffffff])(
    'image %i: a 2 × 2 RGB PNG whose first pixel is the number, then the fixed tail',
    (n) => {
      const png = markerPng(n);
      expect(Array.from(png.slice(0, 8))).toEqual([137, 80, 78, 71, 13, 10, 26, 10]);
      const parts = chunks(png);
      expect(Array.from(parts.get('IHDR')!)).toEqual([0, 0, 0, 2, 0, 0, 0, 2, 8, 2, 0, 0, 0]);
      // inflateSync checks the stored block and its Adler-32.
      const rows = Array.from(inflateSync(parts.get('IDAT')!));
      expect(rows).toEqual([
        0,
        (n >> 16) & 255,
        (n >> 8) & 255,
        n & 255,
        ...markerTail.slice(0, 3),
        0,
        ...markerTail.slice(3),
      ]);
      expect(parts.has('IEND')).toBe(true);
    },
  );

  test("lays out at the image's own pixel size, and its fitted form keeps the image's aspect ratio", () => {
    const marker = pdfMarker(7, 1202, 1700);
    expect(marker.src).toBe(`data:image/png;base64,${btoa(String.fromCharCode(...markerPng(7)))}`);
    expect(marker.layout).toMatchObject({
      contain: 'size',
      containIntrinsicSize: '1202px 1700px',
      aspectRatio: '1202 / 1700',
      objectFit: 'fill',
    });
    const svg = decodeURIComponent(marker.fitted.slice('data:image/svg+xml,'.length));
    expect(svg).toMatch(/^<svg [^>]*width="1202" height="1700"/);
    expect(svg).toContain('preserveAspectRatio="none"');
    expect(svg).toContain(marker.src);
  });
});

describe('the proposed file name', () => {
  const company = (prefix: string) => ({ prefix }) as unknown as CompanyProfile;
  const project = (projectNo: string, projectName = '') =>
    ({ fields: { projectNo, projectName } }) as unknown as Project;
  test.each([
    ['KTS', 'P-2041', '', undefined, 'KTS P-2041.pdf'],
    ['', 'P-2041', '', undefined, 'CO-SF P-2041.pdf'],
    ['KTS', 'P-2041', 'Substation survey', undefined, 'KTS Substation survey.pdf'],
    ['KTS', '', '', undefined, 'KTS Safety file.pdf'],
    ['KTS', '12/34: "east"', '', undefined, 'KTS 12-34- -east-.pdf'],
    ['KTS', 'P-2041', 'Substation survey', 'KTS-A06', 'KTS-A06 Substation survey.pdf'],
  ])('prefix %j, project %j / %j, entry %j: %j', (prefix, no, name, docNo, expected) => {
    expect(pdfFileName(company(prefix), project(no, name), docNo)).toBe(expected);
  });
});

describe("the pixel size read from an image's header", () => {
  const jpeg = (sof: number, width: number, height: number, app = 0) =>
    new Uint8Array([
      0xff,
      0xd8,
      ...(app ? [0xff, 0xe1, (app + 2) >> 8, (app + 2) & 0xff, ...new Array(app).fill(0)] : []),
      0xff,
      sof,
      0,
      17,
      8,
      height >> 8,
      height & 0xff,
      width >> 8,
      width & 0xff,
      3,
      1,
      0x11,
      0,
      2,
      0x11,
      1,
      3,
      0x11,
      1,
    ]);
  const png = new Uint8Array([
    137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82, 0, 0, 2, 188, 0, 0, 1, 244, 8, 2, 0, 0, 0,
  ]);
  test.each([
    ['baseline JPEG', jpeg(0xc0, 1202, 1700), { width: 1202, height: 1700 }],
    ['progressive JPEG behind a large metadata segment', jpeg(0xc2, 1600, 900, 30000), { width: 1600, height: 900 }],
    ['PNG', png, { width: 700, height: 500 }],
    ['JPEG cut before its frame', jpeg(0xc0, 10, 10).slice(0, 8), null],
    ['something else', new Uint8Array([1, 2, 3, 4, 5]), null],
  ])('%s', (_, bytes, size) => {
    expect(encodedImageSize(bytes)).toEqual(size);
  });
});
