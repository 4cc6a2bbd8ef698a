// Where the program's start-up goes in its own engine (the host's test build, WebKitGTK, under Xvfb) on the
// reference record of a contractor (bench/reference/), restored once as a user restores it: the program started
// again and again (both windows' renderer as in the window benchmarks), and in each start, from navigation
// start: the page's last byte, the first read of the stores, the last read before the dashboard, the dashboard's
// rows in the page, the next animation frame and the frame painted after it; medians of the steps between them.
// The program itself is not changed; these, set in the environment, add to what a start measures or does:
// - PHASES_FORCE=1: the first style and layout forced the moment the rows are in, and timed on its own;
// - PHASES_BUSY=1: a loop of messages on the page's thread from the page's start, so that each gap of more than
//   3 ms between two of them is a task that held the thread; the busy tasks and the free time in each step;
// - PHASES_FONTS=1: the text styles (family, size, weight) of the painted dashboard, and its signs beyond ASCII;
// - PHASES_CSS='…': a style sheet of the benchmark's own put in the page at its start, to try a change of style.
// - PHASES_BUILDS='name=path,name=path': test builds to compare, started in turns, each start of one followed by
//   one of the next (the figures of each build apart).
// Run: dbus-run-session -- node bench/webkit-startup-phases.mjs [runs]   (5 by default; it builds the test build
// first). STARTUP_DATA=folder keeps the restored record there and takes it up again on the next run.
import { existsSync } from 'node:fs';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startDisplay, startProgram } from '../src/tests/e2e/session.mjs';
import { referenceBackup } from './reference/reference.mjs';
import { buildHost, keyTimingEnv, keyTimingNote, restoreInto, windowWait } from './webkitWindow.mjs';
import { median } from './realPage.mjs';

const runs = Number(process.argv[2] ?? 5);
const force = process.env.PHASES_FORCE === '1';
const busy = process.env.PHASES_BUSY === '1';
const fonts = process.env.PHASES_FONTS === '1';
const css = process.env.PHASES_CSS ?? '';
const builds = (process.env.PHASES_BUILDS ?? '')
  .split(',')
  .filter(Boolean)
  .map((entry) => entry.split('='));
if (builds.length === 0) builds.push(['the test build', undefined]);

const startScript = `(() => {
  const report = (value) => window.webkit.messageHandlers.probe.postMessage(JSON.stringify(value));
  const now = () => performance.now();
  const t = {};
  const css = ${JSON.stringify(css)};
  if (css) {
    const style = document.createElement('style');
    style.textContent = css;
    document.documentElement.append(style);
  }
  // The reads of the stores until the dashboard is in the page.
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
    const tx = transaction.call(this, stores, mode, ...rest);
    if (t.rows === undefined && (this.name === 'pvn-arde-record' || this.name === 'pvn-arde-files')) {
      t.firstRead ??= now();
      tx.addEventListener('complete', () => { if (t.rows === undefined) t.lastRead = now(); });
    }
    return tx;
  };
  const pings = [];
  if (${busy}) {
    const loop = new MessageChannel();
    loop.port1.onmessage = () => { pings.push(now()); if (t.rows === undefined) loop.port2.postMessage(0); };
    loop.port2.postMessage(0);
  }
  const freeIn = (from, to) => {
    let free = 0;
    for (let i = 1; i < pings.length; i++) {
      const a = Math.max(from, pings[i - 1]), b = Math.min(to, pings[i]);
      if (b > a && pings[i] - pings[i - 1] <= 3) free += b - a;
    }
    return free;
  };
  const textStyles = () => {
    const styles = new Map();
    for (const el of document.querySelectorAll('*')) {
      const text = [...el.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim());
      if (!text && !['INPUT', 'TEXTAREA', 'SELECT', 'BUTTON'].includes(el.tagName)) continue;
      const cs = getComputedStyle(el);
      const key = [cs.fontFamily, cs.fontSize, cs.fontWeight, cs.fontStyle].join(' | ');
      styles.set(key, (styles.get(key) ?? 0) + 1);
    }
    const signs = [...new Set(document.body.innerText)].filter((c) => c.charCodeAt(0) > 126).join('');
    return { styles: [...styles], signs };
  };
  const observer = new MutationObserver(() => {
    if (document.querySelector('script')) t.scriptIn ??= now();
    if (!document.querySelector('[data-doc-row]')) return;
    observer.disconnect();
    t.rows = now();
    if (${force}) {
      void document.documentElement.offsetHeight;
      t.laidOut = now();
    }
    t.elements = document.getElementsByTagName('*').length;
    requestAnimationFrame(() => {
      t.frame = now();
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        t.painted = now();
        // A page handed to the engine in one piece has no navigation entry: its last byte is there once the
        // parser has put in its script.
        t.lastByte = performance.getEntriesByType('navigation')[0]?.responseEnd ?? t.scriptIn;
        if (pings.length) {
          t.free = [freeIn(t.lastByte, t.firstRead), freeIn(t.firstRead, t.lastRead), freeIn(t.lastRead, t.rows)];
          t.busy = [];
          for (let i = 1; i < pings.length; i++)
            if (pings[i] - pings[i - 1] > 3) t.busy.push([Math.round(pings[i - 1]), Math.round(pings[i] - pings[i - 1])]);
        }
        if (${fonts}) t.fonts = textStyles();
        report({ phases: t });
      };
      channel.port2.postMessage(0);
    });
  });
  observer.observe(document, { childList: true, subtree: true });
})();`;

