// Screenshots compared with the reference images kept in e2e-webkit/screenshots/<size>/<name>.png. Two images
// match when few pixels differ by more than a small colour distance: the engine's painting of a dashed border or
// an anti-aliased tick may vary by a shade from run to run, while a changed font, a moved box or a changed colour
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

/** How far a pixel's colour may move (of the colour cube's diagonal) before it counts as changed. */
const colourDistance = '15%';
/** How many changed pixels an image may hold, as a share of all its pixels (0.05 %: 650 of 1440 × 900). */
const changedShare = 0.0005;

const run = promisify(execFile);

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
  const failed = join(failedFolder, size);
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
  // compare exits 1 when the images differ and prints the number of changed pixels on standard error.
  const counted = await run('compare', ['-metric', 'AE', '-fuzz', colourDistance, reference, actual, difference]).then(
    ({ stderr }) => stderr,
    (err) => {
      if (err.code !== 1) throw err;
      return err.stderr;
    },
  );
  const changed = Number.parseFloat(counted);
  const allowed = Math.round(got.width * got.height * changedShare);
  if (changed <= allowed) {
    await Promise.all([rm(actual), rm(difference, { force: true })]);
    return null;
  }
  return `${name}: ${changed} pixels differ from the reference (${allowed} allowed); screenshot ${actual}, differences ${difference}`;
}
