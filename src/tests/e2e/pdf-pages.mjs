// Reading a printed PDF page by page, as the print tests compare them: each page's text (pdftotext) and its
// geometry from a rendering at 72 dots per inch, where one pixel is one point (pdftoppm): where the ink lies,
// and how tall the fixture's page images stand (each is drawn with a red frame inset by a known share of its
// height).
import { execFile } from 'node:child_process';
import { readFile, mkdtemp, rm, readdir } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { waitFor, slowStart } from './session.mjs';

const run = promisify(execFile);
export const mmPerPt = 25.4 / 72;

/** A binary PPM (P6) as width, height and RGB bytes. */
function parsePpm(buffer) {
  let at = 0;
  const fields = [];
  while (fields.length < 4) {
    while (/\s/.test(String.fromCharCode(buffer[at]))) at++;
    let word = '';
    while (!/\s/.test(String.fromCharCode(buffer[at]))) word += String.fromCharCode(buffer[at++]);
    fields.push(word);
  }
  at++;
  const [magic, width, height] = [fields[0], Number(fields[1]), Number(fields[2])];
  if (magic !== 'P6') throw new Error(`not a binary PPM: ${magic}`);
  return { width, height, rgb: buffer.subarray(at) };
}

/**
 * The ink of a rendered page: the box around every pixel that is not white, and the tallest unbroken vertical
 * run of frame-red pixels (the height of a page image's frame), all in points.
 */
function measure({ width, height, rgb }) {
  let left = width,
    right = -1,
    top = height,
    bottom = -1;
  let redRun = 0;
  const run = new Int32Array(width);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const i = (y * width + x) * 3;
      const r = rgb[i],
        g = rgb[i + 1],
        b = rgb[i + 2];
      if (r < 235 || g < 235 || b < 235) {
        if (x < left) left = x;
        if (x > right) right = x;
        if (y < top) top = y;
        bottom = y;
      }
      if (r > 150 && g < 90 && b < 90) {
        run[x]++;
        if (run[x] > redRun) redRun = run[x];
      } else run[x] = 0;
    }
  }
  const blank = right < 0;
  return {
    blank,
    ink: blank ? null : { left, top, right: width - 1 - right, bottom: height - 1 - bottom },
    redRunPt: redRun,
  };
}

/** Resolves once the file is a whole PDF (the print reports its end before the file may be complete). */
export async function waitForPdf(file, timeout = slowStart) {
  let last = 'no file';
  await waitFor(
    () =>
      run('pdfinfo', [file]).then(
        () => true,
        (error) => {
          last = error.stderr || error.message;
          return false;
        },
      ),
    {
      timeout,
      what: `a whole PDF in ${file}`,
      interval: 200,
      detail: () => last,
    },
  );
}

/** Every page of the PDF: its text (blanks folded) and its measured ink. */
export async function readPdf(file) {
  const { stdout: info } = await run('pdfinfo', [file]);
  const count = Number(/Pages:\s+(\d+)/.exec(info)[1]);
  const size = /Page size:\s+([\d.]+) x ([\d.]+)/.exec(info).slice(1).map(Number);
  const dir = await mkdtemp(join(tmpdir(), 'pelverin-pdfpages-'));
  try {
    await run('pdftoppm', ['-r', '72', file, join(dir, 'p')]);
    const images = (await readdir(dir)).filter((n) => n.endsWith('.ppm')).sort();
    const pages = [];
    for (let i = 1; i <= count; i++) {
      const { stdout } = await run('pdftotext', ['-f', String(i), '-l', String(i), '-layout', file, '-'], {
        maxBuffer: 1 << 24,
      });
      const geometry = measure(parsePpm(await readFile(join(dir, images[i - 1]))));
      pages.push({ number: i, text: stdout.replace(/\s+/g, ' ').trim(), ...geometry });
    }
    return { count, size, pages };
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}

/** The height of the page image whose red frame is inset by `insetShare` of the image's height on each side. */
export const imageHeightMm = (redRunPt, insetShare) => (redRunPt / (1 - 2 * insetShare)) * mmPerPt;
