// The output screen and its sheets fit in Chromium, on screen at the window's smallest width and in print:
// title-block texts inside their cells on one line, signatures inside their cells at their own proportions,
// toolbar buttons on one line. (The same check runs in WebKitGTK in the window tests.)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { buildHarness, openHarness } from './output-harness/harness.mjs';
import { fitFaults } from './sheet-fit.mjs';

let harness;
before(async () => {
  await buildHarness();
  harness = await openHarness();
});
after(() => harness?.close());

test('at 1024 px and in print nothing runs out of its cell and no control text or button wraps', async () => {
  const { page, errors } = await harness.open('fixture=print');
  assert.deepEqual(errors, []);
  await page.setViewportSize({ width: 1024, height: 700 });
  assert.deepEqual(await page.evaluate(fitFaults), [], 'on screen');
  await page.emulateMedia({ media: 'print' });
  assert.deepEqual(await page.evaluate(fitFaults), [], 'in print');
  await page.close();
});
