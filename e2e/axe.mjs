// axe-core's check of a screen, the same in both engines: the script to load into the page, the colour pairs
// that are the program's own, and the check that runs in the page and sorts the findings.
import { readFile } from 'node:fs/promises';

/** axe-core's script, to be run in the page before the check. */
export const axeSource = () => readFile(new URL('../node_modules/axe-core/axe.min.js', import.meta.url), 'utf8');

/**
 * Colour pairs (text on background) that axe finds below the contrast ratio and that are the colours the
 * program is specified to draw with: the theme's amber on its pale amber, on white and on the window's grey
 * (warnings, notes and the client-supplied badge), and white on the HIGH risk band's orange. Everything else
 * must pass.
 */
export const setColourPairs = [
  ['#a9741b', '#f6eedd'],
  ['#a9741b', '#ffffff'],
  ['#a9741b', '#edf0f3'],
  ['#ffffff', '#e07b39'],
];

/**
 * Runs in the page (self-contained, for either engine's script call): axe-core on the document against WCAG
 * 2.0 and 2.1 at levels A and AA. Resolves with the count of findings of every impact, the rules that found
 * them, and the critical and serious findings that are faults: all of them except colour contrast of the set
 * colour pairs, and colour contrast inside the printed sheets (whose colours are the print style's).
 */
export async function checkInPage(pairs) {
  const found = await window.axe.run(document, {
    runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
    resultTypes: ['violations'],
  });
  const allowed = (node) => {
    if (document.querySelector(node.target[0])?.closest('section.sheet, .doc-content')) return true;
    const data = node.any.find((check) => check.data && check.data.fgColor)?.data;
    return Boolean(data) && pairs.some(([fg, bg]) => data.fgColor === fg && data.bgColor === bg);
  };
  const counts = { critical: 0, serious: 0, moderate: 0, minor: 0 };
  const faults = [];
  for (const violation of found.violations) {
    counts[violation.impact] = (counts[violation.impact] ?? 0) + violation.nodes.length;
    if (violation.impact !== 'critical' && violation.impact !== 'serious') continue;
    for (const node of violation.nodes) {
      if (violation.id === 'color-contrast' && allowed(node)) continue;
      faults.push(
        `${violation.impact} ${violation.id}: ${node.target.join(' ')} ${node.html.slice(0, 160)} ${node.failureSummary ?? ''}`,
      );
    }
  }
  return { counts, rules: found.violations.map((v) => `${v.id}×${v.nodes.length}`), faults };
}

/** The line that reports a screen's counts. */
export function countsLine(engine, screen, { counts, rules }) {
  return (
    `axe ${engine} ${screen}: critical ${counts.critical}, serious ${counts.serious}, moderate ${counts.moderate}, minor ${counts.minor}` +
    (rules.length ? ` (${rules.join(', ')})` : '')
  );
}
