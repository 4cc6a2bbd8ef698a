// The page's texts as a person sees them in Chromium, at the window's default and smallest size: dialogs and
// buttons in the theme's fonts, placeholders, default values and notes whole in their boxes, the dashboard's
// document rows lined up, and a landscape page whole in its tile. (The same checks run in the program's window.)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { openSession, pageUi, restoreRecord } from './harness.mjs';
import { fitChecks } from './fonts-and-fit.mjs';

const folder = await mkdtemp(join(tmpdir(), 'pelverin-fit-'));
let session;
let page;
let errors;
let ui;
before(async () => {
  session = await openSession();
  ({ page, errors } = await session.launch());
  page.on('dialog', (d) => void d.accept());
  ui = {
    ...pageUi(page),
    async sizeTo(size) {
      await page.setViewportSize(size);
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    },
    restore: (state, files) => restoreRecord(page, state, files),
    screenshot: () => page.screenshot(),
  };
});
after(async () => {
  await session?.dispose();
  await rm(folder, { recursive: true, force: true });
});

for (const check of fitChecks(folder)) test(check.name, () => check.run(ui));

test('the page reported no script errors', () => assert.deepEqual(errors, []));
