// The checks of what a person sees on a few screens at both window sizes, the same in Chromium (through
// playwright) and in WebKitGTK (through WebDriver): the dialogs' and screens' texts in the theme's fonts and
// whole in their boxes (`perceptionFaults`), buttons and the output's toolbar note on one line, the dashboard's
// document rows lined up, and a landscape page whole in its tile. The page functions must stay self-contained,
// as they are sent to the page as their source text. The record and the image the checks run on are made here.
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import assert from 'node:assert/strict';
import { perceptionFaults, themeFontStacks, windowSizes } from './perception.mjs';

/**
 * Where the pieces of each dashboard document row stand: its id, its text, its height, the number of lines its
 * title takes, and the left edges of its revision date and revision box (the row's last two pieces).
 */
export function documentRows() {
  return Array.from(document.querySelectorAll('[data-doc-row]'), (row) => {
    const pieces = row.children;
    const left = (el) => Math.round(el.getBoundingClientRect().left * 10) / 10;
    const range = document.createRange();
    range.selectNodeContents(row.querySelector('[data-doc-open]'));
    const titleLines = new Set(Array.from(range.getClientRects(), (r) => Math.round(r.bottom))).size;
    return {
      id: row.getAttribute('data-doc-row'),
      text: row.textContent,
      height: Math.round(row.getBoundingClientRect().height * 10) / 10,
      titleLines,
      date: left(pieces[pieces.length - 2]),
      rev: left(pieces[pieces.length - 1]),
    };
  });
}

/**
 * The faults of the rows' alignment: the revision date and the revision box in one place on every row, and one
 * height for every row whose title takes at most two lines (a longer title makes its row taller). Answers a line
 * per fault.
 */
export function rowFaults(rows) {
  const faults = [];
  for (const piece of ['date', 'rev'])
    if (new Set(rows.map((r) => r[piece])).size > 1)
      faults.push(`${piece} of the rows: ${JSON.stringify(rows.map((r) => [r.id, r[piece]]))}`);
  const even = rows.filter((r) => r.titleLines <= 2);
  if (new Set(even.map((r) => r.height)).size > 1)
    faults.push(`heights of the rows: ${JSON.stringify(even.map((r) => [r.id, r.titleLines, r.height]))}`);
  return faults;
}

/**
 * What the page tile's picture shows of its page, read from a PNG screenshot of the window (a data URL) at the
 * picture's place: the page made by `landscapePage` is blue with a red band at each side, so the tile shows the
 * whole page when both red bands reach the sides of the drawn area and that area stands at the page's
 * proportions. Resolves with the colour at the middle of the drawn area's left and right edges and its width and
 * height.
 */
export async function tilePicture({ png, selector }) {
  const box = document.querySelector(selector).getBoundingClientRect();
  const image = new Image();
  image.src = png;
  await image.decode();
  const scale = image.naturalWidth / window.innerWidth;
  const width = Math.round(box.width * scale);
  const height = Math.round(box.height * scale);
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d');
  context.drawImage(image, box.left * scale, box.top * scale, width, height, 0, 0, width, height);
  const { data } = context.getImageData(0, 0, width, height);
  const at = (x, y) => {
    const i = (y * width + x) * 4;
    return [data[i], data[i + 1], data[i + 2]];
  };
  const kind = ([r, g, b]) => (r > 180 && g < 90 && b < 90 ? 'red' : b > 140 && r < 100 ? 'blue' : 'other');
  // The drawn area: the rows and columns holding the page's colours.
  let top = height;
  let bottom = -1;
  let left = width;
  let right = -1;
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++)
      if (kind(at(x, y)) !== 'other') {
        top = Math.min(top, y);
        bottom = Math.max(bottom, y);
        left = Math.min(left, x);
        right = Math.max(right, x);
      }
  if (bottom < 0) return { leftEdge: 'none', rightEdge: 'none', drawnWidth: 0, drawnHeight: 0 };
  const middle = Math.floor((top + bottom) / 2);
  return {
    leftEdge: kind(at(left + 1, middle)),
    rightEdge: kind(at(right - 1, middle)),
    drawnWidth: right - left + 1,
    drawnHeight: bottom - top + 1,
  };
}

