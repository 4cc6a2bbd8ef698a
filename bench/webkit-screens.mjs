// The screens on the reference record of a contractor (bench/reference/) in the program's own engine (the
// host's test build, WebKitGTK, under Xvfb). The backup is restored as a user restores it (so no page has a
// preview yet), then the program is started again on it, and in that window:
// - start-up: navigation start to the dashboard's first painted frame;
// - opening the company screen, the dashboard again, personnel, document control, the builder and the complete
//   output (click to the first painted frame with the screen shown; for page tiles, until every tile shows an
//   image and until every tile shows a preview-sized one), and the dashboard again after each;
// - keys typed right after each opens, into its field (the dashboard and the complete output have none: the
//   keys go to the page) and on at a key every 120 ms: from the key sent (one xdotool reading its standard
//   input, so the key leaves at once) to the next frame painted after it, on the wall clock on both sides.
// The floor: once the program has ended, a bare WebKitGTK window (bench/host-floor.c) serving a page as the
// program's origin on the program's storage; for each screen it reads from the same stores by id the same
// images the screen showed when its keys were done (previews where the tiles showed previews), shows them at the
// same sizes with the same loading and decoding hints beside a plain field, and is typed the same way.
// Run: dbus-run-session -- node bench/webkit-screens.mjs (it builds the test build and the floor window first)
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startDisplay, startProgram, findWindow } from '../src/tests/e2e/session.mjs';
import { referenceBackup } from './reference/reference.mjs';
import {
  floorWindowName,
  keySender,
  keyTimingEnv,
  keyTimingNote,
  mainWindowName,
  paintedKeysScript,
  restoreInto,
  startFloor,
  windowWait,
  buildHost,
} from './webkitWindow.mjs';
import { median, pct } from './realPage.mjs';

const keyCount = Number(process.env.BENCH_KEYS ?? 20);
const keyEveryMs = 120;
buildHost('pelverin-probe', 'host-floor');
const reference = await referenceBackup({ log: (line) => console.log(line) });
const { state } = reference;
const worker = state.people.find((p) => p.name)?.name ?? '';
const dashboard = 'button=Backup';
// Each step clicks a button and waits for what shows the screen; `field` is typed into (none: the page takes
// the keys); steps without `keys` only time the way back.
const steps = [
  {
    name: 'company',
    click: 'Company',
    ready: `input[value="${state.company.name}"]`,
    field: `input[value="${state.company.name}"]`,
    keys: true,
  },
  { name: 'dashboard', click: 'Done', ready: dashboard, field: null, keys: true },
  {
    name: 'personnel',
    click: 'Personnel',
    ready: `input[value="${worker}"]`,
    field: `input[value="${worker}"]`,
    keys: true,
  },
  { name: 'dashboard from personnel', click: 'Done', ready: dashboard },
  { name: 'document control', click: 'Register', ready: '#regtitle-A04', field: '#regtitle-A04', keys: true },
  { name: 'dashboard from document control', click: 'Done', ready: dashboard },
  {
    name: 'builder',
    click: 'Risk assessment & method statement',
    ready: `input[value="${state.projects[0].ra.assessor}"]`,
    field: `input[value="${state.projects[0].ra.assessor}"]`,
    keys: true,
  },
  { name: 'dashboard from builder', click: 'Done', ready: dashboard },
  {
    name: 'complete output',
    click: 'Generate complete file →',
    ready: '.output-shell section.sheet',
    field: null,
    keys: true,
  },
  { name: 'dashboard from complete output', click: '← Back to project', ready: dashboard },
];

// In both pages: waiting, and the ready test of a step.
const common = `${paintedKeysScript}
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const until = async (test, ms = 120000) => {
    for (const end = Date.now() + ms; Date.now() < end; await sleep(20)) {
      const value = test();
      if (value) return value;
    }
    throw new Error('waited in vain: ' + test);
  };
  const keyCount = ${keyCount};
  const openStore = (name) => new Promise((resolve, reject) => {
    const r = indexedDB.open(name);
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
  /** Focuses the field at the end of its text, or leaves the keys to the page. */
  const focusField = (field) => {
    if (field) {
      field.focus();
      field.setSelectionRange(field.value.length, field.value.length);
    } else if (document.activeElement) document.activeElement.blur();
  };
`;

