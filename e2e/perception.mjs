// What a person sees on a screen, checked in the page as it is laid out: every text is set in one of the theme's
// font stacks, and no text is cut by its box (a text clipped or shortened by a box that hides its overflow, a
// button's label running out of the button, an input's value or placeholder or a select's option wider than its
// box, a short phrase broken over two lines or a short label squeezed over three, a text that must keep to one
// line on two).
// perceptionFaults() runs in the page (Chromium through playwright, WebKitGTK through WebDriver) and answers with
// the faults it finds, none when all is well. It must stay self-contained: it is sent to the page as its source.
import { readFileSync } from 'node:fs';

/** The theme's font stacks (sans and mono), read from the one place that sets them. */
export function themeFontStacks() {
  const source = readFileSync(new URL('../page/shell/kit/theme.ts', import.meta.url), 'utf8');
  const stacks = [...source.matchAll(/^\s*(sans|mono):\s*(['"])(.*)\2,\s*$/gm)].map((m) => m[3]);
  if (stacks.length !== 2) throw new Error(`the theme's font stacks were not found (${stacks.length} read)`);
  return stacks;
}

/** The window sizes every screen must be whole at: the default and the smallest. */
export const windowSizes = [
  { width: 1440, height: 900 },
  { width: 1024, height: 700 },
];

/**
 * The faults of the screen now shown (of the elements the selector finds, the whole body by default): `fonts`, texts set in no theme stack (`stacks` are the theme's font stacks),
 * and `cuts`, texts cut or broken by their box. A value the user typed (`typed`) may run on in its field, which
 * scrolls to it as any field does; the program's own texts (labels, placeholders, button texts and the values it
 * fills in) must be whole. The texts of the elements `oneLine` names (a selector) must keep to one line. Each
 * fault is one line naming the element by its text and saying what is wrong, with the measures.
 */
export function perceptionFaults({ stacks, typed = [], selector = 'body', oneLine = '' }) {
  const fonts = [];
  const cuts = [];
  const slack = 0.5;
  const family = (value) =>
    value
      .split(',')
      .map((name) => name.trim().replace(/^["']|["']$/g, ''))
      .join(', ');
  const allowed = new Set(stacks.map(family));
  const shown = (el) =>
    el.checkVisibility({ checkOpacity: true, checkVisibilityCSS: true, contentVisibilityAuto: true });
  const quote = (text) => {
    const t = text.replace(/\s+/g, ' ').trim();
    return `"${t.length > 60 ? `${t.slice(0, 57)}…` : t}"`;
  };
  const px = (n) => `${n.toFixed(1)} px`;
  const textRects = (node) => {
    const range = document.createRange();
    range.selectNodeContents(node);
    return Array.from(range.getClientRects()).filter((r) => r.width > 0 && r.height > 0);
  };
  const clips = (value) => value === 'hidden' || value === 'clip';
  // A box hidden on purpose (visually hidden text for screen readers) shows no text.
  const hiddenOnPurpose = (el) => {
    for (let box = el; box && box !== document.body; box = box.parentElement) {
      const style = getComputedStyle(box);
      if (!clips(style.overflowX) && !clips(style.overflowY)) continue;
      if (box.clientWidth <= 1 || box.clientHeight <= 1 || (style.clip !== 'auto' && style.clip !== '')) return true;
    }
    return false;
  };

  // Every shown text: its text node, and each input, text area and select (whose text has no node of its own).
  const roots = [...document.querySelectorAll(selector)];
  const under = (query) => [...new Set(roots.flatMap((root) => [...root.querySelectorAll(query)]))];
  const texts = [];
  for (const root of roots) {
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const el = node.parentElement;
      if (!el || node.textContent.trim() === '' || el.closest('script, style, noscript, option')) continue;
      if (!shown(el) || textRects(node).length === 0 || hiddenOnPurpose(el)) continue;
      texts.push({ node, el, text: node.textContent });
    }
  }
  const fields = under('input, textarea, select').filter(
    (el) => el.type !== 'hidden' && el.type !== 'checkbox' && el.type !== 'radio' && el.type !== 'file' && shown(el),
  );

  // Fonts: grouped by the family found, with a few of the texts that show it.
  const strayFonts = new Map();
  const noteFont = (el, text) => {
    const found = family(getComputedStyle(el).fontFamily);
    if (allowed.has(found)) return;
    if (!strayFonts.has(found)) strayFonts.set(found, []);
    strayFonts.get(found).push(`${quote(text)} <${el.localName}>`);
  };
  for (const { el, text } of texts) noteFont(el, text);
  for (const el of fields) {
    const text = el.localName === 'select' ? (el.selectedOptions[0]?.text ?? '') : el.value || el.placeholder;
    if (text.trim() !== '') noteFont(el, text);
  }
  for (const [found, where] of strayFonts)
    fonts.push(
      `font "${found}" (no theme stack) on ${where.length} text(s): ${where.slice(0, 6).join(', ')}${where.length > 6 ? ', …' : ''}`,
    );

  // Texts cut by their box: a text line reaching past the inside edge of a box around it that hides its overflow,
  // or past the edge of the button it is the label of. A line wholly outside (a panel folded away) is hidden, not
  // cut. The walk out stops at a box laid out on its own (absolute, fixed, a dialog in the top layer), which the
  // boxes around it do not clip.
  const cutBy = (r, box, { x, y }) => {
    // A button that shows its overflow: its label running out of its border.
    const spills = box.localName === 'button' && !x && !y;
    const outer = box.getBoundingClientRect();
    const left = spills ? outer.left : outer.left + box.clientLeft;
    const top = spills ? outer.top : outer.top + box.clientTop;
    const right = spills ? outer.right : left + box.clientWidth;
    const bottom = spills ? outer.bottom : top + box.clientHeight;
    if (!(r.right > left && r.left < right && r.bottom > top && r.top < bottom)) return null;
    // A line's glyph box stands above and below a tight line height a little; a quarter of the font size more
    // is a cut line.
    const vertical = parseFloat(getComputedStyle(box).fontSize) * 0.25 + slack;
    const overX = Math.max(left - r.left, r.right - right);
    const overY = Math.max(top - r.top, r.bottom - bottom);
    if ((x || spills) && overX > slack && getComputedStyle(box).textOverflow === 'ellipsis')
      return `is shortened with an ellipsis: ${px(r.width)} of text in a ${px(right - left)} box`;
    if ((x || spills) && overX > slack)
      return `is cut at the side of its box: ${px(r.width)} of text, ${px(overX)} past the edge of a ${px(right - left)} box`;
    if ((y || spills) && overY > vertical)
      return `is cut at the top or bottom of its box by ${px(overY)} (box ${px(bottom - top)} high)`;
    return null;
  };
  for (const { node, el, text } of texts) {
    const rects = textRects(node);
    let fault = null;
    for (let box = el; box && box !== document.body && !fault; box = box.parentElement) {
      const style = getComputedStyle(box);
      const x = clips(style.overflowX);
      const y = clips(style.overflowY);
      if (x || y || box.localName === 'button') for (const r of rects) if ((fault = cutBy(r, box, { x, y }))) break;
      if (/^(absolute|fixed)$/.test(style.position) || (box.localName === 'dialog' && box.open)) break;
    }
    if (fault) cuts.push(`text ${quote(text)} <${el.localName}> ${fault}`);
  }
  // Inputs: the value (or the placeholder while empty) against the input's content box, measured in its font.
  const canvas = document.createElement('canvas').getContext('2d');
  const measure = (text, style) => {
    canvas.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    const spacing = parseFloat(style.letterSpacing) || 0;
    const shownText =
      style.textTransform === 'uppercase'
        ? text.toUpperCase()
        : style.textTransform === 'lowercase'
          ? text.toLowerCase()
          : text;
    return canvas.measureText(shownText).width + spacing * shownText.length;
  };
  // A select's chosen option likewise, less the room its drop-down arrow takes (drawn by the engine, 20 px at the
  // least).
  const singleLine = new Set(['text', 'email', 'url', 'tel', 'search', 'number', 'password']);
  const arrow = 20;
  for (const el of fields) {
    const select = el.localName === 'select';
    if (!select && (el.localName !== 'input' || !singleLine.has(el.type))) continue;
    const style = getComputedStyle(el);
    const text = select ? (el.selectedOptions[0]?.text ?? '') : el.value || el.placeholder;
    if (text.trim() === '' || (!select && el.value !== '' && typed.includes(el.value))) continue;
    const room = el.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - (select ? arrow : 0);
    const needs = measure(text, style);
    const what = select ? 'chosen option' : el.value ? 'value' : 'placeholder';
    if (needs > room + slack)
      cuts.push(
        `${what} ${quote(text)} of ${select ? 'a select' : 'an input'} is cut: needs ${px(needs)}, has ${px(room)}`,
      );
  }
  // Text areas wrap their value: it is cut when its lines need more height (or a word more width) than the box
  // shows, which then scrolls.
  for (const el of fields) {
    if (el.localName !== 'textarea' || el.value.trim() === '' || typed.includes(el.value)) continue;
    const overY = el.scrollHeight - el.clientHeight;
    const overX = el.scrollWidth - el.clientWidth;
    if (overY > 1 || overX > 1)
      cuts.push(
        `value ${quote(el.value)} of a text area is cut: needs ${px(el.scrollWidth)} × ${px(el.scrollHeight)}, has ${px(el.clientWidth)} × ${px(el.clientHeight)}`,
      );
  }

  // Short labels outside document text, broken over lines: a phrase of two or three words with its last word
  // alone on a line (it reads as one), or a label of up to eight words squeezed over three lines or more. A longer
  // title, a paragraph or a document's text may wrap as text does.
  const labels = new Set(
    texts
      .map((t) => t.el)
      .filter((el) => !el.closest('.sheet, .doc-content, [contenteditable="true"]'))
      .filter((el) => [...el.childNodes].every((child) => child.nodeType === Node.TEXT_NODE)),
  );
  for (const el of labels) {
    const words = el.textContent.trim().split(/\s+/);
    if (words.length < 2 || words.length > 12) continue;
    const rects = [...el.childNodes].flatMap(textRects);
    const lineTops = [...new Set(rects.map((r) => Math.round(r.top)))].sort((a, b) => a - b);
    if (lineTops.length < 2) continue;
    const last = words[words.length - 1];
    const lastWidth = rects
      .filter((r) => Math.round(r.top) === lineTops[lineTops.length - 1])
      .reduce((sum, r) => sum + r.width, 0);
    if (words.length <= 3 && lastWidth <= measure(last, getComputedStyle(el)) + 1)
      cuts.push(`label ${quote(el.textContent)} <${el.localName}> breaks with "${last}" alone on its last line`);
    else if (lineTops.length >= 3 && words.length <= 8)
      cuts.push(
        `label ${quote(el.textContent)} <${el.localName}> is squeezed over ${lineTops.length} lines in a ${px(el.clientWidth || el.getBoundingClientRect().width)} box`,
      );
  }
  // Texts that must keep to one line.
  for (const el of oneLine ? under(oneLine) : []) {
    if (el.textContent.trim() === '' || !shown(el)) continue;
    const lines = new Set(textRects(el).map((r) => Math.round(r.bottom))).size;
    if (lines > 1) cuts.push(`text ${quote(el.textContent)} <${el.localName}> wraps onto ${lines} lines`);
  }
  return { fonts, cuts };
}

/**
 * Makes the screen still for a screenshot: no text caret, no animations or transitions, no smooth scrolling, and
 * no overlay scroll bars (which show for a moment after each scroll and take no room).
 * Runs in the page; kept in place across the page's changes (a style element in the head).
 */
export function stillScreen() {
  if (document.getElementById('still-screen')) return;
  const style = document.createElement('style');
  style.id = 'still-screen';
  style.textContent = `*, *::before, *::after {
    caret-color: transparent !important;
    animation: none !important;
    transition: none !important;
    scroll-behavior: auto !important;
    scrollbar-width: none !important;
  }
  ::-webkit-scrollbar { width: 0 !important; height: 0 !important; }`;
  document.head.append(style);
}

/**
 * Resolves once the screen has settled: fonts loaded, every image in view decoded, the output drawn (not busy),
 * and two frames drawn after that. Runs in the page.
 */
export async function settled() {
  await document.fonts.ready;
  const inView = [...document.images].filter((img) => {
    const r = img.getBoundingClientRect();
    return r.bottom > 0 && r.top < innerHeight && r.width > 0;
  });
  await Promise.all(inView.map((img) => (img.complete ? null : img.decode().catch(() => null))));
  const busy = () => document.querySelector('[aria-busy="true"], .output-shell[aria-busy]');
  for (let i = 0; i < 600 && busy(); i++) await new Promise((r) => setTimeout(r, 50));
  if (busy()) throw new Error('the screen stayed busy for 30 s');
  await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
}

/** The day the screens are shown on: 09:00 on Monday 2 March 2026 in `zone`. */
export const today = Date.UTC(2026, 2, 2, 7, 0);
export const zone = 'Africa/Johannesburg';

/**
 * Sets the page's clock to start at the given time (ms since 1970) and run on from there, so that a screen that
 * shows today's date shows the same day on every run. Runs in the page before its own scripts.
 */
export function fixedClock(start) {
  const RealDate = Date;
  const offset = start - RealDate.now();
  class FixedDate extends RealDate {
    constructor(...args) {
      if (args.length === 0) super(RealDate.now() + offset);
      else super(...args);
    }
    static now() {
      return RealDate.now() + offset;
    }
  }
  globalThis.Date = FixedDate;
}
