// The markers the host's PDF is printed with: each image is drawn as a 2 × 2 PNG whose first pixel carries the
// image's number, laid out at the image's own pixel size, so the host finds where each image was drawn and puts
// the image's own bytes there.
import type { CSSProperties } from 'react';

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes: number[]): number {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

const be32 = (n: number) => [(n >>> 24) & 0xff, (n >>> 16) & 0xff, (n >>> 8) & 0xff, n & 0xff];

function chunk(type: string, data: number[]): number[] {
  const body = [...type].map((ch) => ch.charCodeAt(0)).concat(data);
  return be32(data.length).concat(body, be32(crc32(body)));
}

/** The fixed pixels that follow the number, so that no other picture is taken for a marker. */
export const markerTail = [254, 1, 254, 1, 254, 1, 254, 254, 1];

/** A 2 × 2 RGB PNG whose first pixel is the number (24 bits) and whose other pixels are the fixed tail. */
export function markerPng(n: number): Uint8Array {
  const pixels = [(n >>> 16) & 0xff, (n >>> 8) & 0xff, n & 0xff, ...markerTail];
  const rows = [0, ...pixels.slice(0, 6), 0, ...pixels.slice(6)]; // filter byte 0 before each row
  let a = 1;
  let b = 0;
  for (const v of rows) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  // zlib: one stored block
  const zlib = [
    0x78,
    0x01,
    0x01,
    rows.length & 0xff,
    rows.length >>> 8,
    ~rows.length & 0xff,
    (~rows.length >>> 8) & 0xff,
    ...rows,
    ...be32(((b << 16) | a) >>> 0),
  ];
  const header = [...be32(2), ...be32(2), 8, 2, 0, 0, 0];
  return new Uint8Array([
    137,
    80,
    78,
    71,
    13,
    10,
    26,
    10,
    ...chunk('IHDR', header),
    ...chunk('IDAT', zlib),
    ...chunk('IEND', []),
  ]);
}

/** The marker of image n, of width × height pixels, in the forms the sheets draw it in. */
export interface PdfMarker {
  /** The 2 × 2 PNG itself, drawn stretched over its box. */
  src: string;
  /**
   * The style that lays the PNG out as the image would be: the image's pixel size and aspect ratio, with the
   * PNG's own size ignored. An engine loads a thousand of these in a fraction of the time it takes to load as
   * many SVG documents.
   */
  layout: CSSProperties;
  /**
   * An empty SVG of the image's pixel size holding the PNG, for an image fitted into its box (`object-fit`),
   * whose fit must keep the image's own aspect ratio.
   */
  fitted: string;
}

export function pdfMarker(n: number, width: number, height: number): PdfMarker {
  const png = btoa(String.fromCharCode(...markerPng(n)));
  const svg =
    `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="${width}" height="${height}"` +
    ` viewBox="0 0 2 2" preserveAspectRatio="none"><image width="2" height="2" preserveAspectRatio="none"` +
    ` xlink:href="data:image/png;base64,${png}"/></svg>`;
  return {
    src: `data:image/png;base64,${png}`,
    layout: {
      contain: 'size',
      containIntrinsicSize: `${width}px ${height}px`,
      aspectRatio: `${width} / ${height}`,
      objectFit: 'fill',
    },
    fitted: 'data:image/svg+xml,' + encodeURIComponent(svg),
  };
}
