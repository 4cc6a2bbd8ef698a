// Page tiles in the program's own engine (the host's test build, WebKitGTK, under Xvfb): a company with 8
// company documents holding 160 scanned pages (not part of the tests).
// - The first opening after start-up while the images have no previews yet (as after a restore): a key typed
//   right after the click, typing into the company name at a steady 10 keys a second while the previews are
//   made, and the time until every tile shows its preview.
// - After a restart, the previews stored: the key right after the click, and typing at 10 keys a second.
// - Which images the dashboard reads from the image store at start.
// A key is timed from when it is sent (one xdotool reading its standard input, so it leaves at once) to the
// frame painted after its input, on the wall clock in both the page and this script, so a key that waits for a
// busy page counts; the click to the screen painted likewise.
// The floor, once the program has ended: a bare WebKitGTK window (bench/host-floor.c) serving a page as the
// program's origin on its storage, whose button opens a plain field and the same number of tiles of the same
// previews, read from the preview store when it is clicked; clicked, keyed and typed the same way.
//   dbus-run-session -- node bench/host-tiles.mjs [documents] [pages per document]
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startDisplay, startProgram, findWindow } from '../src/tests/e2e/session.mjs';
import {
  floorWindowName,
  keySender,
  keyTimingEnv,
  keyTimingNote,
  mainWindowName,
  startFloor,
  buildHost,
} from './webkitWindow.mjs';

const documents = Number(process.argv[2] || 8);
const pagesEach = Number(process.argv[3] || 20);
const pages = documents * pagesEach;
const typed = 30;

buildHost('pelverin-probe', 'host-floor');

const pct = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor((xs.length * p) / 100))];
const median = (xs) => pct(xs, 50);
const figures = (xs) =>
  `median ${median(xs).toFixed(0)} ms, p95 ${pct(xs, 95).toFixed(0)} ms, longest ${Math.max(...xs).toFixed(0)} ms`;

// In the page: the helpers every run shares. `painted` reports, for each input event, the wall-clock time of
// the frame painted after it; `buttonAt` waits for a button and reports where it is.
const helpers = `
  const wall = () => performance.timeOrigin + performance.now();
  const afterPaint = () => new Promise((resolve) => requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve(wall());
    channel.port2.postMessage(0);
  }));
  let inputs = 0;
  let paintedInputs = 0;
  document.addEventListener('input', () => {
    const n = inputs++;
    void afterPaint().then((at) => {
      paintedInputs++;
      report({ ['painted' + n]: at });
    });
  }, true);
  const until = async (test, ms = 120000) => {
    for (const end = Date.now() + ms; Date.now() < end; await new Promise((r) => setTimeout(r, 20))) {
      const value = test();
      if (value) return value;
    }
    throw new Error('timed out');
  };
  const centre = (element) => {
    const r = element.getBoundingClientRect();
    return { x: Math.round(r.x + r.width / 2), y: Math.round(r.y + r.height / 2) };
  };
  const buttonNamed = (label) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === label);
  // The company's first field takes the focus as soon as the screen is there, so a key typed right after the
  // click lands in it, as it would once the user has clicked into it.
  const focusWhenShown = (selector, name) => {
    const observer = new MutationObserver(() => {
      const field = document.querySelector(selector);
      if (!field) return;
      observer.disconnect();
      field.focus();
      void afterPaint().then((at) => report({ [name]: at }));
    });
    observer.observe(document.body, { childList: true, subtree: true });
  };
  const tileCount = () => document.querySelectorAll('[data-page-tile]').length;
  const tiles = () => [...document.querySelectorAll('[data-page-tile] img')];
  /** Every image in the window has been loaded (those further down load when they come near it). */
  const shownLoaded = () => [...document.querySelectorAll('img')].every((img) => {
    const r = img.getBoundingClientRect();
    return r.bottom < 0 || r.top > innerHeight || r.width === 0 || img.complete;
  });
  /** Every tile shows an image no larger than a preview (a full scan is hundreds of kilobytes). */
  const allPreviews = () =>
    tileCount() === ${pages} && tiles().length === ${pages} && tiles().every((img) => img.src.length < 60000);
`;

