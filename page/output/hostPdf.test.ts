import { inflateSync } from 'node:zlib';
import type { CompanyProfile, Project } from '../shell/records';
import { markerPng, markerSource, markerTail, pdfFileName } from './hostPdf';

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

describe('the marker drawn in a page image\'s place', () => {
  test.each([1, 255, 256, 70000, 0xffffff])('image %i: a 2 × 2 RGB PNG whose first pixel is the number, then the fixed tail', (n) => {
    const png = markerPng(n);
    expect(Array.from(png.slice(0, 8))).toEqual([137, 80, 78, 71, 13, 10, 26, 10]);
    const parts = chunks(png);
    expect(Array.from(parts.get('IHDR')!)).toEqual([0, 0, 0, 2, 0, 0, 0, 2, 8, 2, 0, 0, 0]);
    // inflateSync checks the stored block and its Adler-32.
    const rows = Array.from(inflateSync(parts.get('IDAT')!));
    expect(rows).toEqual([0, (n >> 16) & 255, (n >> 8) & 255, n & 255, ...markerTail.slice(0, 3), 0, ...markerTail.slice(3)]);
    expect(parts.has('IEND')).toBe(true);
  });

  test('lays out at the image\'s own pixel size', () => {
    const svg = decodeURIComponent(markerSource(7, 1202, 1700).slice('data:image/svg+xml,'.length));
    expect(svg).toMatch(/^<svg [^>]*width="1202" height="1700"/);
    expect(svg).toContain('preserveAspectRatio="none"');
  });
});

describe('the proposed file name', () => {
  const company = (prefix: string) => ({ prefix }) as unknown as CompanyProfile;
  const project = (projectNo: string, projectName = '') => ({ fields: { projectNo, projectName } }) as unknown as Project;
  test.each([
    ['KTS', 'P-2041', '', undefined, 'KTS P-2041 Safety File.pdf'],
    ['', 'P-2041', '', undefined, 'CO-SF P-2041 Safety File.pdf'],
    ['KTS', '', 'Substation survey', undefined, 'KTS Substation survey Safety File.pdf'],
    ['KTS', '', '', undefined, 'KTS Safety File.pdf'],
    ['KTS', '12/34: "east"', '', undefined, 'KTS 12-34- -east- Safety File.pdf'],
    ['KTS', 'P-2041', '', 'KTS-A06', 'KTS-A06 P-2041.pdf'],
  ])('prefix %j, project %j / %j, entry %j: %j', (prefix, no, name, docNo, expected) => {
    expect(pdfFileName(company(prefix), project(no, name), docNo)).toBe(expected);
  });
});
