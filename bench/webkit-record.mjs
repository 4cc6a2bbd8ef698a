// The reference record of a contractor (bench/reference/) in the program's own engine (the host's test build,
// WebKitGTK, under Xvfb): its backup restored as a user restores it (Restore, the file chooser, OK to the
// question), written by the page, and found whole after a restart.
// - from the OK to the restored dashboard, and until the record is stored (the restore tells its message once
//   the record is stored; then no write of the record store for two seconds); the floor, in the same page afterwards: the parts the
//   page stored, put again in one transaction into a database of its own;
// - after a restart: everything there (company, workers, safety files, images); the start-up to the dashboard's
//   painted frame, against a bare WebKitGTK window (bench/host-floor.c) serving, as the program's origin on the
//   same storage, a page that does the reads the dashboard needs and shows the logo, and the same page showing
//   instead the HTML of the dashboard the program drew (what any code drawing this screen must at least pay
//   in this engine: its elements, styles and fonts); BENCH_RUNS of each, both
//   windows with the renderer the window benchmarks use (see keyTimingEnv; BENCH_DMABUF=1 for WebKit's default).
// Every window is waited for (a minute at least), so a loaded machine slows the figures, not the run.
// Run: dbus-run-session -- node bench/webkit-record.mjs (it builds the test build and the floor window first)
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startDisplay, startProgram } from '../src/tests/e2e/session.mjs';
import { referenceBackup } from './reference/reference.mjs';
import { buildHost, buttonAtScript, floorStart, keyTimingEnv, keyTimingNote, pickBackup } from './webkitWindow.mjs';
import { drawnDashboardScript } from './startupFloor.mjs';
import { median } from './realPage.mjs';

const runs = Number(process.env.BENCH_RUNS ?? 3);

buildHost('pelverin-probe', 'host-floor');
const reference = await referenceBackup({ log: (line) => console.log(line) });
const expected = {
  company: reference.state.company.name,
  people: reference.state.people.length,
  projects: reference.state.projects.length,
  images: reference.summary.images,
};

const helpers = `${buttonAtScript}
  const expected = ${JSON.stringify(expected)};
  const now = () => performance.now();
  const open = (name) => new Promise((resolve, reject) => {
    const r = indexedDB.open(name);
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
  const request = (r) => new Promise((resolve, reject) => { r.onsuccess = () => resolve(r.result); r.onerror = () => reject(r.error); });
  const painted = () => new Promise((resolve) => requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve(now());
    channel.port2.postMessage(0);
  }));
  const until = async (test, ms) => {
    for (const end = Date.now() + ms; Date.now() < end; await new Promise((r) => setTimeout(r, 50))) if (await test()) return true;
    return false;
  };
  /** What the stores hold: every part of the record store, and the image ids. */
  const readAll = async () => {
    const db = await open('pvn-arde-record');
    const tx = db.transaction('parts');
    const [keys, values] = await Promise.all([request(tx.objectStore('parts').getAllKeys()), request(tx.objectStore('parts').getAll())]);
    db.close();
    const files = await open('pvn-arde-files');
    const ids = await request(files.transaction('files').objectStore('files').getAllKeys());
    files.close();
    return { keys, values, ids };
  };
  /** Whether the stored record holds the reference record: its company, workers, safety files and images. */
  const whole = ({ keys, values, ids }) => {
    const main = values[keys.indexOf('main')];
    if (!main || !main.members) return false;
    const projects = (main.projects || []).filter((key) => keys.includes(key)).length;
    return main.members.company.name === expected.company && (main.members.people || []).length === expected.people &&
      projects === expected.projects && ids.length === expected.images;
  };
`;

const x = await startDisplay();
const home = await mkdtemp(join(tmpdir(), 'pelverin-webkit-record-'));

