// A JPEG's picture at an eighth of its width and height, read from the file itself in short steps. A JPEG
// stores its picture as 8 × 8 blocks, and the first (DC) coefficient of a block is the block's average, so
// the eighth-size picture needs the entropy-coded data walked through and no inverse transform: one average per
// block, which is also the right way to shrink a scan (no line of text shimmers). Reading it in JavaScript lets
// the page do it in steps of a few milliseconds between its other work; the engines decode images only in one
// piece (WebKit's createImageBitmap, and its drawImage of an image it has let go of, on the page's thread).
//
// Baseline, extended and progressive Huffman-coded JPEGs of 8-bit samples with one (grey) or three (YCbCr, or
// RGB) components and no restart markers are read. Any other kind gives null, and the caller lets the engine decode
// the image; data that breaks the format throws a JpegError.

/** The eighth-size picture (RGBA, fully opaque) and the size of the full image. */
export interface JpegEighth {
  width: number;
  height: number;
  data: Uint8ClampedArray<ArrayBuffer>;
  fullWidth: number;
  fullHeight: number;
}

export class JpegError extends Error {}

interface Huffman {
  /** Codes of up to `fastBits` bits: (length << 8) | value at every index that begins with the code; 0 if longer. */
  fast: Uint16Array;
  /** For each length, the largest code of that length (-1 for none), the first code and its place in `values`. */
  maxCode: Int32Array;
  minCode: Int32Array;
  firstIndex: Int32Array;
  values: Uint8Array;
}

interface Component {
  id: number;
  h: number;
  v: number;
  table: number;
  /** Blocks a scan of this component alone walks through, per line and per column. */
  blocksPerLine: number;
  blocksPerColumn: number;
  /** Width of the block grid, padded to whole MCUs. */
  gridWidth: number;
  /** The DC coefficient of every block, quantised. */
  dc: Int32Array;
  prediction: number;
  decoded: boolean;
}

interface Frame {
  width: number;
  height: number;
  progressive: boolean;
  hMax: number;
  vMax: number;
  mcusPerLine: number;
  mcusPerColumn: number;
  components: Component[];
}

const fastBits = 9;

function buildHuffman(counts: Uint8Array, values: Uint8Array): Huffman {
  const fast = new Uint16Array(1 << fastBits);
  const maxCode = new Int32Array(18).fill(-1);
  const minCode = new Int32Array(17);
  const firstIndex = new Int32Array(17);
  let code = 0;
  let k = 0;
  for (let length = 1; length <= 16; length++) {
    const n = counts[length - 1];
    firstIndex[length] = k;
    minCode[length] = code;
    for (let i = 0; i < n; i++, k++, code++) {
      if (length <= fastBits) {
        const shift = fastBits - length;
        for (let j = 0; j < 1 << shift; j++) fast[(code << shift) | j] = (length << 8) | values[k];
      }
    }
    if (n > 0) maxCode[length] = code - 1;
    if (code > 1 << length) throw new JpegError('A Huffman table has more codes than it can hold.');
    code <<= 1;
  }
  return { fast, maxCode, minCode, firstIndex, values };
}

/** The entropy-coded data of a scan, bit by bit; stuffed zero bytes skipped, zeros given past a marker. */
class BitReader {
  private bits = 0;
  private count = 0;
  /** Where a marker begins once one has been met, else -1. */
  marker = -1;

  constructor(
    private readonly data: Uint8Array,
    public pos: number,
  ) {}

  private fill(): void {
    while (this.count <= 24) {
      let byte = 0;
      if (this.marker < 0 && this.pos < this.data.length) {
        byte = this.data[this.pos];
        if (byte === 0xff) {
          const next = this.data[this.pos + 1];
          if (next === 0) this.pos += 2;
          else if (next === 0xff) {
            // Fill bytes before a marker.
            this.pos += 1;
            continue;
          } else {
            this.marker = this.pos;
            byte = 0;
          }
        } else this.pos += 1;
      }
      this.bits = ((this.bits << 8) | byte) >>> 0;
      this.count += 8;
    }
  }

  read(n: number): number {
    if (n === 0) return 0;
    if (this.count < n) this.fill();
    this.count -= n;
    return (this.bits >>> this.count) & ((1 << n) - 1);
  }

