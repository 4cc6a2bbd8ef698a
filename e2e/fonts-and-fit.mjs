// What a person sees of the page's texts, measured in the page as it is laid out: which font each text is set
// in, whether a field's text or placeholder and a button's text are whole in their box, where the pieces of the
// dashboard's document rows stand, and how much of its page a page tile shows. The page functions run in
// Chromium (through playwright) and in WebKitGTK (through WebDriver): each must stay self-contained, as it is
// sent to the page as its source text. The record and the image the checks run on are made here too.
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';

/** The theme's two font stacks, as the page writes them. */
export const fontStacks = [
  "'Segoe UI', system-ui, -apple-system, sans-serif",
  'ui-monospace, SFMono-Regular, Menlo, Consolas, monospace',
];

/** The window sizes every screen must be whole at: the default and the smallest. */
export const windowSizes = [
  { width: 1440, height: 900 },
  { width: 1024, height: 700 },
];

/**
 * The visible texts under the elements the selector finds (the whole body by default) that are not set in one
 * of the stacks: every element with a text of its own, every button, every field with a value or placeholder.
 * Answers "text — font" lines, empty when all is in the theme's fonts.
 */
export function foreignFonts({ stacks, selector = 'body' }) {
  const plain = (family) =>
    family
      .replace(/["']/g, '')
      .replace(/\s*,\s*/g, ',')
      .trim();
  const allowed = new Set(stacks.map(plain));
  const faults = [];
  for (const root of document.querySelectorAll(selector))
    for (const el of [root, ...root.querySelectorAll('*')]) {
      if (el.closest('svg')) continue;
      const box = el.getBoundingClientRect();
      if (box.width === 0 || box.height === 0 || getComputedStyle(el).visibility === 'hidden') continue;
      const field = el.matches('input:not([type="checkbox"]):not([type="radio"]):not([type="file"]), textarea');
      const own = Array.from(el.childNodes).some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim());
      if (!field && !own && el.tagName !== 'BUTTON') continue;
      const family = getComputedStyle(el).fontFamily;
      if (allowed.has(plain(family))) continue;
      const text = (field ? el.value || el.placeholder : el.textContent).trim().slice(0, 40);
      faults.push(`${el.tagName.toLowerCase()} "${text}" — ${family}`);
    }
  return faults;
}

/**
 * The visible texts under the selector that are not whole in their box: a field's value (its placeholder while
 * empty) wider than the field's text area, a button's text on more than one line or running out of it.
 * `oneLine` names further elements whose text must stay on one line. A value the user typed may run on in its
 * field, which scrolls, as fields do: those listed in `typed` are not measured. Answers a line per fault.
 */
export function cutTexts({ selector = 'body', oneLine = '', typed = [] }) {
  const slack = 0.5;
  const faults = [];
  const canvas = document.createElement('canvas').getContext('2d');
  const visible = (el) => {
    const box = el.getBoundingClientRect();
    return box.width > 0 && box.height > 0 && getComputedStyle(el).visibility !== 'hidden';
  };
  const textWidth = (el, text) => {
    const s = getComputedStyle(el);
    canvas.font = `${s.fontStyle} ${s.fontWeight} ${s.fontSize} ${s.fontFamily}`;
    const spacing = parseFloat(s.letterSpacing) || 0;
    return canvas.measureText(text).width + spacing * text.length;
  };
  const lines = (el) => {
    const range = document.createRange();
    range.selectNodeContents(el);
    const rects = Array.from(range.getClientRects()).filter((r) => r.width > 0);
    return { count: new Set(rects.map((r) => Math.round(r.bottom))).size, rects };
  };
  for (const root of document.querySelectorAll(selector)) {
    const fields = root.querySelectorAll('input:not([type="checkbox"]):not([type="radio"]):not([type="file"])');
    for (const el of fields) {
      if (!visible(el)) continue;
      const text = el.value || el.placeholder;
      if (!text || (el.value && typed.includes(el.value))) continue;
      const s = getComputedStyle(el);
      const room = el.clientWidth - parseFloat(s.paddingLeft) - parseFloat(s.paddingRight);
      const needed = textWidth(el, text);
      if (needed > room + slack)
        faults.push(
          `the field's ${el.value ? 'value' : 'placeholder'} "${text}" needs ${needed.toFixed(1)} px, has ${room.toFixed(1)} px`,
        );
    }
    const whole = [...root.querySelectorAll('button'), ...(oneLine ? root.querySelectorAll(oneLine) : [])];
    for (const el of whole) {
      const text = el.textContent.trim();
      if (!text || !visible(el)) continue;
      const { count, rects } = lines(el);
      if (count > 1) faults.push(`"${text.slice(0, 60)}" wraps onto ${count} lines`);
      const box = el.getBoundingClientRect();
      if (rects.some((r) => r.left < box.left - slack || r.right > box.right + slack))
        faults.push(`"${text.slice(0, 60)}" runs out of its box`);
      if (el.scrollWidth > el.clientWidth + 1 && getComputedStyle(el).overflowX !== 'visible')
        faults.push(`"${text.slice(0, 60)}" is cut off at its box's edge`);
    }
  }
  return faults;
}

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
