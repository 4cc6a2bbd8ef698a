// What a person sees in the plain browser, on every screen and dialog of the main road, at 1440 × 900 and at
// 1024 × 700: every text in one of the theme's fonts, no text cut by its box. (The program's window checks the
// same road, with screenshots, in e2e-webkit/perception.test.mjs.)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { openSession } from './harness.mjs';
import { walkRoad } from './perception-road.mjs';
import { fixedClock, perceptionFaults, settled, themeFontStacks, today, zone } from './perception.mjs';
import { makeScan } from '../e2e-webkit/steps.mjs';
import { removeFolder, waitFor } from '../src/tests/e2e/session.mjs';

const sizes = [
  { width: 1440, height: 900 },
  { width: 1024, height: 700 },
];
const timeout = 60000;

const escaped = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

/** The road's moves in the page, the way the window's harness makes them: by the texts a user reads. */
function pageUi(page) {
  const firstShown = async (locator) => {
    for (const candidate of await locator.all()) if (await candidate.isVisible()) return candidate;
    return null;
  };
  const clickable = page.locator('button, a, [role=button], [role=menuitem], summary');
  const find = (text) =>
    waitFor(
      async () =>
        (await firstShown(clickable.filter({ hasText: new RegExp(`^\\s*${escaped(text)}\\s*$`) }))) ??
        (await firstShown(clickable.filter({ hasText: new RegExp(escaped(text)) }))) ??
        (await firstShown(page.getByText(text))),
      { timeout, what: `something shown to click for "${text}"` },
    );
  const field = (name) =>
    waitFor(
      async () =>
        (await firstShown(page.getByPlaceholder(name, { exact: true }))) ??
        (await firstShown(page.getByPlaceholder(name))) ??
        (await firstShown(page.getByLabel(name))),
      { timeout, what: `a field "${name}"` },
    );
  return {
    click: async (text) => (await find(text)).click(),
    type: async (name, text) => (await field(name)).fill(text),
    upload: async (button, paths) =>
      (await find(button)).locator('xpath=preceding-sibling::input[@type="file"][1]').setInputFiles(paths),
    waitText: (text) =>
      page.waitForFunction((wanted) => document.body.innerText.includes(wanted), text, { timeout }),
    until: (condition) => page.waitForFunction(condition, null, { timeout }),
    run: (script) => page.evaluate(script),
  };
}

const found = new Map();
let folder;
before(async () => {
  folder = await mkdtemp(join(tmpdir(), 'pelverin-perception-'));
  const pages = [
    await makeScan(folder, 'portrait.jpg', { width: 1240, height: 1754 }),
    await makeScan(folder, 'landscape.jpg', { width: 1754, height: 1240, colour: 'wheat' }),
  ];
  const stacks = themeFontStacks();
  for (const viewport of sizes) {
    const size = `${viewport.width}x${viewport.height}`;
    const faults = { fonts: [], cuts: [] };
    const session = await openSession();
    try {
      const { page, errors } = await session.launch({
        viewport,
        initScript: `(${fixedClock})(${today});`,
        timezoneId: zone,
      });
      await walkRoad(
        pageUi(page),
        async (stop) => {
          await page.evaluate(settled);
          const { fonts, cuts } = await page.evaluate(perceptionFaults, stacks);
          faults.fonts.push(...fonts.map((f) => `[${size}] ${stop}: ${f}`));
          faults.cuts.push(...cuts.map((f) => `[${size}] ${stop}: ${f}`));
        },
        { pages },
      );
      assert.deepEqual(errors, [], 'page errors');
    } finally {
      await session.dispose();
    }
    found.set(viewport, faults);
  }
});
after(() => folder && removeFolder(folder));

const listed = (faults) => `${faults.length} fault(s):\n${faults.join('\n')}`;

for (const size of sizes) {
  const at = `at ${size.width} × ${size.height}`;
  test(`${at}: every text is set in one of the theme's font stacks`, () => {
    if (found.get(size).fonts.length) assert.fail(listed(found.get(size).fonts));
  });
  test(`${at}: no label, button text, placeholder or value is cut or broken by its box`, () => {
    if (found.get(size).cuts.length) assert.fail(listed(found.get(size).cuts));
  });
}