buildHost('pelverin-probe');
const x = await startDisplay();
const home = process.env.STARTUP_DATA ?? (await mkdtemp(join(tmpdir(), 'pelverin-startup-phases-')));
const found = new Map(builds.map(([name]) => [name, []]));
try {
  await mkdir(home, { recursive: true });
  const dataHome = join(home, 'data');
  if (!existsSync(join(home, 'restored'))) {
    const reference = await referenceBackup({ log: (line) => console.log(line) });
    const note = await restoreInto(x, { dataHome, home, path: reference.path });
    if (note) console.log(`note: ${note}`);
    await writeFile(join(home, 'restored'), '');
  }
  await writeFile(join(home, 'phases.js'), startScript);
  for (let run = 0; run < runs; run++)
    for (const [name, binary] of builds) {
      const program = await startProgram(x, {
        dataHome,
        binary,
        env: { HOME: home, PELVERIN_PROBE_START_SCRIPT: join(home, 'phases.js'), ...keyTimingEnv },
      });
      try {
        found.get(name).push(await program.report('phases', windowWait));
      } finally {
        await program.stop().catch((e) => console.log(`note: ${e.message}`));
      }
    }
} finally {
  await x.stop();
  if (!process.env.STARTUP_DATA) await rm(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
}

const steps = [
  ["page's last byte", (t) => t.lastByte],
  ['its script until the first read', (t) => t.firstRead - t.lastByte],
  ['the reads', (t) => t.lastRead - t.firstRead],
  ['the record prepared and the dashboard drawn', (t) => t.rows - t.lastRead],
  ...(force ? [['the first style and layout, forced', (t) => t.laidOut - t.rows]] : []),
  ['the rows in the page until the next frame', (t) => t.frame - t.rows],
  ['that frame until painted', (t) => t.painted - t.frame],
  ['navigation start to painted', (t) => t.painted],
  ...(busy
    ? [
        ['  free: before the first read', (t) => t.free[0]],
        ['  free: during the reads', (t) => t.free[1]],
        ['  free: from the reads to the rows', (t) => t.free[2]],
      ]
    : []),
];
for (const [name, starts] of found) {
  console.log(
    `start-up phases of ${name} in WebKitGTK on the reference record (${starts[0].elements} elements once drawn), ${runs} starts, ${keyTimingNote}${css ? `, with the style sheet ${css}` : ''}:`,
  );
  for (const [name, of] of steps) {
    const xs = starts.map(of);
    console.log(`  ${name}: median ${median(xs).toFixed(0)} ms (${xs.map((v) => v.toFixed(0)).join(' ')})`);
  }
  for (const t of starts)
    if (t.busy)
      console.log(
        `  tasks that held the page's thread (start+ms): ${t.busy.map(([a, b]) => `${a}+${b}`).join(' ')}; reads ${t.firstRead.toFixed(0)}-${t.lastRead.toFixed(0)}, rows ${t.rows.toFixed(0)}, painted ${t.painted.toFixed(0)}`,
      );
  if (fonts) {
    console.log(`  text styles of the painted dashboard (family | size | weight | style: elements):`);
    for (const [style, count] of starts[0].fonts.styles) console.log(`    ${style}: ${count}`);
    console.log(`  signs beyond ASCII: ${starts[0].fonts.signs}`);
  }
}
// Paired: the builds' starts of one round follow one another, so that a change of the machine's load falls on all.
const [first, ...others] = [...found.entries()];
for (const [name, starts] of others) {
  const differences = starts.map((t, i) => t.painted - first[1][i].painted);
  console.log(
    `  ${name} against ${first[0]}, navigation start to painted: median difference per round ${median(differences).toFixed(0)} ms (${differences.map((d) => d.toFixed(0)).join(' ')})`,
  );
}
