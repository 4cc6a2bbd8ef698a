// The screens on the reference record of a contractor (bench/reference/) in the program's own engine (the
// host's test build, WebKitGTK, under Xvfb). The backup is restored as a user restores it, then the program is
// started again on it, and in that window:
// - start-up: navigation start to the dashboard's first painted frame;
// - opening the company, personnel, document control, builder and complete-output screens from the dashboard
//   (click to the first painted frame with the screen shown, and until every page tile shows its image), and
//   the dashboard again from each ("Done");
// - on the screens with a field, keys typed with xdotool into it right after it opens (the first key) and on
//   (every key): key event to the next painted frame;
// - the floor, in the same window once the program's root is taken out of the page: for each screen, a bare
//   page of the same origin with as many tiles of the same images, read from the image store by id at the
//   sizes the screen showed them, and a plain field, opened (to its painted frame) and typed the same way.
// Run: cmake --build build --target pelverin-probe && dbus-run-session -- node bench/webkit-screens.mjs
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startDisplay, startProgram, findWindow } from '../src/tests/e2e/session.mjs';
import { referenceBackup } from './reference/reference.mjs';
import { mainWindowName, restoreInto, windowWait } from './webkitWindow.mjs';
import { median, pct } from './realPage.mjs';

const keyCount = Number(process.env.BENCH_KEYS ?? 20);
const reference = await referenceBackup({ log: (line) => console.log(line) });
const { state } = reference;
const worker = state.people.find((p) => p.name)?.name ?? '';
const screens = [
  {
    name: 'company',
    open: 'Company',
    ready: `input[value="${state.company.name}"]`,
    field: `input[value="${state.company.name}"]`,
    back: 'Done',
  },
  {
    name: 'personnel',
    open: 'Personnel',
    ready: `input[value="${worker}"]`,
    field: `input[value="${worker}"]`,
    back: 'Done',
  },
  { name: 'document control', open: 'Register', ready: '#regtitle-A04', field: '#regtitle-A04', back: 'Done' },
  {
    name: 'builder',
    open: 'Risk assessment & method statement',
    ready: `input[value="${state.projects[0].ra.assessor}"]`,
    field: `input[value="${state.projects[0].ra.assessor}"]`,
    back: 'Done',
  },
  {
    name: 'complete output',
    open: 'Generate complete file →',
    ready: '.output-shell section.sheet',
    field: null,
    back: '← Back to project',
  },
];

const script = `(async () => {
  const now = () => performance.now();
  const painted = () => new Promise((resolve) => requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve(now());
    channel.port2.postMessage(0);
  }));
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const until = async (test, ms = 120000) => {
    for (const end = Date.now() + ms; Date.now() < end; await new Promise((r) => requestAnimationFrame(r))) if (test()) return true;
    throw new Error('waited in vain: ' + test);
  };
  const button = (label) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === label);
  const screens = ${JSON.stringify(screens)};
  const keyCount = ${keyCount};
  // Key event to its next painted frame, for every key typed into the page.
  let keys = [];
  window.addEventListener('keydown', () => {
    const at = now();
    void painted().then((t) => keys.push(t - at));
  }, true);
  const typed = async (name) => {
    keys = [];
    report({ ['type-' + name]: true });
    await until(() => keys.length >= keyCount, 300000);
    await sleep(200);
    return keys.slice();
  };
  // The store ids of the images, to read them again for the floor (untimed).
  const idsOf = async (srcs) => {
    const wanted = new Map();
    srcs.forEach((src, i) => wanted.set(src, [...(wanted.get(src) || []), i]));
    const ids = new Array(srcs.length).fill(null);
    const db = await new Promise((resolve) => { const r = indexedDB.open('pvn-arde-files'); r.onsuccess = () => resolve(r.result); });
    await new Promise((resolve) => {
      const cursor = db.transaction('files').objectStore('files').openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) return resolve();
        for (const i of wanted.get(c.value) || []) ids[i] = String(c.key);
        c.continue();
      };
    });
    db.close();
    return ids;
  };
  try {
    await until(() => button('Backup'));
    const startup = await painted();
    await sleep(1000);
    const results = [];
    for (const screen of screens) {
      const start = now();
      button(screen.open).click();
      await until(() => document.querySelector(screen.ready));
      const openMs = (await painted()) - start;
      // Until every page tile shows its image (they are read after the screen opens), while the keys go on; or
      // until no tile has gained its image for three seconds (the rest then never came), two minutes at most.
      const full = (async () => {
        let shown = -1;
        let changedAt = now();
        for (const end = now() + 120000; now() < end; await new Promise((r) => requestAnimationFrame(r))) {
          const tiles = [...document.querySelectorAll('[data-page-tile]')];
          const withImage = tiles.filter((t) => t.querySelector('img')).length;
          if (withImage !== shown) { shown = withImage; changedAt = now(); }
          if (withImage === tiles.length || now() - changedAt > 3000) break;
        }
        return { ms: changedAt - start, shown };
      })();
      let typing = null;
      if (screen.field) {
        const field = document.querySelector(screen.field);
        field.focus();
        field.setSelectionRange(field.value.length, field.value.length);
        typing = await typed(screen.name);
      }
      const { ms: fullMs, shown: tilesShown } = await full;
      const pageTiles = document.querySelectorAll('[data-page-tile]').length;
      const tiles = [...document.querySelectorAll('#root img')]
        .map((img) => ({ src: img.getAttribute('src') || '', rect: img.getBoundingClientRect() }))
        .filter((t) => t.src.startsWith('data:') && t.rect.width > 0 && t.rect.height > 0)
        .map((t) => ({ src: t.src, width: Math.round(t.rect.width), height: Math.round(t.rect.height) }));
      const ids = await idsOf(tiles.map((t) => t.src));
      await sleep(500);
      const back = now();
      button(screen.back).click();
      await until(() => button('Backup'));
      const backMs = (await painted()) - back;
      results.push({ name: screen.name, openMs, fullMs, tilesShown, pageTiles, backMs, typing, tiles: tiles.map((t, i) => ({ id: ids[i], width: t.width, height: t.height })) });
      await sleep(1000);
    }

    // The floor: the program's root out of the page, then a bare page per screen.
    document.getElementById('root').remove();
    await sleep(2000);
    const db = await new Promise((resolve) => { const r = indexedDB.open('pvn-arde-files'); r.onsuccess = () => resolve(r.result); });
    const request = (r) => new Promise((resolve, reject) => { r.onsuccess = () => resolve(r.result); r.onerror = () => reject(r.error); });
    for (const result of results) {
      document.body.replaceChildren();
      await painted();
      const start = now();
      const store = db.transaction('files').objectStore('files');
      const tiles = result.tiles.filter((t) => t.id);
      const images = await Promise.all(tiles.map((t) => request(store.get(t.id))));
      const page = document.createElement('div');
      const field = document.createElement('input');
      field.style.cssText = 'display:block;width:400px;margin:8px';
      field.value = 'Plain field';
      page.append(field);
      tiles.forEach((t, i) => {
        const img = new Image();
        img.src = images[i];
        img.style.cssText = 'width:' + t.width + 'px;height:' + t.height + 'px;margin:2px;object-fit:cover';
        page.append(img);
      });
      document.body.append(page);
      result.floorOpenMs = (await painted()) - start;
      result.floorTiles = tiles.length;
      if (result.typing) {
        field.focus();
        field.setSelectionRange(field.value.length, field.value.length);
        result.floorTyping = await typed('floor-' + result.name);
      }
    }
    db.close();
    report({ screens: { startup, results } });
  } catch (e) {
    report({ screens: { error: String(e && e.stack || e) } });
  }
  window.webkit.messageHandlers.probe.postMessage('close');
})();`;

