// The screenshot comparison itself, on small made images: a shade of noise over every pixel passes, while a
// label moved by one pixel, a changed colour or a changed size fails and leaves the screenshot and a
// difference image behind.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, readFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { compareWithReference } from './screenshots.mjs';
import { removeFolder } from '../src/tests/e2e/session.mjs';

const folder = await mkdtemp(join(tmpdir(), 'pelverin-screenshots-'));
after(() => removeFolder(folder));

/** A 400 × 240 screen with a label and a coloured button, drawn by ImageMagick as the options say. */
async function screen(name, { x = 20, colour = '#1F3057', size = '400x240', noise = false } = {}) {
  const path = join(folder, `${name}.png`);
  await promisify(execFile)('convert', [
    '-size',
    size,
    'xc:#EDF0F3',
    '-fill',
    '#1B2530',
    '-pointsize',
    '18',
    '-draw',
    `text ${x},40 'Registered company name'`,
    '-fill',
    colour,
    '-draw',
    'rectangle 20,120 180,160',
    ...(noise ? ['-evaluate', 'add', '2%'] : []),
    path,
  ]);
  return readFile(path);
}

test('a shade of noise passes; a moved label, a changed colour or size fails with the images kept', async () => {
  const reference = join(folder, 'reference.png');
  await screen('reference');
  const failed = join(folder, 'failed');
  assert.equal(await compareWithReference(reference, await screen('same', { noise: true }), failed, 'same'), null);
  assert.equal(existsSync(join(failed, 'same.png')), false, 'nothing is kept of a match');

  const cases = [
    ['moved', { x: 21 }, /pixels differ from the reference/],
    ['recoloured', { colour: '#3A4B73' }, /pixels differ from the reference/],
    ['resized', { size: '400x241' }, /the screen is 400 × 241, its reference 400 × 240/],
  ];
  for (const [name, options, message] of cases) {
    const found = await compareWithReference(reference, await screen(name, options), failed, name);
    assert.match(found ?? '', message, name);
    assert.ok(existsSync(join(failed, `${name}.png`)), `${name}: the screenshot is kept`);
  }
  assert.ok(existsSync(join(failed, 'moved-difference.png')), 'the difference image is kept');
});
