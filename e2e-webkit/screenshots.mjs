// Screenshots compared with the reference images kept in e2e-webkit/screenshots/<size>/<name>.png. Two images
// match when few pixels differ by more than a small colour distance: the engine's painting of a dashed border or
// an anti-aliased tick may vary a little from run to run, while a changed font, a moved box or a changed colour
// changes thousands of pixels. With UPDATE_SCREENSHOTS=1 the screenshots become the references instead
// (scripts/update-screenshots). A mismatch keeps the screenshot and a difference image (differences in red)
// under build/screenshots-failed/<size>/.
import { execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdir, readFile, rm, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const repo = fileURLToPath(new URL('../', import.meta.url));
export const referenceFolder = join(repo, 'e2e-webkit/screenshots');
export const failedFolder = join(repo, 'build/screenshots-failed');
export const updating = process.env.UPDATE_SCREENSHOTS === '1';

/**
 * How far a pixel's colour may move (of the colour cube's diagonal) before it counts as changed: less than a
 * colour a person tells apart (a navy 12 % lighter), more than the shade an edge's anti-aliasing varies by.
 */
const colourDistance = '6%';
/**
 * How many changed pixels an image may hold, as a share of all its pixels (0.1 %: 1296 of 1440 × 900). Runs of
 * the same screens differ in up to 500 pixels (the ticks of check boxes, a dashed border, one label's glyphs).
 */
const changedShare = 0.001;

const run = promisify(execFile);

/**
 * The strip along the window's right edge that the toolkit's overlay scroll indicator may cover. GTK draws it
 * over the page for a moment after the page's content or scroll position changes, outside the page's styles, so
 * whether a screenshot holds it depends on timing alone: that strip is left out of the comparison.
 */
const scrollIndicatorStrip = 12;

/** A PNG's width and height, read from its header. */
function pngSize(png) {
  return { width: png.readUInt32BE(16), height: png.readUInt32BE(20) };
}

/**
 * Compares the screenshot (a PNG buffer) with the reference of that size and name. Resolves with null when they
 * match (or the reference was written), else with a line saying how they differ and where the images are.
 */
export async function compareScreenshot(size, name, png) {
  const reference = join(referenceFolder, size, `${name}.png`);
  if (updating) {
    await mkdir(join(referenceFolder, size), { recursive: true });
    // Stored as small as PNG allows; the pixels stay as they were shot.
    await writeFile(reference, png);
    await run('convert', [reference, '-strip', '-define', 'png:compression-level=9', reference]);
    return null;
  }
  return compareWithReference(reference, png, join(failedFolder, size), name);
}

/**
 * Compares the screenshot with the reference image file; on a mismatch keeps the screenshot and the difference
 * image in the folder `failed` under the name. Resolves with null when they match, else with what differs.
 */
export async function compareWithReference(reference, png, failed, name) {
  const actual = join(failed, `${name}.png`);
  const keep = async () => {
    await mkdir(failed, { recursive: true });
    await writeFile(actual, png);
  };
  if (!existsSync(reference)) {
    await keep();
    return `${name}: no reference image ${reference} (scripts/update-screenshots makes it); screenshot ${actual}`;
  }
  const want = pngSize(await readFile(reference));
  const got = pngSize(png);
  if (want.width !== got.width || want.height !== got.height) {
    await keep();
    return `${name}: the screen is ${got.width} × ${got.height}, its reference ${want.width} × ${want.height}; screenshot ${actual}`;
  }
  await keep(); // compare reads it from there; it is removed again when the images match
  const difference = join(failed, `${name}-difference.png`);
  // Both images as compared: the scroll indicator's strip painted over alike.
  const [left, right] = [join(failed, `${name}-reference-compared.png`), join(failed, `${name}-compared.png`)];
  const strip = `rectangle ${got.width - scrollIndicatorStrip},0 ${got.width - 1},${got.height - 1}`;
  await Promise.all(
    [
      [reference, left],
      [actual, right],
    ].map(([from, to]) => run('convert', [from, '-fill', 'black', '-draw', strip, to])),
  );
  // compare exits 1 when the images differ and prints the number of changed pixels on standard error.
  const counted = await run('compare', ['-metric', 'AE', '-fuzz', colourDistance, left, right, difference]).then(
    ({ stderr }) => stderr,
    (err) => {
      if (err.code !== 1) throw err;
      return err.stderr;
    },
  );
  await Promise.all([rm(left), rm(right)]);
  const changed = Number.parseFloat(counted);
  const allowed = Math.round(got.width * got.height * changedShare);
  if (changed <= allowed) {
    await Promise.all([rm(actual), rm(difference, { force: true })]);
    return null;
  }
  return `${name}: ${changed} pixels differ from the reference (${allowed} allowed); screenshot ${actual}, differences ${difference}`;
}