const x = await startDisplay();
const home = await mkdtemp(join(tmpdir(), 'pelverin-webkit-screens-'));
const warnings = [];
let figures;
try {
  const dataHome = join(home, 'data');
  const restoring = await restoreInto(x, { dataHome, home, path: reference.path });
  if (restoring) warnings.push(restoring);
  const program = await startProgram(x, { dataHome, env: { HOME: home }, script });
  const main = await findWindow(x, mainWindowName, windowWait);
  const names = [
    ...screens.filter((s) => s.field).map((s) => s.name),
    ...screens.filter((s) => s.field).map((s) => 'floor-' + s.name),
  ];
  const done = program.report('screens', 1_800_000);
  for (const name of names) {
    await Promise.race([program.report('type-' + name, 1_800_000), done]);
    if (program.lines.some((l) => l.startsWith('probe: message {"screens":'))) break;
    // Typed at once: the first key lands right after the screen has opened.
    await x.x('xdotool', 'windowactivate', '--sync', main);
    await x.x('xdotool', 'type', '--delay', '120', 'abcdefghijklmnopqrstuvwxyz'.repeat(4).slice(0, keyCount));
  }
  figures = await done;
  await program.exited;
  await program.stop().catch((e) => warnings.push(e.message));
} finally {
  await x.stop();
  await rm(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
}
if (figures.error) throw new Error(figures.error);

const s = reference.summary;
const typingLine = (keys) =>
  `first key ${keys[0].toFixed(1)} ms, p95 ${pct(keys, 95).toFixed(1)} ms, median ${median(keys).toFixed(1)} ms (${keys.length} keys)`;
console.log(
  `reference record in WebKitGTK (${s.images} images, ${s.workers} workers, ${s.companyDocs} company documents, ${s.safetyFiles} safety files):`,
);
console.log(`  start-up: dashboard painted ${figures.startup.toFixed(0)} ms after navigation start`);
for (const r of figures.results) {
  // With page tiles, the floor (every tile with its image) compares with the screen's tiles all shown.
  const shown = r.pageTiles ? r.fullMs : r.openMs;
  const whole = r.pageTiles
    ? `, ${r.tilesShown} of its ${r.pageTiles} page tiles with their images ${r.fullMs.toFixed(0)} ms after it`
    : '';
  console.log(
    `  ${r.name}: first painted ${r.openMs.toFixed(0)} ms after the click${whole}; floor, ${r.floorTiles} tiles of the same ${r.tiles.length} images read and shown, ${r.floorOpenMs.toFixed(0)} ms; ratio ${(shown / r.floorOpenMs).toFixed(2)}; back to the dashboard ${r.backMs.toFixed(0)} ms`,
  );
  if (r.typing) {
    console.log(
      `    typing, key to painted frame: program ${typingLine(r.typing)}; floor, a plain field beside the tiles, ${typingLine(r.floorTyping)}; ratio p95 ${(pct(r.typing, 95) / pct(r.floorTyping, 95)).toFixed(2)}, first key ${(r.typing[0] / r.floorTyping[0]).toFixed(2)}`,
    );
  }
}
for (const warning of warnings) console.log(`  note: ${warning}`);
