// What a person sees in the program's window, on every screen and dialog of the main road, at the window's
// default size and at its smallest: each screen as its reference image shows it, every text in one of the
// theme's fonts, no text cut by its box. The road is walked once per size, both at once.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { walkInWindow } from './perception.mjs';
import { windowSizes } from '../e2e/perception.mjs';

const sizes = windowSizes;
const found = new Map();
before(async () => {
  const walks = await Promise.all(sizes.map(walkInWindow));
  sizes.forEach((size, i) => found.set(size, walks[i]));
});

const listed = (faults) => `${faults.length} fault(s):\n${faults.join('\n')}`;

for (const size of sizes) {
  const at = `at ${size.width} × ${size.height}`;
  test(`${at}: every screen matches its reference image`, () => {
    if (found.get(size).screenshots.length) assert.fail(listed(found.get(size).screenshots));
  });
  test(`${at}: every text is set in one of the theme's font stacks`, () => {
    if (found.get(size).fonts.length) assert.fail(listed(found.get(size).fonts));
  });
  test(`${at}: no label, button text, placeholder or value is cut or broken by its box`, () => {
    if (found.get(size).cuts.length) assert.fail(listed(found.get(size).cuts));
  });
}