/** The page `landscapePage` makes: width and height in pixels. */
export const landscapeSize = { width: 1600, height: 1000 };

/** Writes a landscape page (a card photographed across): blue, a red band down each side. Resolves with its data URL. */
export async function landscapePage(folder) {
  const { width, height } = landscapeSize;
  const band = width / 10;
  const path = join(folder, 'landscape-card.jpg');
  await promisify(execFile)('convert', [
    '-size',
    `${width}x${height}`,
    'xc:#2050C0',
    '-fill',
    '#E01010',
    '-draw',
    `rectangle 0,0 ${band - 1},${height - 1}`,
    '-draw',
    `rectangle ${width - band},0 ${width - 1},${height - 1}`,
    '-quality',
    '90',
    path,
  ]);
  return `data:image/jpeg;base64,${(await readFile(path)).toString('base64')}`;
}

/** The company and safety-file particulars of the record, as a user types them. */
const company = { completed: true, name: 'Karoo Thermal Surveys (Pty) Ltd', short: 'Karoo Thermal', prefix: 'KTS-SF' };
const projectFields = { projectNo: 'KTS-101', projectName: 'Substation survey', clientCompany: 'Eskarra Utilities' };
/** The values in the record's fields that a user typed: any text a user types may run on in its field. */
export const typedValues = [company.name, company.short, company.prefix, ...Object.values(projectFields)];

/** The record the checks run on: a company with its default contacts, a company document holding the landscape
 * page, and an open safety file whose rows mix revisions "01" and "—", with and without a button. */
export function fixtureRecord() {
  return {
    company,
    companyDocs: [
      {
        id: 'CD1',
        code: 'A09',
        label: 'Company Registration (CIPC)',
        pages: ['img-card'],
        issueDate: '',
        expiryDate: '',
      },
    ],
    people: [],
    register: [],
    projects: [
      {
        id: 'P1',
        createdAt: '2026-03-01',
        fields: projectFields,
        selectedDocIds: ['A04', 'A05', 'A06', 'A09', 'A10', 'A12', 'A13', 'B16', 'B20'],
      },
    ],
    activeProjectId: 'P1',
  };
}

/**
 * The checks, in the order they run (each goes on from the screen the one before left): `{ name, run }`, where
 * `run(ui)` asserts. `ui` drives the engine as for the perception road (click, type, waitText, until, run) and
 * also: `sizeTo({ width, height })` sizes the page and waits until it is laid out so; `restore(state, files)`
 * brings the record in through the restore and answers its questions; `screenshot(name)` gives the window's
 * PNG (the name says what it shows). `folder` takes the made page image.
 */