  /** The value of `n` bits read as the format's signed "receive and extend". */
  receiveExtend(n: number): number {
    if (n === 0) return 0;
    const v = this.read(n);
    return v < 1 << (n - 1) ? v - (1 << n) + 1 : v;
  }

  decode(table: Huffman): number {
    if (this.count < 16) this.fill();
    const look = this.fast(table);
    if (look !== 0) {
      this.count -= look >> 8;
      return look & 0xff;
    }
    for (let length = fastBits + 1; length <= 16; length++) {
      const code = (this.bits >>> (this.count - length)) & ((1 << length) - 1);
      if (code <= table.maxCode[length]) {
        this.count -= length;
        return table.values[table.firstIndex[length] + code - table.minCode[length]];
      }
    }
    throw new JpegError('The image data holds a code that no Huffman table has.');
  }

  private fast(table: Huffman): number {
    return table.fast[(this.bits >>> (this.count - fastBits)) & ((1 << fastBits) - 1)];
  }

  /** Where the marker that ends the scan begins. */
  end(): number {
    return this.marker >= 0 ? this.marker : nextMarker(this.data, this.pos);
  }
}

/** Where the next marker begins at `from` or after; the data's end if there is none. */
function nextMarker(data: Uint8Array, from: number): number {
  for (let i = from; i < data.length - 1; i++) {
    if (data[i] !== 0xff) continue;
    const code = data[i + 1];
    if (code !== 0 && code !== 0xff) return i;
  }
  return data.length;
}

const u16 = (data: Uint8Array, at: number) => (data[at] << 8) | data[at + 1];

/** Blocks read between two calls of `pause`. */
const blocksPerPause = 256;

/**
 * The eighth-size picture of the JPEG in `bytes`, or null for a kind of JPEG (or a file) this reader does
 * not read. `pause` is awaited every few hundred blocks (a fraction of a millisecond); it decides whether the
 * page gets its turn then.
 */
