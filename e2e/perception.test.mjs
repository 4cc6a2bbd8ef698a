// What a person sees in the plain browser, on every screen and dialog of the main road, at 1440 × 900 and at
// 1024 × 700: every text in one of the theme's fonts, no text cut by its box. (The program's window checks the
// same road, with screenshots, in e2e-webkit/perception.test.mjs.) First, the checks themselves on a small page
// of known faults and of overflow that cuts nothing.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchChromium, openSession, pageUi } from './harness.mjs';
import { walkRoad } from './perception-road.mjs';
import { fixedClock, perceptionFaults, settled, themeFontStacks, today, windowSizes, zone } from './perception.mjs';
import { makeScan } from '../e2e-webkit/steps.mjs';
import { removeFolder } from '../src/tests/e2e/session.mjs';

const sizes = windowSizes;
test('the checks find the faults of a small page and nothing in the overflow that hides no text', async () => {
  const profile = await mkdtemp(join(tmpdir(), 'pelverin-perception-'));
  const context = await launchChromium(profile, { viewport: { width: 800, height: 600 } });
  try {
    const page = await context.newPage();
    const [sans] = themeFontStacks();
    await page.setContent(`<body style="font-family: ${sans}; font-size: 14px">
      <div style="width: 60px; overflow: hidden; white-space: nowrap">Cut at the side</div>
      <div style="width: 80px; overflow: hidden; white-space: nowrap; text-overflow: ellipsis">Shortened with an ellipsis</div>
      <div><input style="width: 80px; font: inherit" value="A value too long for its input"></div>
      <div><input style="width: 300px; font: inherit" placeholder="A placeholder that fits"></div>
      <div><select style="width: 70px; font: inherit"><option>A chosen option too long</option></select></div>
      <div><textarea rows="1" style="width: 90px; font: inherit; resize: none">A value taller than its text area</textarea></div>
      <div><textarea rows="3" style="width: 300px; font: inherit; resize: none">A value that fits its text area</textarea></div>
      <p style="font-family: Georgia, serif">Set in a serif</p>
      <div><button style="width: 90px; font: inherit">Button label broken</button></div>
      <div><button style="width: 40px; font: inherit; white-space: nowrap">Spills out of its button</button></div>
      <div style="width: 240px"><span>A label that fits</span></div>
      <div style="position: absolute; width: 1px; height: 1px; overflow: hidden; clip: rect(0 0 0 0)">Only for screen readers, a long text</div>
      <div style="height: 0; overflow: hidden">A folded panel</div>
      <div style="height: 40px; overflow: auto"><div style="height: 200px">A scrolled list<br>of rows</div></div>
      <div style="overflow: hidden; height: 20px"><div style="position: absolute; top: 400px">A menu laid out on its own</div></div>
      <div style="width: 200px"><p>A paragraph of running text wraps over lines as running text does at its width</p></div>
      <div data-part><span data-one-line style="display: inline-block; width: 200px">The toolbar note of the output kept to one line here</span></div>
    </body>`);
    const stacks = themeFontStacks();
    const { fonts, cuts } = await page.evaluate(perceptionFaults, { stacks, oneLine: '[data-one-line]' });
    const named = (lines) => lines.map((line) => line.match(/"([^"]+)"/)[1]);
    assert.deepEqual(named(fonts), ['Georgia, serif'], fonts.join('\n'));
    assert.deepEqual(
      named(cuts).sort(),
      [
        'A chosen option too long',
        'A value taller than its text area',
        'A value too long for its input',
        'Button label broken',
        'Cut at the side',
        'Shortened with an ellipsis',
        'Spills out of its button',
        'The toolbar note of the output kept to one line here',
      ],
      cuts.join('\n'),
    );
    assert.match(
      cuts.find((c) => c.includes('The toolbar note')),
      /wraps onto [2-9] lines/,
    );
    // Confined to a part of the page, the checks see only that part.
    const part = await page.evaluate(perceptionFaults, { stacks, selector: '[data-part]', oneLine: '[data-one-line]' });
    assert.deepEqual(
      [named(part.fonts), named(part.cuts)],
      [[], ['The toolbar note of the output kept to one line here']],
    );
    assert.match(
      cuts.find((c) => c.includes('Shortened')),
      /shortened with an ellipsis/,
    );
    assert.match(
      cuts.find((c) => c.includes('Button label')),
      /breaks with "broken" alone on its last line/,
    );
  } finally {
    await context.close();
    await removeFolder(profile);
  }
});

const found = new Map();
let folder;
before(async () => {
  folder = await mkdtemp(join(tmpdir(), 'pelverin-perception-'));
  const pages = [
    await makeScan(folder, 'portrait.jpg', { width: 1240, height: 1754, frame: true }),
    await makeScan(folder, 'landscape.jpg', { width: 1754, height: 1240, colour: 'wheat', frame: true }),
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
        async (stop, typed) => {
          await page.evaluate(settled);
          const { fonts, cuts } = await page.evaluate(perceptionFaults, { stacks, typed });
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
