// The page's texts as a person sees them in the program's window, at its default and its smallest size: dialogs
// and buttons in the theme's fonts, placeholders, default values and notes whole in their boxes, the dashboard's
// document rows lined up, and a landscape page whole in its tile. (The same checks run in Chromium.)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { openWindow, waitFor, windowUi } from './harness.mjs';
import { fitChecks } from '../e2e/fonts-and-fit.mjs';

const window = await openWindow();
let app;
let ui;
before(async () => {
  app = await window.launch();
  ui = {
    ...windowUi(app),
    async sizeTo({ width, height }) {
      await window.x.x('xdotool', 'windowsize', '--sync', await app.mainWindow(), String(width), String(height));
      await waitFor(
        async () => {
          const [w, h] = await app.run(() => [innerWidth, innerHeight]);
          return w === width && h === height;
        },
        { what: `the page at ${width} × ${height}` },
      );
      await app.run(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    },
    // Through the set-up wizard's restore, as a user brings a backup in.
    async restore(state, files) {
      const backup = join(window.files, 'record.json');
      await writeFile(
        backup,
        JSON.stringify({ app: 'pelverin-arde', version: '6.3.3', exportedAt: new Date().toISOString(), state, files }),
      );
      await app.upload(null, [backup], { input: 'input[data-restore-input]' });
      await app.answerOk();
      await app.answerBox('Return'); // "Backup restored."
      await app.waitText('DOCUMENTS IN THIS FILE');
    },
    screenshot: (name) => app.screenshot(name),
  };
});
after(() => window.dispose());

for (const check of fitChecks(window.files)) test(check.name, () => check.run(ui));

test('the page reported no script errors', () => assert.deepEqual(window.scriptErrors(), []));