export async function jpegEighth(bytes: Uint8Array, pause: () => Promise<void>): Promise<JpegEighth | null> {
  if (bytes.length < 4 || bytes[0] !== 0xff || bytes[1] !== 0xd8) return null;
  const quant: (Uint16Array | undefined)[] = [];
  const dcTables: (Huffman | undefined)[] = [];
  const acTables: (Huffman | undefined)[] = [];
  let frame: Frame | null = null;
  let adobeTransform = -1;
  let pos = 2;
  while (pos < bytes.length - 1) {
    if (bytes[pos] !== 0xff) throw new JpegError('A marker was expected.');
    const marker = bytes[pos + 1];
    pos += 2;
    if (marker === 0xff) {
      pos -= 1;
      continue;
    }
    if (marker === 0xd8 || marker === 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;
    if (marker === 0xd9) break;
    if (pos + 2 > bytes.length) throw new JpegError('The file ends inside a segment.');
    const end = pos + u16(bytes, pos);
    if (end > bytes.length) throw new JpegError('The file ends inside a segment.');
    const segment = bytes.subarray(pos + 2, end);
    pos = end;
    if (marker === 0xdb) {
      for (let i = 0; i < segment.length;) {
        const wide = segment[i] >> 4;
        const table = new Uint16Array(64);
        for (let k = 0; k < 64; k++) table[k] = wide ? u16(segment, i + 1 + 2 * k) : segment[i + 1 + k];
        quant[segment[i] & 15] = table;
        i += 1 + (wide ? 128 : 64);
      }
    } else if (marker === 0xc4) {
      for (let i = 0; i < segment.length;) {
        const counts = segment.subarray(i + 1, i + 17);
        const total = counts.reduce((a, b) => a + b, 0);
        const table = buildHuffman(counts, segment.subarray(i + 17, i + 17 + total));
        if (segment[i] >> 4) acTables[segment[i] & 15] = table;
        else dcTables[segment[i] & 15] = table;
        i += 17 + total;
      }
    } else if (marker === 0xdd) {
      // Restart markers: the engines' encoders, which made every stored page, write none.
      if (u16(segment, 0) !== 0) return null;
    } else if (marker === 0xee) {
      if (segment.length >= 12 && String.fromCharCode(...segment.subarray(0, 5)) === 'Adobe')
        adobeTransform = segment[11];
    } else if (marker === 0xc0 || marker === 0xc1 || marker === 0xc2) {
      frame = readFrame(segment, marker === 0xc2, bytes.length);
      if (!frame) return null;
    } else if (
      (marker >= 0xc3 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc) ||
      marker === 0xdc
    ) {
      // Lossless, hierarchical or arithmetic-coded, or a height given at the end: not read here.
      return null;
    } else if (marker === 0xda) {
      if (!frame) throw new JpegError('A scan comes before the frame.');
      pos = await readScan(bytes, pos, segment, frame, dcTables, acTables, pause);
    }
  }
  if (!frame) throw new JpegError('The file has no frame.');
  // Three components are YCbCr unless an Adobe marker or their names (R, G, B) say RGB.
  const rgb = adobeTransform === 0 || frame.components.map((c) => String.fromCharCode(c.id)).join('') === 'RGB';
  return picture(frame, quant, rgb);
}

function readFrame(segment: Uint8Array, progressive: boolean, fileBytes: number): Frame | null {
  const precision = segment[0];
  const height = u16(segment, 1);
  const width = u16(segment, 3);
  const count = segment[5];
  if (segment.length < 6 + 3 * count) throw new JpegError('The frame header is cut short.');
  if (precision !== 8 || height === 0 || width === 0 || (count !== 1 && count !== 3)) return null;
  const parts = [];
  for (let i = 0; i < count; i++) {
    const at = 6 + 3 * i;
    const h = segment[at + 1] >> 4;
    const v = segment[at + 1] & 15;
    if (h < 1 || h > 4 || v < 1 || v > 4) throw new JpegError('A component has an impossible sampling factor.');
    parts.push({ id: segment[at], h, v, table: segment[at + 2] });
  }
  const hMax = Math.max(...parts.map((p) => p.h));
  const vMax = Math.max(...parts.map((p) => p.v));
  const mcusPerLine = Math.ceil(width / (8 * hMax));
  const mcusPerColumn = Math.ceil(height / (8 * vMax));
  // Every block takes at least one bit of the file: a frame of more blocks than that is damaged, and its
  // grids of averages would be far larger than the file.
  const blocks = parts.reduce((sum, p) => sum + mcusPerLine * p.h * mcusPerColumn * p.v, 0);
  if (blocks > fileBytes * 8) throw new JpegError('The frame is larger than the file could hold.');
  const components = parts.map((p): Component => {
    const gridWidth = mcusPerLine * p.h;
    return {
      ...p,
      blocksPerLine: Math.ceil(Math.ceil((width * p.h) / hMax) / 8),
      blocksPerColumn: Math.ceil(Math.ceil((height * p.v) / vMax) / 8),
      gridWidth,
      dc: new Int32Array(gridWidth * mcusPerColumn * p.v),
      prediction: 0,
      decoded: false,
    };
  });
  return { width, height, progressive, hMax, vMax, mcusPerLine, mcusPerColumn, components };
}

/** Reads one scan's DC coefficients (walking past its AC ones); gives where the scan's data ends. */
async function readScan(
  bytes: Uint8Array,
  start: number,
  segment: Uint8Array,
  frame: Frame,
  dcTables: (Huffman | undefined)[],
  acTables: (Huffman | undefined)[],
  pause: () => Promise<void>,
): Promise<number> {
  const count = segment.length > 0 ? segment[0] : 0;
  if (count < 1 || count > frame.components.length || segment.length < 4 + 2 * count)
    throw new JpegError('A scan header names no components, or more than the frame has.');
  const spectralStart = segment[1 + 2 * count];
  const spectralEnd = segment[2 + 2 * count];
  const approximation = segment[3 + 2 * count];
  const high = approximation >> 4;
  const low = approximation & 15;
  // A progressive scan of AC coefficients holds nothing the eighth needs.
  if (frame.progressive && spectralStart > 0) return nextMarker(bytes, start);
  const scan: { component: Component; dcTable?: Huffman; acTable?: Huffman }[] = [];
  for (let i = 0; i < count; i++) {
    const component = frame.components.find((c) => c.id === segment[1 + 2 * i]);
    if (!component) throw new JpegError('A scan names a component the frame does not have.');
    const dcTable = dcTables[segment[2 + 2 * i] >> 4];
    const acTable = acTables[segment[2 + 2 * i] & 15];
    // Only a progressive scan that refines the averages reads no Huffman code.
    const refines = frame.progressive && high > 0;
    if (!dcTable && !refines) throw new JpegError('A scan uses a Huffman table that is not defined.');
    if (!frame.progressive && !acTable) throw new JpegError('A scan uses a Huffman table that is not defined.');
    component.prediction = 0;
    component.decoded = true;
    scan.push({ component, dcTable, acTable });
  }
  const reader = new BitReader(bytes, start);
  const sequentialEnd = frame.progressive ? 0 : spectralEnd;
  const readBlock = (entry: (typeof scan)[number], index: number) => {
    const { component } = entry;
    if (frame.progressive && high > 0) {
      if (reader.read(1)) component.dc[index] |= 1 << low;
      return;
    }
    component.prediction += reader.receiveExtend(reader.decode(entry.dcTable!));
    component.dc[index] = frame.progressive ? component.prediction * (1 << low) : component.prediction;
    // The AC coefficients of a sequential scan, read only to reach the next block.
    for (let k = 1; k <= sequentialEnd;) {
      const rs = reader.decode(entry.acTable!);
      const size = rs & 15;
      const run = rs >> 4;
      if (size === 0) {
        if (run < 15) break;
        k += 16;
        continue;
      }
      k += run + 1;
      reader.read(size);
    }
  };

  const single = scan.length === 1;
  const only = scan[0].component;
  const units = single ? only.blocksPerLine * only.blocksPerColumn : frame.mcusPerLine * frame.mcusPerColumn;
  let blocks = 0;
  for (let unit = 0; unit < units; unit++) {
    if (single) {
      // A scan of one component walks its own blocks, line by line, without the padding of whole MCUs.
      const row = Math.floor(unit / only.blocksPerLine);
      readBlock(scan[0], row * only.gridWidth + (unit % only.blocksPerLine));
      blocks += 1;
    } else {
      const mcuRow = Math.floor(unit / frame.mcusPerLine);
      const mcuColumn = unit % frame.mcusPerLine;
      for (const entry of scan) {
        const c = entry.component;
        for (let v = 0; v < c.v; v++)
          for (let h = 0; h < c.h; h++) readBlock(entry, (mcuRow * c.v + v) * c.gridWidth + mcuColumn * c.h + h);
        blocks += c.h * c.v;
      }
    }
    if (blocks >= blocksPerPause) {
      blocks = 0;
      await pause();
    }
  }
  return reader.end();
}

/** The eighth-size picture from the DC coefficients: each block's average, in RGB. */
function picture(frame: Frame, quant: (Uint16Array | undefined)[], rgb: boolean): JpegEighth {
  const { components } = frame;
  if (components.some((c) => !c.decoded || !quant[c.table]))
    throw new JpegError('The file lacks a scan or a quantisation table.');
  const width = Math.ceil(frame.width / 8);
  const height = Math.ceil(frame.height / 8);
  const data = new Uint8ClampedArray(width * height * 4);
  const samples = components.map(() => new Float32Array(width * height));
  components.forEach((c, i) => {
    const scale = quant[c.table]![0] / 8;
    for (let y = 0; y < height; y++) {
      const row = Math.floor((y * c.v) / frame.vMax) * c.gridWidth;
      for (let x = 0; x < width; x++)
        samples[i][y * width + x] = c.dc[row + Math.floor((x * c.h) / frame.hMax)] * scale + 128;
    }
  });
  for (let p = 0; p < width * height; p++) {
    const at = p * 4;
    if (samples.length === 1) {
      data[at] = data[at + 1] = data[at + 2] = samples[0][p];
    } else if (rgb) {
      data[at] = samples[0][p];
      data[at + 1] = samples[1][p];
      data[at + 2] = samples[2][p];
    } else {
      const y = samples[0][p];
      const cb = samples[1][p] - 128;
      const cr = samples[2][p] - 128;
      data[at] = y + 1.402 * cr;
      data[at + 1] = y - 0.344136 * cb - 0.714136 * cr;
      data[at + 2] = y + 1.772 * cb;
    }
    data[at + 3] = 255;
  }
  return { width, height, data, fullWidth: frame.width, fullHeight: frame.height };
}