// The floor's page: a button that opens a plain field and the places of as many tiles, then shows the first
// previews of the preview store in them.
const floorPage = `<!doctype html><title>floor</title><body><script>
const report = (value) => window.webkit.messageHandlers.floor.postMessage(JSON.stringify(value));
${helpers}
(async () => {
  const layer = document.createElement('div');
  layer.style.cssText = 'padding:20px';
  const open = document.createElement('button');
  open.textContent = 'Open floor';
  layer.appendChild(open);
  document.body.appendChild(layer);
  open.addEventListener('click', async () => {
    // As the screen draws its field and its tiles' places at once, and the previews as they are read.
    const field = document.createElement('input');
    layer.appendChild(field);
    field.focus();
    const grid = document.createElement('div');
    grid.style.cssText = 'display:flex;flex-wrap:wrap;gap:8px;max-width:1020px';
    const places = Array.from({ length: ${pages} }, () => {
      const img = document.createElement('img');
      img.width = 74;
      img.height = 96;
      img.decoding = 'async';
      img.loading = 'lazy';
      img.style.cssText = 'display:block;width:74px;height:96px;object-fit:cover;border:1px solid #ccc';
      grid.appendChild(img);
      return img;
    });
    layer.appendChild(grid);
    const db = await new Promise((resolve, reject) => {
      const r = indexedDB.open('pvn-arde-previews');
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    const tx = db.transaction('previews');
    const all = tx.objectStore('previews').getAll();
    await new Promise((resolve) => (tx.oncomplete = resolve));
    db.close();
    all.result.slice(0, ${pages}).forEach((src, i) => (places[i].src = src));
    void afterPaint().then(async (at) => {
      report({ floorShown: at });
      await until(shownLoaded);
      await afterPaint();
      report({ floorSettled: true });
    });
  }, { once: true });
  await afterPaint();
  report({ floor: { ...centre(open), previews: await new Promise((resolve) => {
    const r = indexedDB.open('pvn-arde-previews');
    r.onsuccess = () => { const c = r.result.transaction('previews').objectStore('previews').count(); c.onsuccess = () => { r.result.close(); resolve(c.result); }; };
  }) } });
})().catch((err) => report({ failed: String(err) }));
</script>`;

const x = await startDisplay();
const work = await mkdtemp(join(tmpdir(), 'pelverin-tiles-bench-'));
const dataHome = join(work, 'data');

/** Clicks at a point of the window, then sends one key; gives the wall-clock times of both. */
async function clickThenKey(windowName, at) {
  const id = await findWindow(x, windowName);
  await x.x('xdotool', 'windowactivate', '--sync', id);
  const sender = keySender(x);
  try {
    const clicked = sender.command(`mousemove --window ${id} ${at.x} ${at.y} click 1`);
    return { clicked, sent: sender.key('a'), sender };
  } catch (err) {
    await sender.close();
    throw err;
  }
}

/** Sends `count` keys at a steady 10 a second; gives the wall-clock time each was sent. */
const typeSteadily = (sender, count) => sender.keys(Array(count).fill('b'), 100);

const paintedAfter = async (who, from, sent) => {
  const out = [];
  for (let i = 0; i < sent.length; i++) out.push((await who.report('painted' + (from + i), 120000)) - sent[i]);
  return out;
};

