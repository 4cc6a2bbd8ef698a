// The page's texts as a person sees them in the program's window, at its default and its smallest size: dialogs
// and buttons in the theme's fonts, placeholders, default values and notes whole in their boxes, the dashboard's
// document rows lined up, and a landscape page whole in its tile. (The same checks run in Chromium.)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { openWindow, By, waitFor } from './harness.mjs';
import {
  cutTexts,
  documentRows,
  fixtureRecord,
  fontStacks,
  foreignFonts,
  landscapePage,
  landscapeSize,
  rowFaults,
  tilePicture,
  typedValues,
  windowSizes,
} from '../e2e/fonts-and-fit.mjs';

let window;
let app;
before(async () => {
  window = await openWindow();
  app = await window.launch();
});
after(() => window?.dispose());

/** Sizes the program's window and waits until the page is laid out at that size. */
async function sizeWindow({ width, height }) {
  await window.x.x('xdotool', 'windowsize', '--sync', await app.mainWindow(), String(width), String(height));
  await waitFor(
    async () => {
      const [w, h] = await app.run(() => [innerWidth, innerHeight]);
      return w === width && h === height;
    },
    { what: `the page at ${width} × ${height}` },
  );
  await app.run(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
}

/** The faults the check finds at each window size, each named with the size. */
async function atEachSize(check) {
  const faults = [];
  for (const size of windowSizes) {
    await sizeWindow(size);
    for (const fault of await check()) faults.push(`${size.width} × ${size.height}: ${fault}`);
  }
  return faults;
}

/** The fonts not of the theme and the texts not whole under the selector. */
const seenFaults = async (selector, oneLine) => [
  ...(await app.run(foreignFonts, { stacks: fontStacks, selector })),
  ...(await app.run(cutTexts, { selector, oneLine, typed: typedValues })),
];

test('the set-up wizard is in the theme fonts, its placeholders and default contacts whole', async () => {
  await app.waitText('Your company details');
  await app.screenshot('setup-step-1');
  const faults = await atEachSize(() => seenFaults('dialog'));
  await app.type('e.g. ABC Contractors (Pty) Ltd', 'Karoo Thermal Surveys (Pty) Ltd');
  await app.click('Next');
  await app.waitText('Key people');
  faults.push(...(await atEachSize(() => seenFaults('dialog'))));
  await app.screenshot('setup-step-2');
  await app.click('Back');
  assert.deepEqual(faults, []);
});

test('dashboard: revision date and revision box stand in one place on every document row, rows keep one height', async () => {
  // The rest runs on a record brought in through the set-up wizard's restore.
  const backup = join(window.files, 'record.json');
  const files = { 'img-card': await landscapePage(window.files) };
  const state = fixtureRecord();
  await writeFile(
    backup,
    JSON.stringify({ app: 'pelverin-arde', version: '6.3.3', exportedAt: new Date().toISOString(), state, files }),
  );
  await app.upload(null, [backup], { input: 'input[data-restore-input]' });
  await app.answerOk();
  await app.answerBox('Return'); // "Backup restored."
  await app.waitText('DOCUMENTS IN THIS FILE');

  const faults = await atEachSize(async () => {
    const rows = await app.run(documentRows);
    assert.ok(rows.some((r) => /REV 01/.test(r.text)) && rows.some((r) => /REV —/.test(r.text)), 'both revisions');
    const even = rows.filter((r) => r.titleLines <= 2);
    assert.ok(
      even.some((r) => /Upload|Manage/.test(r.text)) && even.some((r) => /MASTER/.test(r.text)),
      'rows to compare',
    );
    return rowFaults(rows);
  });
  await app.screenshot('dashboard-rows');
  assert.deepEqual(faults, []);
});

test('the safety-file wizard is in the theme fonts and its texts are whole', async () => {
  await app.click('Edit details & selection');
  await app.waitText('Next — select documents');
  const faults = await atEachSize(() => seenFaults('dialog'));
  await app.screenshot('safety-file-wizard');
  await app.click('Cancel');
  await app.waitText('DOCUMENTS IN THIS FILE');
  assert.deepEqual(faults, []);
});

test('company: default contacts whole, tile buttons in the theme font, a landscape page whole in its tile', async () => {
  await app.click('Company');
  await app.waitText('REGIONAL EMERGENCY CONTACTS');
  const faults = await atEachSize(() => seenFaults('#root'));
  const picture = await app.driver.findElement(By.css('[data-page-tile] img'));
  await app.driver.executeScript('arguments[0].scrollIntoView({ block: "center" })', picture);
  await app.driver.wait(() => app.run((img) => img.complete && img.naturalWidth > 0, picture), 30000);
  await app.run(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const png = `data:image/png;base64,${(await app.screenshot('company-tile')).toString('base64')}`;
  const seen = await app.run(tilePicture, { png, selector: '[data-page-tile] img' });
  await app.click('Done');
  assert.deepEqual(faults, []);
  assert.equal(seen.leftEdge, 'red', `the page's left side is shown: ${JSON.stringify(seen)}`);
  assert.equal(seen.rightEdge, 'red', `the page's right side is shown: ${JSON.stringify(seen)}`);
  const aspect = landscapeSize.width / landscapeSize.height;
  assert.ok(Math.abs(seen.drawnWidth / seen.drawnHeight / aspect - 1) < 0.08, JSON.stringify(seen));
});

test('output: the toolbar note stays on one line and the back-to-top button is in the theme font', async () => {
  await app.click('Generate complete file →');
  await app.sheets();
  const faults = await atEachSize(() => seenFaults('.output-shell > .no-print', '[data-output-note]'));
  await app.screenshot('output-toolbar');
  assert.deepEqual(faults, []);
  assert.deepEqual(window.scriptErrors(), []);
});
