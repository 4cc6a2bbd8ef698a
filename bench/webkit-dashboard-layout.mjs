// The dashboard's first style and layout in the program's own engine (the host's test build, WebKitGTK, under
// Xvfb) on the reference record of a contractor (bench/reference/), restored once as a user restores it. The
// dashboard's document sections are skipped by layout while out of view (content-visibility: auto), and their
// rows' controls carry their names as attributes so that a screen reader hears them there too. This measures
// what those names cost the first layout: the program is started on the record again and again, in turns:
// - as it is (the names on the rows' controls);
// - with the names removed, by a script of this benchmark at the start of the page, the moment the rows are
//   added and before anything lays them out (the program itself is not changed);
// - with the skipping turned off (every section laid out), the cost the skipping saves, for scale.
// Each start times, from the moment the rows are in the page: the first style and layout (forced at once, so
// that nothing else is in it) and the first frame painted after it.
// Run: dbus-run-session -- node bench/webkit-dashboard-layout.mjs [runs]   (5 runs of each by default; it builds
// the test build first)
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startDisplay, startProgram } from '../src/tests/e2e/session.mjs';
import { referenceBackup } from './reference/reference.mjs';
import { buildHost, restoreInto, windowWait } from './webkitWindow.mjs';
import { median, pct } from './realPage.mjs';

const runs = Number(process.argv[2] ?? 5);
const variants = ['names on the rows', 'names removed', 'no skipping'];

/** The page's start script for a variant: waits for the dashboard's rows and times their first layout. */
const startScript = (variant) => `(() => {
  const variant = ${JSON.stringify(variant)};
  const report = (value) => window.webkit.messageHandlers.probe.postMessage(JSON.stringify(value));
  if (variant === 'no skipping') {
    const style = document.createElement('style');
    style.textContent = '[data-section] { content-visibility: visible !important; }';
    document.documentElement.append(style);
  }
  // How many of the list's sections have their rows skipped by layout now.
  const skipping = () => {
    const sections = [...document.querySelectorAll('[data-section]')].filter((s) => s.querySelector('[data-doc-row]'));
    const skipped = sections.filter((s) => !s.querySelector('[data-doc-row]').checkVisibility({ contentVisibilityAuto: true }));
    return { sections: sections.length, skipped: skipped.length };
  };
  // Laid out again from nothing, many times in the same page: the page taken out of the layout (display: none)
  // and put back, then a forced style and layout timed; with the names, without them and without the skipping
  // in turns, each time the page as it was when the program started but for that one change.
  const relaidOut = () => {
    const root = document.getElementById('root');
    const labelled = [...document.querySelectorAll('[data-doc-row] [aria-label]')].map((el) => [el, el.getAttribute('aria-label')]);
    const unskipped = document.createElement('style');
    unskipped.textContent = '[data-section] { content-visibility: visible !important; }';
    const times = { 'names on the rows': [], 'names removed': [], 'no skipping': [] };
    for (let round = 0; round < 20; round++)
      for (const state of Object.keys(times)) {
        if (state === 'names removed') for (const [el] of labelled) el.removeAttribute('aria-label');
        if (state === 'no skipping') document.head.append(unskipped);
        root.style.display = 'none';
        void document.documentElement.offsetHeight;
        root.style.display = '';
        const start = performance.now();
        void document.documentElement.offsetHeight;
        times[state].push(performance.now() - start);
        for (const [el, name] of labelled) el.setAttribute('aria-label', name);
        unskipped.remove();
      }
    return { times, ...skipping() };
  };
  const observer = new MutationObserver(() => {
    if (!document.querySelector('[data-doc-row]')) return;
    observer.disconnect();
    if (variant === 'names removed')
      for (const el of document.querySelectorAll('[data-doc-row] [aria-label]')) el.removeAttribute('aria-label');
    const rows = document.querySelectorAll('[data-doc-row]').length;
    const names = document.querySelectorAll('[data-doc-row] [aria-label]').length;
    const start = performance.now();
    void document.documentElement.offsetHeight;
    const laidOut = performance.now();
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = async () => {
        const painted = performance.now();
        const first = { layoutMs: laidOut - start, paintedMs: painted - start, rows, names, ...skipping() };
        await new Promise((r) => setTimeout(r, 1000));
        report({ layout: { first, again: relaidOut() } });
      };
      channel.port2.postMessage(0);
    });
  });
  observer.observe(document, { childList: true, subtree: true });
})();`;