const programScript = `${common}
(async () => {
  const button = (label) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === label);
  const shows = (ready) => ready.startsWith('button=') ? button(ready.slice(7)) : document.querySelector(ready);
  const steps = ${JSON.stringify(steps)};
  // A preview is a few kilobytes; a full scan hundreds.
  const previewSized = (img) => img.getAttribute('src').length < 60000;
  /** Where each image shown came from: the preview store or the image store, by id (untimed). */
  const sourcesOf = async (srcs) => {
    const wanted = new Map();
    srcs.forEach((src, i) => wanted.set(src, [...(wanted.get(src) || []), i]));
    const found = new Array(srcs.length).fill(null);
    for (const [name, store] of [['pvn-arde-previews', 'previews'], ['pvn-arde-files', 'files']]) {
      if (found.every(Boolean)) break;
      const db = await openStore(name);
      await new Promise((resolve) => {
        const cursor = db.transaction(store).objectStore(store).openCursor();
        cursor.onsuccess = () => {
          const c = cursor.result;
          if (!c) return resolve();
          for (const i of wanted.get(c.value) || []) found[i] ??= { db: name, store, id: String(c.key) };
          c.continue();
        };
        cursor.onerror = () => resolve();
      });
      db.close();
    }
    return found;
  };
  try {
    await until(() => button('Backup'));
    const startup = (await afterPaint()) - performance.timeOrigin;
    await sleep(1000);
    const results = [];
    for (const step of steps) {
      const start = wall();
      button(step.click).click();
      await until(() => shows(step.ready));
      const openMs = (await afterPaint()) - start;
      // Until every page tile shows an image, and a preview-sized one, while the keys go on (looked at four times
      // a second, a query or two); or until no tile has gained one for five seconds, three minutes at most.
      const tiles = (async () => {
        const at = { image: null, preview: null };
        let last = '';
        let changedAt = wall();
        for (const end = wall() + 180000; wall() < end; await sleep(250)) {
          const count = document.querySelectorAll('[data-page-tile]').length;
          const images = [...document.querySelectorAll('[data-page-tile] > img')];
          const previews = images.filter(previewSized).length;
          if (at.image === null && images.length === count) at.image = wall() - start;
          if (at.preview === null && previews === count) at.preview = wall() - start;
          const now = images.length + ' ' + previews;
          if (now !== last) { last = now; changedAt = wall(); }
          if (at.preview !== null || wall() - changedAt > 5000) return { count, images: images.length, previews, ...at };
        }
        return { count: -1, ...at };
      })();
      let keys = null;
      if (step.keys) {
        focusField(step.field && document.querySelector(step.field));
        const painted = paintedAfterKeys(keyCount);
        report({ ['ready-' + step.name]: true });
        keys = await painted;
      }
      const tileFigures = await tiles;
      await sleep(300);
      const shown = [...document.querySelectorAll('#root img')]
        .map((img) => ({ img, rect: img.getBoundingClientRect() }))
        .filter(({ img, rect }) => (img.getAttribute('src') || '').startsWith('data:') && rect.width > 0 && rect.height > 0);
      const sources = step.keys ? await sourcesOf(shown.map(({ img }) => img.getAttribute('src'))) : [];
      const images = shown.map(({ img, rect }, i) => ({
        ...sources[i],
        width: Math.round(rect.width),
        height: Math.round(rect.height),
        fit: getComputedStyle(img).objectFit,
        loading: img.getAttribute('loading'),
        decoding: img.getAttribute('decoding'),
      }));
      results.push({ name: step.name, openMs, keys, tiles: tileFigures, images });
      await sleep(1000);
    }
    report({ screens: { startup, results } });
  } catch (e) {
    report({ screens: { error: String((e && e.stack) || e) } });
  }
  window.webkit.messageHandlers.probe.postMessage('close');
})();`;

/** The floor's page: for each step typed in the program, the same images from the same stores beside a field. */
const floorPage = (results) => `<!doctype html><title>floor</title><body><script>
const report = (value) => window.webkit.messageHandlers.floor.postMessage(JSON.stringify(value));
${common}
(async () => {
  const steps = ${JSON.stringify(results.filter((r) => r.keys).map((r) => ({ name: r.name, field: steps.find((s) => s.name === r.name).field !== null, images: r.images })))};
  const request = (r) => new Promise((resolve, reject) => { r.onsuccess = () => resolve(r.result); r.onerror = () => reject(r.error); });
  const stores = {};
  try {
    for (const step of steps) {
      document.body.replaceChildren();
      await afterPaint();
      await sleep(500);
      const start = wall();
      const wanted = step.images.filter((image) => image.id);
      const values = await Promise.all(wanted.map(async (image) => {
        stores[image.db] ??= await openStore(image.db);
        return request(stores[image.db].transaction(image.store).objectStore(image.store).get(image.id));
      }));
      const page = document.createElement('div');
      page.style.cssText = 'max-width:1020px;margin:0 auto;padding:24px;display:flex;flex-wrap:wrap;gap:8px';
      const field = document.createElement('input');
      field.style.cssText = 'display:block;width:400px;flex-basis:100%';
      field.value = 'Plain field';
      page.append(field);
      wanted.forEach((image, i) => {
        const img = new Image();
        if (image.loading) img.loading = image.loading;
        if (image.decoding) img.decoding = image.decoding;
        img.src = values[i];
        img.style.cssText = 'display:block;width:' + image.width + 'px;height:' + image.height + 'px;object-fit:' + image.fit;
        page.append(img);
      });
      document.body.append(page);
      const openMs = (await afterPaint()) - start;
      focusField(step.field ? field : null);
      const painted = paintedAfterKeys(keyCount);
      report({ ['ready-' + step.name]: true });
      report({ ['floor-' + step.name]: { openMs, images: wanted.length, keys: await painted } });
    }
  } catch (e) {
    report({ failed: String((e && e.stack) || e) });
  }
  window.webkit.messageHandlers.floor.postMessage('close');
})();
</script>`;

