// The page's texts as a person sees them in Chromium, at the window's default and smallest size: dialogs and
// buttons in the theme's fonts, placeholders, default values and notes whole in their boxes, the dashboard's
// document rows lined up, and a landscape page whole in its tile. (The same checks run in the program's window.)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { openSession, restoreRecord } from './harness.mjs';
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
} from './fonts-and-fit.mjs';

let session;
let page;
let errors;
let folder;
before(async () => {
  folder = await mkdtemp(join(tmpdir(), 'pelverin-fit-'));
  session = await openSession();
  ({ page, errors } = await session.launch());
  page.on('dialog', (d) => void d.accept());
});
after(async () => {
  await session?.dispose();
  if (folder) await rm(folder, { recursive: true, force: true });
});

/** The faults the check finds at each window size, each named with the size. */
async function atEachSize(check) {
  const faults = [];
  for (const size of windowSizes) {
    await page.setViewportSize(size);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    for (const fault of await check()) faults.push(`${size.width} × ${size.height}: ${fault}`);
  }
  return faults;
}

/** The fonts not of the theme and the texts not whole under the selector. */
const seenFaults = async (selector, oneLine) => [
  ...(await page.evaluate(foreignFonts, { stacks: fontStacks, selector })),
  ...(await page.evaluate(cutTexts, { selector, oneLine, typed: typedValues })),
];

test('the set-up wizard is in the theme fonts, its placeholders and default contacts whole', async () => {
  await page.waitForSelector('text=Your company details');
  const faults = await atEachSize(() => seenFaults('dialog'));
  await page.fill('input[placeholder="e.g. ABC Contractors (Pty) Ltd"]', 'Karoo Thermal Surveys (Pty) Ltd');
  await page.click('button:text-is("Next")');
  await page.waitForSelector('text=Key people');
  faults.push(...(await atEachSize(() => seenFaults('dialog'))));
  await page.click('button:text-is("Back")');
  assert.deepEqual(faults, []);
});

test('dashboard: revision date and revision box stand in one place on every document row, rows keep one height', async () => {
  await restoreRecord(page, fixtureRecord(), { 'img-card': await landscapePage(folder) });
  await page.waitForSelector('[data-doc-row="B20"]');
  const faults = await atEachSize(async () => {
    const rows = await page.evaluate(documentRows);
    assert.ok(rows.some((r) => /REV 01/.test(r.text)) && rows.some((r) => /REV —/.test(r.text)), 'both revisions');
    const even = rows.filter((r) => r.titleLines <= 2);
    assert.ok(
      even.some((r) => /Upload|Manage/.test(r.text)) && even.some((r) => /MASTER/.test(r.text)),
      'rows to compare',
    );
    return rowFaults(rows);
  });
  assert.deepEqual(faults, []);
});

test('the safety-file wizard is in the theme fonts and its texts are whole', async () => {
  await page.click('button:has-text("Edit details & selection")');
  await page.waitForSelector('text=Next — select documents');
  const faults = await atEachSize(() => seenFaults('dialog'));
  await page.click('dialog button:text-is("Cancel")');
  assert.deepEqual(faults, []);
});

test('company: default contacts whole, tile buttons in the theme font, a landscape page whole in its tile', async () => {
  await page.click('button:text-is("Company")');
  await page.waitForSelector('[data-card="contacts"]');
  const faults = await atEachSize(() => seenFaults('#root'));
  const picture = page.locator('[data-page-tile] img').first();
  await picture.scrollIntoViewIfNeeded();
  await page.waitForFunction((img) => img.complete && img.naturalWidth > 0, await picture.elementHandle());
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const png = `data:image/png;base64,${(await page.screenshot()).toString('base64')}`;
  const seen = await page.evaluate(tilePicture, { png, selector: '[data-page-tile] img' });
  await page.click('button:text-is("Done")');
  assert.deepEqual(faults, []);
  assert.equal(seen.leftEdge, 'red', `the page's left side is shown: ${JSON.stringify(seen)}`);
  assert.equal(seen.rightEdge, 'red', `the page's right side is shown: ${JSON.stringify(seen)}`);
  const aspect = landscapeSize.width / landscapeSize.height;
  assert.ok(Math.abs(seen.drawnWidth / seen.drawnHeight / aspect - 1) < 0.08, JSON.stringify(seen));
});

test('output: the toolbar note stays on one line and the back-to-top button is in the theme font', async () => {
  await page.click('button:has-text("Generate complete file →")');
  await page.waitForSelector('section.sheet');
  await page.waitForSelector('.output-shell:not([aria-busy])');
  const faults = await atEachSize(() => seenFaults('.output-shell > .no-print', '[data-output-note]'));
  assert.deepEqual(faults, []);
  assert.deepEqual(errors, []);
});