export function fitChecks(folder) {
  const stacks = themeFontStacks();
  /** The faults the check finds at each window size, each named with the size. */
  const atEachSize = async (ui, check) => {
    const faults = [];
    for (const size of windowSizes) {
      await ui.sizeTo(size);
      for (const fault of await check()) faults.push(`${size.width} × ${size.height}: ${fault}`);
    }
    return faults;
  };
  /** The texts under the selector in no theme font or not whole; buttons (and `oneLine`) kept to one line. */
  const seen = (ui, selector, oneLine) => async () => {
    const found = await ui.run(perceptionFaults, {
      stacks,
      typed: typedValues,
      selector,
      oneLine: ['button', oneLine].filter(Boolean).join(', '),
    });
    return [...found.fonts, ...found.cuts];
  };
  return [
    {
      name: 'the set-up wizard is in the theme fonts, its placeholders and default contacts whole',
      async run(ui) {
        await ui.waitText('Your company details');
        const faults = await atEachSize(ui, seen(ui, 'dialog'));
        await ui.screenshot('setup-step-1');
        await ui.type('e.g. ABC Contractors (Pty) Ltd', company.name);
        await ui.click('Next');
        await ui.waitText('Key people');
        faults.push(...(await atEachSize(ui, seen(ui, 'dialog'))));
        await ui.screenshot('setup-step-2');
        await ui.click('Back');
        assert.deepEqual(faults, []);
      },
    },
    {
      name: 'dashboard: revision date and revision box stand in one place on every document row, rows keep one height',
      async run(ui) {
        await ui.restore(fixtureRecord(), { 'img-card': await landscapePage(folder) });
        await ui.until(() => document.querySelector('[data-doc-row="B20"]') !== null, 'the document rows');
        const faults = await atEachSize(ui, async () => {
          const rows = await ui.run(documentRows);
          assert.ok(
            rows.some((r) => /REV 01/.test(r.text)) && rows.some((r) => /REV —/.test(r.text)),
            'both revisions',
          );
          const even = rows.filter((r) => r.titleLines <= 2);
          assert.ok(
            even.some((r) => /Upload|Manage/.test(r.text)) && even.some((r) => /MASTER/.test(r.text)),
            'rows to compare',
          );
          return rowFaults(rows);
        });
        await ui.screenshot('dashboard-rows');
        assert.deepEqual(faults, []);
      },
    },
    {
      name: 'the safety-file wizard is in the theme fonts and its texts are whole',
      async run(ui) {
        await ui.click('Edit details & selection');
        await ui.waitText('Next — select documents');
        const faults = await atEachSize(ui, seen(ui, 'dialog'));
        await ui.screenshot('safety-file-wizard');
        await ui.click('Cancel');
        await ui.until(() => document.querySelector('dialog') === null, 'the wizard to close');
        assert.deepEqual(faults, []);
      },
    },
    {
      name: 'company: default contacts whole, tile buttons in the theme font, a landscape page whole in its tile',
      async run(ui) {
        await ui.click('Company');
        await ui.until(() => document.querySelector('[data-card="contacts"]') !== null, 'the company screen');
        const faults = await atEachSize(ui, seen(ui, '#root'));
        const tile = '[data-page-tile] img';
        // The tile shows its page number until the preview is made, so scroll the tile itself into view
        // and wait for its picture to arrive and decode.
        await ui.run(() => document.querySelector('[data-page-tile]').scrollIntoView({ block: 'center' }));
        await ui.until(() => {
          const img = document.querySelector('[data-page-tile] img');
          return img !== null && img.complete && img.naturalWidth > 0;
        }, 'the tile picture');
        await ui.run(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
        const png = `data:image/png;base64,${(await ui.screenshot('company-tile')).toString('base64')}`;
        const picture = await ui.run(tilePicture, { png, selector: tile });
        await ui.click('Done');
        assert.deepEqual(faults, []);
        assert.equal(picture.leftEdge, 'red', `the page's left side is shown: ${JSON.stringify(picture)}`);
        assert.equal(picture.rightEdge, 'red', `the page's right side is shown: ${JSON.stringify(picture)}`);
        const aspect = landscapeSize.width / landscapeSize.height;
        assert.ok(Math.abs(picture.drawnWidth / picture.drawnHeight / aspect - 1) < 0.08, JSON.stringify(picture));
      },
    },
    {
      name: 'output: the toolbar note stays on one line and the back-to-top button is in the theme font',
      async run(ui) {
        await ui.click('Generate complete file →');
        await ui.until(
          () => document.querySelector('section.sheet') && document.querySelector('.output-shell:not([aria-busy])'),
          'the output drawn',
        );
        const faults = await atEachSize(ui, seen(ui, '.output-shell > .no-print', '[data-output-note]'));
        await ui.screenshot('output-toolbar');
        assert.deepEqual(faults, []);
      },
    },
  ];
}