/** Sends `keyCount` keys once `who` reports the step ready; gives the time each was sent. */
async function typeOnReady(who, sender, name) {
  await who.report('ready-' + name, 1_800_000);
  return sender.keys('abcdefghijklmnopqrstuvwxyz'.repeat(4).slice(0, keyCount).split(''), keyEveryMs);
}

/** The window activated and a key sender started for it before the first key is due. */
async function senderFor(x, windowId) {
  await x.x('xdotool', 'windowactivate', '--sync', windowId);
  return keySender(x);
}

const x = await startDisplay();
const home = await mkdtemp(join(tmpdir(), 'pelverin-webkit-screens-'));
const warnings = [];
let figures;
const sent = {};
const floors = {};
try {
  const dataHome = join(home, 'data');
  const restoring = await restoreInto(x, { dataHome, home, path: reference.path });
  if (restoring) warnings.push(restoring);
  const program = await startProgram(x, { dataHome, env: { HOME: home, ...keyTimingEnv }, script: programScript });
  const programKeys = await senderFor(x, await findWindow(x, mainWindowName, windowWait));
  for (const step of steps.filter((s) => s.keys)) sent[step.name] = await typeOnReady(program, programKeys, step.name);
  await programKeys.close();
  figures = await program.report('screens', 1_800_000);
  await program.exited;
  await program.stop().catch((e) => warnings.push(e.message));
  if (figures.error) throw new Error(figures.error);

  const floor = await startFloor(x, dataHome, floorPage(figures.results), keyTimingEnv);
  const floorKeys = await senderFor(x, await findWindow(x, floorWindowName, windowWait));
  for (const step of steps.filter((s) => s.keys)) {
    const floorSent = await typeOnReady(floor, floorKeys, step.name);
    floors[step.name] = { ...(await floor.report('floor-' + step.name, 1_800_000)), sent: floorSent };
  }
  await floorKeys.close();
  await floor.exited;
} finally {
  await x.stop();
  await rm(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
}

const s = reference.summary;
const since = (painted, at) => painted.map((t, i) => t - at[i]);
const typingLine = (keys) =>
  `first key ${keys[0].toFixed(0)} ms, p95 ${pct(keys, 95).toFixed(0)} ms, median ${median(keys).toFixed(0)} ms`;
const ms = (v) => (v === null || v === undefined ? 'never' : `${v.toFixed(0)} ms`);
console.log(
  `reference record in WebKitGTK (${s.images} images, ${s.workers} workers, ${s.companyDocs} company documents, ${s.safetyFiles} safety files), restored, no previews before the first opening:`,
);
console.log(`  both windows drawn by ${keyTimingNote}`);
console.log(`  start-up: dashboard painted ${figures.startup.toFixed(0)} ms after navigation start`);
for (const r of figures.results) {
  const tiles =
    r.tiles.count > 0
      ? `; its ${r.tiles.count} page tiles all with an image ${ms(r.tiles.image)}, all with a preview ${ms(r.tiles.preview)} after the click (${r.tiles.previews} previews at the end)`
      : '';
  if (!r.keys) {
    console.log(`  ${r.name}: painted ${r.openMs.toFixed(0)} ms after the click`);
    continue;
  }
  const f = floors[r.name];
  const program = since(r.keys, sent[r.name]);
  const floor = since(f.keys, f.sent);
  const fromPreviews = r.images.filter((i) => i.db === 'pvn-arde-previews').length;
  // Only the screen of a thousand tiles has goals against its floor; the others' floors show their images only.
  const goal = (text) => (r.name === 'personnel' ? ` (goal <= ${text})` : '');
  console.log(
    `  ${r.name}: painted ${r.openMs.toFixed(0)} ms after the click${tiles}; floor, ${f.images} images (${fromPreviews} previews) read by id and shown, ${f.openMs.toFixed(0)} ms; ${(r.openMs / f.openMs).toFixed(2)}x${goal('1.2')}`,
  );
  console.log(
    `    keys right after opening, sent to painted frame: program ${typingLine(program)}; floor ${typingLine(floor)}; first key ${(program[0] / floor[0]).toFixed(2)}x${goal('1.5')}, p95 ${(pct(program, 95) / pct(floor, 95)).toFixed(2)}x${goal('1.5')}`,
  );
  console.log(`      each key, program: ${program.map((t) => t.toFixed(0)).join(' ')}`);
  console.log(`      each key, floor: ${floor.map((t) => t.toFixed(0)).join(' ')}`);
  const missing = r.images.filter((i) => !i.id).length;
  if (missing) console.log(`    note: ${missing} images shown were found in no store and are not in the floor`);
}
for (const warning of warnings) console.log(`  note: ${warning}`);
