// Using the window by keyboard alone, and checking a screen with axe-core: the helpers of the tests that walk
// the program without the mouse. Keys go to whatever has the focus, as a user's keyboard sends them.
import { readFile } from 'node:fs/promises';
import { Key } from './harness.mjs';

/** Presses the keys (or types the text) into whatever has the focus. */
export async function press(app, ...keys) {
  await app.driver.actions({ async: true }).sendKeys(...keys).perform();
}

/** Shift+Tab: one control back. */
export async function pressBack(app) {
  await app.driver.actions({ async: true }).keyDown(Key.SHIFT).sendKeys(Key.TAB).keyUp(Key.SHIFT).perform();
}

/**
 * The name a user hears for the focused control: its aria-label, else its placeholder, else its text; the
 * empty text when nothing has the focus.
 */
export function focusedName(app) {
  return app.run(() => {
    const at = document.activeElement;
    if (!at || at === document.body) return '';
    return (at.getAttribute('aria-label') || at.getAttribute('placeholder') || at.textContent || '').replace(/\s+/g, ' ').trim();
  });
}

const named = (name, wanted) => (wanted instanceof RegExp ? wanted.test(name) : name === wanted);

/**
 * Presses Tab (Shift+Tab with `back`) until the focused control has the name (a text it equals, or a regular
 * expression). Fails with the names passed on the way when it never comes.
 */
export async function tabTo(app, wanted, { back = false, limit = 150 } = {}) {
  const seen = [];
  for (let k = 0; k <= limit; k++) {
    const name = await focusedName(app);
    if (named(name, wanted)) return;
    seen.push(name);
    if (back) await pressBack(app);
    else await press(app, Key.TAB);
  }
  throw new Error(`Tab never reached "${wanted}"; it passed:\n${seen.slice(-60).join('\n')}`);
}

/** Waits until the focused control has the name. */
export async function waitFocus(app, wanted, timeout = 10000) {
  let name = '';
  try {
    await app.driver.wait(async () => named((name = await focusedName(app)), wanted), timeout);
  } catch {
    throw new Error(`the focus never came to "${wanted}"; it is on "${name}"`);
  }
}

const axeSource = readFile(new URL('../node_modules/axe-core/axe.min.js', import.meta.url), 'utf8');

/**
 * Colour pairs (text on background) that axe finds below the contrast ratio and that are the colours the
 * program is specified to draw with: the theme's amber on its pale amber, on white and on the window's grey
 * (warnings, notes and the client-supplied badge), and white on the HIGH risk band's orange. Everything else must pass.
 */
export const setColourPairs = [
  ['#a9741b', '#f6eedd'],
  ['#a9741b', '#ffffff'],
  ['#a9741b', '#edf0f3'],
  ['#ffffff', '#e07b39'],
];

/** Every axe count printed so far, by screen: the figures of the run. */
export const axeCounts = [];

/**
 * Runs axe-core (WCAG 2.0 and 2.1, levels A and AA) on the page as it is now; prints the count of violations
 * of every impact for the screen and returns the critical and serious findings that are faults: all of them
 * except colour contrast of the set colour pairs, and colour contrast inside the printed sheets (whose colours
 * are the print style's).
 */
export async function axeFaults(app, screen) {
  if ((await app.run(() => typeof window.axe)) !== 'object') await app.driver.executeScript(await axeSource);
  const result = await app.run(async (pairs) => {
    const found = await window.axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
      resultTypes: ['violations'],
    });
    const allowed = (node) => {
      const data = node.any.find((check) => check.data && check.data.fgColor)?.data;
      if (document.querySelector(node.target[0])?.closest('section.sheet, .doc-content')) return true;
      return Boolean(data) && pairs.some(([fg, bg]) => data.fgColor === fg && data.bgColor === bg);
    };
    const counts = { critical: 0, serious: 0, moderate: 0, minor: 0 };
    const faults = [];
    for (const violation of found.violations) {
      counts[violation.impact] = (counts[violation.impact] ?? 0) + violation.nodes.length;
      if (violation.impact !== 'critical' && violation.impact !== 'serious') continue;
      for (const node of violation.nodes) {
        if (violation.id === 'color-contrast' && allowed(node)) continue;
        faults.push(`${violation.impact} ${violation.id}: ${node.target.join(' ')} ${node.html.slice(0, 160)} ${node.failureSummary ?? ''}`);
      }
    }
    return { counts, ids: found.violations.map((v) => `${v.id}×${v.nodes.length}`), faults };
  }, setColourPairs);
  const { counts, ids, faults } = result;
  axeCounts.push({ screen, ...counts });
  console.log(
    `axe ${screen}: critical ${counts.critical}, serious ${counts.serious}, moderate ${counts.moderate}, minor ${counts.minor}` +
      (ids.length ? ` (${ids.join(', ')})` : ''),
  );
  return faults;
}