try {
  // ---- seeding: scanned pages made on a canvas, each different, and the record in the record store --------------
  const seeding = await startProgram(x, {
    dataHome,
    env: { HOME: work, ...keyTimingEnv },
    script: `${helpers}
    (async () => {
      await until(() => buttonNamed('Company') || buttonNamed('Backup'));
      const open = (name, version, upgrade) => new Promise((resolve, reject) => {
        const r = indexedDB.open(name, version);
        r.onupgradeneeded = () => upgrade(r.result);
        r.onsuccess = () => resolve(r.result);
        r.onerror = () => reject(r.error);
      });
      const done = (tx) => new Promise((resolve, reject) => { tx.oncomplete = resolve; tx.onabort = () => reject(tx.error); });
      const canvas = document.createElement('canvas');
      canvas.width = 1202;
      canvas.height = 1700;
      const g = canvas.getContext('2d');
      const grain = g.createImageData(canvas.width, 200);
      const files = await open('pvn-arde-files', 1, (db) => db.createObjectStore('files'));
      const ids = [];
      let chars = 0;
      for (let i = 0; i < ${pages}; i++) {
        g.fillStyle = '#f7f5ef';
        g.fillRect(0, 0, canvas.width, canvas.height);
        // A scanner's grain over part of the page, then lines of type.
        for (let p = 0; p < grain.data.length; p += 4) {
          const v = 235 + ((Math.random() * 20) | 0);
          grain.data[p] = grain.data[p + 1] = grain.data[p + 2] = v;
          grain.data[p + 3] = 255;
        }
        for (let y = 0; y < canvas.height; y += 600) g.putImageData(grain, 0, y);
        g.fillStyle = '#222';
        g.font = 'bold 42px sans-serif';
        g.fillText('Certificate of compliance ' + (i + 1), 90, 150);
        g.font = '24px sans-serif';
        for (let line = 0; line < 48; line++) {
          g.fillText('Clause ' + (line + 1) + ': the contractor holds the cover required for page ' + (i + 1) + ' of this file.', 90, 240 + line * 29);
        }
        const image = canvas.toDataURL('image/jpeg', 0.85);
        chars += image.length;
        const id = 'fscan' + String(i).padStart(4, '0');
        ids.push(id);
        const tx = files.transaction('files', 'readwrite');
        tx.objectStore('files').put(image, id);
        await done(tx);
      }
      files.close();
      const companyDocs = Array.from({ length: ${documents} }, (_, d) => ({
        id: 'cd' + d, code: 'A06', label: 'Letter of Good Standing ' + (d + 1), issueDate: '2026-01-05', expiryDate: '2027-01-05',
        pages: ids.slice(d * ${pagesEach}, (d + 1) * ${pagesEach}),
      }));
      const members = {
        company: { completed: true, name: 'Tile Bench Co', short: 'TBC', prefix: 'TBC-SF', regionalContacts: [], logoId: '', sigId: '' },
        companyDocs, people: [], register: [], activeProjectId: null, registerRev: '01',
      };
      const record = await open('pvn-arde-record', 1, (db) => { db.createObjectStore('parts'); db.createObjectStore('aside'); });
      const tx = record.transaction('parts', 'readwrite');
      tx.objectStore('parts').put({ members, projects: [] }, 'main');
      await done(tx);
      record.close();
      report({ seeded: { images: ids.length, averageKb: chars / ids.length / 1024 } });
    })().catch((err) => report({ seeded: { error: String(err) } }));`,
  });
  const seeded = await seeding.report('seeded', 600000);
  await seeding.stop();
  if (seeded.error) throw new Error(seeded.error);

  // ---- the first opening, the images without previews ------------------------------------------------------------
  const first = await startProgram(x, {
    dataHome,
    env: { HOME: work, ...keyTimingEnv },
    script: `${helpers}
    (async () => {
      // The image store's reads while the dashboard starts: values read, and their characters.
      const reads = { values: 0, chars: 0 };
      const get = IDBObjectStore.prototype.get;
      IDBObjectStore.prototype.get = function (...args) {
        const request = get.apply(this, args);
        if (this.name === 'files') request.addEventListener('success', () => {
          reads.values++;
          reads.chars += typeof request.result === 'string' ? request.result.length : 0;
        });
        return request;
      };
      const button = await until(() => document.body.textContent.includes('Tile Bench Co') && buttonNamed('Company'));
      await afterPaint();
      await new Promise((r) => setTimeout(r, 1000));
      report({ dashboard: { ...reads, images: document.querySelectorAll('img').length } });
      focusWhenShown('[data-card="details"] input', 'companyShown');
      report({ company: centre(button) });
      await until(() => tileCount() === ${pages});
      const start = wall();
      await until(allPreviews, 600000);
      report({ previewsShown: wall() - start });
    })().catch((err) => report({ failed: String(err) }));`,
  });
  const dashboard = await first.report('dashboard', 120000);
  const firstKey = await clickThenKey(mainWindowName, await first.report('company', 60000));
  const firstShown = await first.report('companyShown', 120000);
  const firstPainted = await first.report('painted0', 120000);
  // On at once, while the previews are made.
  const firstTyping = await paintedAfter(first, 1, await typeSteadily(firstKey.sender, typed));
  await firstKey.sender.close();
  const previewsMs = await first.report('previewsShown', 600000);
  await first.stop();

  // ---- after a restart: the opening with previews, typing, and the floor -------------------------------------------
  const program = await startProgram(x, {
    dataHome,
    env: { HOME: work, ...keyTimingEnv },
    script: `${helpers}
    (async () => {
      const button = await until(() => document.body.textContent.includes('Tile Bench Co') && buttonNamed('Company'));
      await afterPaint();
      await new Promise((r) => setTimeout(r, 1000));
      focusWhenShown('[data-card="details"] input', 'companyShown');
      report({ company: centre(button) });
      await until(allPreviews, 120000);
      await until(shownLoaded);
      await afterPaint();
      report({ settled: true });
    })().catch((err) => report({ failed: String(err) }));`,
  });
  const opened = await clickThenKey(mainWindowName, await program.report('company', 120000));
  const shown = await program.report('companyShown', 120000);
  const painted = await program.report('painted0', 120000);
  await program.report('settled', 120000);
  const typing = await paintedAfter(program, 1, await typeSteadily(opened.sender, typed));
  await opened.sender.close();
  await program.stop();

  // ---- the floor: a bare window of the same origin on the same storage --------------------------------------------
  const floor = await startFloor(x, dataHome, floorPage, keyTimingEnv);
  const floorAt = await floor.report('floor', 120000);
  const previewCount = floorAt.previews;
  const floorKey = await clickThenKey(floorWindowName, floorAt);
  const floorShown = await floor.report('floorShown', 120000);
  const floorPainted = await floor.report('painted0', 120000);
  await floor.report('floorSettled', 120000);
  const floorTyping = await paintedAfter(floor, 1, await typeSteadily(floorKey.sender, typed));
  await floorKey.sender.close();
  await floor.stop();

  const ratio = (a, b) => `${(a / b).toFixed(2)}x`;
  console.log(
    `${documents} company documents, ${pages} scanned pages of ${seeded.averageKb.toFixed(0)} KB on average; ${previewCount} previews stored`,
  );
  console.log(
    `dashboard at start: ${dashboard.values} values read from the image store (${(dashboard.chars / 1e6).toFixed(2)} M characters), ${dashboard.images} images in the page`,
  );
  console.log(`both windows drawn by ${keyTimingNote}`);
  const firstKeyMs = firstPainted - firstKey.sent;
  console.log(
    `first opening, no previews yet: key right after the click to its painted frame ${firstKeyMs.toFixed(0)} ms, floor ${(floorPainted - floorKey.sent).toFixed(0)} ms: ${ratio(firstKeyMs, floorPainted - floorKey.sent)} (goal <= 1.2x); click to the screen painted ${(firstShown - firstKey.clicked).toFixed(0)} ms; every tile showing its preview ${previewsMs.toFixed(0)} ms after the tiles were there`,
  );
  console.log(
    `  typing at 10 keys a second while the previews are made: ${figures(firstTyping)}; floor ${figures(floorTyping)}; p95 ${ratio(pct(firstTyping, 95), pct(floorTyping, 95))} (goal <= 1.5x)`,
  );
  console.log(`  each key: ${firstTyping.map((t) => t.toFixed(0)).join(' ')}`);
  const key = painted - opened.sent;
  const floorKeyMs = floorPainted - floorKey.sent;
  console.log(
    `opening with previews: key right after the click to its painted frame ${key.toFixed(0)} ms, floor ${floorKeyMs.toFixed(0)} ms: ${ratio(key, floorKeyMs)} (goal <= 1.2x); click to the screen painted ${(shown - opened.clicked).toFixed(0)} ms, floor ${(floorShown - floorKey.clicked).toFixed(0)} ms`,
  );
  console.log(
    `typing at 10 keys a second, key sent to painted frame: company name ${figures(typing)}; floor ${figures(floorTyping)}; p95 ${ratio(pct(typing, 95), pct(floorTyping, 95))} (goal <= 1.5x)`,
  );
  console.log(`  each key, company name: ${typing.map((t) => t.toFixed(0)).join(' ')}`);
  console.log(`  each key, floor: ${floorTyping.map((t) => t.toFixed(0)).join(' ')}`);
} finally {
  await x.stop();
  await rm(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
}