buildHost('pelverin-probe');
const reference = await referenceBackup({ log: (line) => console.log(line) });
const x = await startDisplay();
const home = await mkdtemp(join(tmpdir(), 'pelverin-dashboard-layout-'));
const found = new Map(variants.map((v) => [v, []]));
const notes = [];
try {
  const dataHome = join(home, 'data');
  const restoring = await restoreInto(x, { dataHome, home, path: reference.path });
  if (restoring) notes.push(restoring);
  for (const variant of variants) await writeFile(join(home, `${variants.indexOf(variant)}.js`), startScript(variant));
  for (let run = 0; run < runs; run++)
    // In turns, each run starting with another variant, so that a drift of the machine's load falls on all.
    for (let k = 0; k < variants.length; k++) {
      const variant = variants[(run + k) % variants.length];
      const program = await startProgram(x, {
        dataHome,
        env: { HOME: home, PELVERIN_PROBE_START_SCRIPT: join(home, `${variants.indexOf(variant)}.js`) },
      });
      try {
        found.get(variant).push(await program.report('layout', windowWait));
      } finally {
        await program.stop().catch((e) => notes.push(e.message));
      }
    }
} finally {
  await x.stop();
  await rm(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
}

// Only the start with the page as it is shows a variant's first layout; every start gives the in-page samples.
const firsts = (variant) => found.get(variant).map((r) => r.first);
const again = (state) => [...found.values()].flat().flatMap((r) => r.again.times[state]);
const s = reference.summary;
const figure = (xs) => `median ${median(xs).toFixed(1)} ms (${xs.map((v) => v.toFixed(1)).join(' ')})`;
console.log(
  `dashboard of the reference record in WebKitGTK (${s.workers} workers, ${s.safetyFiles} safety files), first style and layout from the moment its rows are in the page, ${runs} starts each:`,
);
for (const variant of variants) {
  const results = firsts(variant);
  const { rows, names, sections, skipped } = results[0];
  console.log(
    `  ${variant} (${rows} rows, ${names} names on their controls; ${skipped} of ${sections} sections skipped once painted):`,
  );
  console.log(`    first style and layout: ${figure(results.map((r) => r.layoutMs))}`);
  console.log(`    to the first painted frame: ${figure(results.map((r) => r.paintedMs))}`);
}
const layoutRatio = (a, b) =>
  (median(firsts(a).map((r) => r.layoutMs)) / median(firsts(b).map((r) => r.layoutMs))).toFixed(2);
console.log(
  `  first layout, names on the rows against names removed: ${layoutRatio('names on the rows', 'names removed')}x`,
);
console.log(
  `  first layout, no skipping against names on the rows: ${layoutRatio('no skipping', 'names on the rows')}x`,
);
const sample = found.get('names on the rows')[0].again;
console.log(
  `laid out again from nothing in the same page, the three in turns, 20 rounds in each of the ${runs * variants.length} starts (${sample.skipped} of ${sample.sections} sections skipped after):`,
);
const short = (xs) => `median ${median(xs).toFixed(2)} ms, p90 ${pct(xs, 90).toFixed(2)} ms (${xs.length} samples)`;
for (const state of variants) console.log(`  ${state}: ${short(again(state))}`);
// Paired: each round's three layouts follow one another, so a change of the machine's load falls on all three.
const paired = (a, b) => {
  const rounds = [...found.values()].flat().flatMap((r) => r.again.times[a].map((t, i) => [t, r.again.times[b][i]]));
  const difference = median(rounds.map(([x, y]) => x - y));
  const ratio = median(rounds.map(([x, y]) => x / Math.max(y, 0.1)));
  return `median difference per round ${difference >= 0 ? '+' : ''}${difference.toFixed(2)} ms, median ratio ${ratio.toFixed(2)}x`;
};
console.log(`  names on the rows against names removed: ${paired('names on the rows', 'names removed')}`);
console.log(`  no skipping against names on the rows: ${paired('no skipping', 'names on the rows')}`);
for (const note of notes) console.log(`  note: ${note}`);