try {
  const dataHome = join(home, 'data');
  const first = await startProgram(x, {
    dataHome,
    env: { HOME: home },
    script: `${helpers}(async () => {
      const times = {};
      const writes = { started: 0, ended: 0, lastEndedAt: 0, spans: [] };
      const transaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
        const tx = transaction.call(this, stores, mode, ...rest);
        if (this.name === 'pvn-arde-record' && mode === 'readwrite') {
          writes.started++;
          const start = now();
          const end = () => { writes.ended++; writes.lastEndedAt = now(); writes.spans.push([start, writes.lastEndedAt]); };
          tx.addEventListener('complete', end);
          tx.addEventListener('abort', end);
        }
        return tx;
      };
      // The restore question is the host's own box, out of the page's reach: the page's first read of the
      // picked file, which it makes once the question is answered OK, marks the answer.
      for (const name of ['arrayBuffer', 'text']) {
        const read = Blob.prototype[name];
        Blob.prototype[name] = function (...args) {
          if (this.size > 1e6) times.confirmed ??= now();
          return read.apply(this, args);
        };
      }
      const alert = window.alert;
      window.alert = (text) => { times.message = now(); times.messageText = String(text); alert(text); };
      // A fresh data folder starts in the first-run set-up, which offers the restore itself.
      report({ 'button-Restore': await buttonAt('Restore a backup') });
      await until(() => times.message !== undefined, 1800000);
      await until(() => document.body.innerText.includes(expected.company.toUpperCase()) || document.body.innerText.includes(expected.company), 600000);
      times.dashboard = await painted();
      await until(() => writes.ended > 0 && writes.started === writes.ended && now() - writes.lastEndedAt > 2000, 600000);
      times.stored = writes.lastEndedAt;
      const stored = await readAll();
      // The floor: the same parts put again, in one transaction, into a database of its own.
      const floorDb = await new Promise((resolve) => {
        const r = indexedDB.open('bench-floor', 1);
        r.onupgradeneeded = () => r.result.createObjectStore('parts');
        r.onsuccess = () => resolve(r.result);
      });
      const t = now();
      await new Promise((resolve) => {
        const tx = floorDb.transaction('parts', 'readwrite');
        stored.keys.forEach((key, i) => tx.objectStore('parts').put(stored.values[i], key));
        tx.oncomplete = resolve;
      });
      const floorMs = now() - t;
      floorDb.close();
      indexedDB.deleteDatabase('bench-floor');
      const written = writes.spans.filter(([start]) => start >= times.confirmed);
      times.writes = written.length;
      times.writeMs = written.reduce((sum, [start, end]) => sum + end - start, 0);
      report({ first: { ...times, whole: whole(stored), parts: stored.keys.length, chars: JSON.stringify(stored.values).length, floorMs } });
      window.webkit.messageHandlers.probe.postMessage('close');
    })();`,
  });
  await pickBackup(x, first, reference.path);
  const written = await first.report('first', 1_800_000);
  await first.exited;
  const warnings = [];
  await first.stop().catch((e) => warnings.push(e.message));

  // Restarts: the program to its dashboard's painted frame, and the floor, a bare WebKitGTK window serving a page
  // as the program's origin on the same storage, doing the reads the dashboard needs (every part of the record
  // store, the image ids, the logo) and showing the logo; in turns.
  const restarts = [];
  // The program's dashboard as the first restart drew it, for the floor that draws the same HTML.
  let drawn = null;
  for (let run = 0; run < runs; run++) {
    const again = await startProgram(x, {
      dataHome,
      env: { HOME: home, ...keyTimingEnv },
      script: `${helpers}
      // The record store's writes from the page's load on (the script runs once it has loaded): a start that
      // changes nothing writes nothing.
      let startWrites = 0;
      const openTransaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
        if (this.name === 'pvn-arde-record' && mode === 'readwrite') startWrites++;
        return openTransaction.call(this, stores, mode, ...rest);
      };
      (async () => {
        // The frame painted once the dashboard is in the page, seen as the page changes (a poll would add its
        // interval to the program's figure and not to the floor's); then whether it shows the restored company.
        const shownAt = await new Promise((resolve) => {
          const drawn = () => [...document.querySelectorAll('button')].some((b) => b.textContent === 'Backup');
          const observer = new MutationObserver(() => {
            if (!drawn()) return;
            observer.disconnect();
            void painted().then(resolve);
          });
          observer.observe(document, { childList: true, subtree: true });
        });
        const shown = await until(() => document.body.innerText.includes(expected.company.toUpperCase()) || document.body.innerText.includes(expected.company), 600000);
        // A write would come within the writer's longest delay (2 s) of the start.
        await new Promise((resolve) => setTimeout(resolve, 3000));
        report({ second: { shown, shownAt, writes: startWrites, whole: ${run === 0} ? whole(await readAll()) : null, drawn: ${run === 0} ? ${drawnDashboardScript} : null } });
        window.webkit.messageHandlers.probe.postMessage('close');
      })();`,
    });
    const restarted = await again.report('second', 900_000);
    await again.exited;
    await again.stop().catch((e) => warnings.push(e.message));
    drawn ??= restarted.drawn;
    restarts.push({
      ...restarted,
      floor: await floorStart(x, dataHome, keyTimingEnv),
      drawnFloor: await floorStart(x, dataHome, keyTimingEnv, drawn),
    });
  }

  const w = written;
  const s = reference.summary;
  console.log(
    `reference record in WebKitGTK: backup of ${(s.backupBytes / 1e6).toFixed(0)} MB, ${s.images} images, ${s.workers} workers, ${s.safetyFiles} safety files:`,
  );
  console.log(
    `  restored: "${w.messageText.slice(0, 40)}…" ${(w.message - w.confirmed).toFixed(0)} ms after the OK, dashboard painted ${(w.dashboard - w.confirmed).toFixed(0)} ms after it`,
  );
  console.log(
    `  stored by the page ${w.whole ? 'whole' : 'NOT whole'} (${w.parts} parts, ${(w.chars / 1e6).toFixed(1)} MB of JSON) its last write ended ${(w.stored - w.confirmed).toFixed(0)} ms after the OK, in ${w.writes} write(s) from the OK on taking ${w.writeMs.toFixed(0)} ms; floor, the same parts put in one transaction: ${w.floorMs.toFixed(0)} ms; ratio of the writes ${(w.writeMs / w.floorMs).toFixed(2)}`,
  );
  for (const warning of warnings) console.log(`  note: ${warning}`);
  const r = restarts[0];
  console.log(
    `  after a restart: ${r.whole ? 'all there' : 'NOT all there'}; the floor read ${r.floor.parts} parts, ${r.floor.ids} image ids and ${r.floor.logo ? 'the logo' : 'no logo'}`,
  );
  console.log(`  start-ups with ${keyTimingNote}:`);
  for (const [i, run] of restarts.entries()) {
    console.log(
      `  start-up ${i + 1}: dashboard painted ${run.shownAt.toFixed(0)} ms after navigation start; floor ${run.floor.doneAt.toFixed(0)} ms; ratio ${(run.shownAt / run.floor.doneAt).toFixed(2)}; the dashboard's own HTML after the same reads ${run.drawnFloor.doneAt.toFixed(0)} ms; record-store writes from the load to 3 s after the dashboard: ${run.writes}`,
    );
  }
  const program = median(restarts.map((run) => run.shownAt));
  const floor = median(restarts.map((run) => run.floor.doneAt));
  const drawnFloor = median(restarts.map((run) => run.drawnFloor.doneAt));
  console.log(
    `  start-up median: program ${program.toFixed(0)} ms, floor ${floor.toFixed(0)} ms, ratio ${(program / floor).toFixed(2)} (goal <= 2)`,
  );
  console.log(
    `  the same reads, then the program's painted dashboard as plain HTML (${(drawn.body.length / 1e3).toFixed(0)} kB, no code of the program): ${drawnFloor.toFixed(0)} ms, ${(drawnFloor / floor).toFixed(2)}x the floor; the program ${(program / drawnFloor).toFixed(2)}x it`,
  );
} finally {
  await x.stop();
  await rm(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
}
