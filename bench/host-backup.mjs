// Backup and restore of the reference record of a contractor (bench/reference/, brought in through Restore in a
// fresh data folder) through the native host (not part of the tests). The backup is timed
// from the save dialog's answer to the success message, with the peak memory of the host process and of the web
// process against the backup's size; the floor writes, flushes and renames the same bytes natively in the same
// run. The restore of that file into a fresh data folder is timed from the confirmation to the restored dashboard,
// against a floor in the same page that reads, parses and stores the same file.
//   node bench/host-backup.mjs
import {
  closeSync,
  fsyncSync,
  openSync,
  readdirSync,
  readFileSync,
  renameSync,
  statSync,
  unlinkSync,
  writeSync,
} from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startDisplay, startProgram, findWindow, pressKeys as keys } from '../src/tests/e2e/session.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
import { referenceBackup } from './reference/reference.mjs';
import { buildHost, restoreInto } from './webkitWindow.mjs';

buildHost('pelverin-probe');
const reference = await referenceBackup({ log: (line) => console.log(line) });
const companyName = reference.state.company.name;

const rssMb = (pid) => {
  try {
    return Number(readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmRSS:\s+(\d+)/)[1]) / 1024;
  } catch {
    return 0;
  }
};
/** The process that the host started under that name (WebKitWebProcess, WebKitNetworkProcess). */
const childOf = (hostPid, name) => {
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8').trim();
      const [, comm, rest] = stat.match(/^\d+ \((.*)\) (.*)$/);
      if (name.startsWith(comm) && Number(rest.split(' ')[1]) === hostPid) return Number(entry);
    } catch {}
  }
  return null;
};
/** Samples the peak resident memory of the given processes until stop() is called. */
const sampler = (pids) => {
  const peak = pids.map(() => 0);
  const timer = setInterval(() => pids.forEach((p, i) => (peak[i] = Math.max(peak[i], rssMb(p)))), 20);
  return () => (clearInterval(timer), peak);
};
/** Milliseconds at which a window of that name first shows, polled every 20 ms. */
const whenWindow = async (x, name, timeout = 120000) => {
  const until = Date.now() + timeout;
  while (Date.now() < until) {
    const out = await x.x('xdotool', 'search', '--onlyvisible', '--name', name).catch(() => '');
    if (out.trim()) return { at: performance.now(), id: out.trim().split('\n')[0] };
    await sleep(20);
  }
  throw new Error(`no window ${name}`);
};
const clickButton = async (x, program, label) => {
  const id = await findWindow(x, '^Pelverin — Ardensy Edition$');
  const { x: bx, y: by } = await program.report(`button-${label}`, 120000);
  await x.x('xdotool', 'mousemove', '--window', id, String(bx), String(by), 'click', '1');
};
// In the page: wait for the dashboard, then report where its Backup and Restore buttons are.
const buttons = `
  const buttonAt = async (label) => {
    for (let i = 0; i < 600; i++) {
      const b = [...document.querySelectorAll('button')].find((e) => e.textContent.trim() === label);
      if (b) { const r = b.getBoundingClientRect(); return { x: Math.round(r.x + r.width / 2), y: Math.round(r.y + r.height / 2) }; }
      await new Promise((r) => setTimeout(r, 100));
    }
    return null;
  };`;

const x = await startDisplay();
const work = await mkdtemp(join(tmpdir(), 'pelverin-backup-bench-'));
const target = join(work, 'bench-backup.json');
try {
  // ---- backup -------------------------------------------------------------------------------------------------
  const seeded = await restoreInto(x, { dataHome: join(work, 'data'), home: work, path: reference.path });
  if (seeded) console.log(`note, while restoring the reference record: ${seeded}`);
  // A fresh start of the program on the seeded data, so that the web process holds only what the page reads.
  const program = await startProgram(x, {
    dataHome: join(work, 'data'),
    env: { HOME: work },
    script: `${buttons}
    (async () => {
      // Where the backup's time goes, page-side: reading the images, making the text, making a blob of it and
      // asking the host to save that blob. Every host call passes JSON.stringify in the page: the wrapper sees the
      // backup's text being made and the call; the blob is made with the page's Blob when the text is handed over.
      const times = {};
      const stringify = JSON.stringify;
      JSON.stringify = function (value, ...rest) {
        const start = performance.now();
        const text = stringify.call(this, value, ...rest);
        const op = value && typeof value === 'object' ? value.op : undefined;
        if (op === 'hostWriteTextFileFromBlob') { times.call = start; report({ backupTimes: times }); }
        else if (text && text.length > 1e7) Object.assign(times, { stringifyMs: performance.now() - start, textLength: text.length });
        return text;
      };
      const PageBlob = Blob;
      window.Blob = function Blob(parts, options) {
        times.blobStart ??= performance.now();  // the first image's blob
        const blob = new PageBlob(parts, options);
        if (blob.size > 1e7) times.blobMs = performance.now() - times.blobStart;
        return blob;
      };
      window.Blob.prototype = PageBlob.prototype;
      report({ 'button-Backup': await buttonAt('Backup') });
    })();`,
  });
  // Memory is sampled from before the click (the idle page, its images not read) to the success message.
  await program.report('button-Backup');
  const hostPid = program.proc.pid;
  const webPid = childOf(hostPid, 'WebKitWebProcess');
  const networkPid = childOf(hostPid, 'WebKitNetworkProcess');
  const before = [rssMb(hostPid), rssMb(webPid), rssMb(networkPid)];
  const stopSampling = sampler([hostPid, webPid, networkPid]);
  await clickButton(x, program, 'Backup');
  const clicked = performance.now();
  const shownDialog = await whenWindow(x, '^Save File$', 1_800_000);
  const dialog = shownDialog.id;
  await sleep(300); // a dialog activated in the instant it is mapped gets GTK critical messages
  await keys(x, dialog, 'ctrl+a');
  await x.x('xdotool', 'type', '--delay', '2', target);
  await sleep(300);
  const asked = [rssMb(hostPid), rssMb(webPid), rssMb(networkPid)];
  await x.x('xdotool', 'key', 'Return');
  const answered = performance.now();
  const saved = await whenWindow(x, '^Pelverin$');
  const [hostPeak, webPeak, networkPeak] = stopSampling();
  const backupMs = saved.at - answered;
  // Click to message without the time the save dialog was open.
  const clickToMessageMs = shownDialog.at - clicked + backupMs;
  const size = statSync(target).size;
  const sizeMb = size / 1024 / 1024;
  await sleep(300);
  await keys(x, saved.id, 'Return');
  const b = await program.report('backupTimes');
  await program.stop();

  // The floor: the same bytes written, flushed and renamed over a file beside it, natively.
  const bytes = readFileSync(target);
  const floorStart = performance.now();
  const temp = join(work, '.floor.json.tmp');
  const fd = openSync(temp, 'w');
  for (let at = 0; at < bytes.length;) at += writeSync(fd, bytes, at, bytes.length - at);
  fsyncSync(fd);
  closeSync(fd);
  renameSync(temp, join(work, 'floor.json'));
  const floorMs = performance.now() - floorStart;
  unlinkSync(join(work, 'floor.json'));
  const parsed = JSON.parse(bytes.toString('utf8'));
  const imagesInFile = Object.keys(parsed.files).length;

  console.log(
    `backup of ${imagesInFile} images, ${sizeMb.toFixed(1)} MB (${size} bytes): ${clickToMessageMs.toFixed(0)} ms from the click to "Backup saved successfully." without the dialog's time (${(shownDialog.at - clicked).toFixed(0)} ms to the dialog, ${backupMs.toFixed(0)} ms from its answer; target <= 2000 ms from the answer); floor (write, flush, rename the same bytes natively) ${floorMs.toFixed(0)} ms; ratio ${(clickToMessageMs / floorMs).toFixed(2)}`,
  );
  console.log(
    `  page-side, before the dialog: ${b.textLength ? `the text (${(b.textLength / 1e6).toFixed(1)} M characters) made in ${b.stringifyMs.toFixed(0)} ms, ` : ''}the blob of the text made in ${(b.blobMs ?? 0).toFixed(0)} ms (from the first blob made to the whole)`,
  );
  const memory = (name, peak, idle, open) =>
    console.log(
      `  ${name} process peak ${peak.toFixed(0)} MB (idle before the click ${idle.toFixed(0)} MB, growth ${(peak - idle).toFixed(0)} MB = ${((peak - idle) / sizeMb).toFixed(2)}x the backup; ${open.toFixed(0)} MB with the dialog open): ${(peak / sizeMb).toFixed(2)}x the backup`,
    );
  memory('host', hostPeak, before[0], asked[0]);
  memory('web', webPeak, before[1], asked[1]);
  memory('network', networkPeak, before[2], asked[2]);
  console.log(`  (targets: host peak <= 1.5x the backup, web process <= 2x the backup)`);

  // ---- restore into a fresh data folder ------------------------------------------------------------------------
  // Timed in the page from the confirmation's answer to the restored dashboard painted (the company's name of the
  // backup shown), with where the time goes. The floor, in the same page right after: the same picked file read,
  // parsed, its images put in one transaction and its record in one write, into a database of its own.
  const fresh = await startProgram(x, {
    dataHome: join(work, 'fresh'),
    env: { HOME: work },
    script: `${buttons}
    (async () => {
      localStorage.setItem('pvn-arde-state-v1', JSON.stringify({ company: { name: 'Empty Co', completed: true }, register: [] }));
      if (!sessionStorage.getItem('set')) { sessionStorage.setItem('set', '1'); return location.reload(); }
      const now = () => performance.now();
      const times = { reads: {}, puts: 0, putCallsMs: 0, imageTransactions: new Set(), parseMs: 0 };
      let measuring = false;
      let picked = null;
      document.addEventListener('change', (event) => { if (event.target.files?.[0]) picked = event.target.files[0]; }, true);
      const alert = window.alert;
      window.alert = function (text) {
        if (measuring) { times.message = now(); times.messageText = String(text).slice(0, 40); }
        return alert.apply(this, arguments);
      };
      // Each way of reading: from its first call to the end of its last (reads in parts run side by side).
      const timeRead = (name, start) => {
        const span = (times.reads[name] ??= { from: start, to: start, calls: 0 });
        span.calls++;
        return () => (span.to = Math.max(span.to, now()));
      };
      const timeBlobRead = (name) => {
        const read = Blob.prototype[name];
        Blob.prototype[name] = function (...args) {
          const start = now();
          // The restore question is the host's own box, out of the page's reach: the page's first read of the
          // picked file, which it makes once the question is answered OK, marks the answer.
          if (this.size > 1e6 && times.confirmed === undefined) {
            times.confirmed = start;
            measuring = true;
          }
          const result = read.apply(this, args);
          if (measuring && this.size > 1e6) result.then(timeRead(name, start));
          return result;
        };
      };
      timeBlobRead('text');
      timeBlobRead('arrayBuffer');
      const decode = TextDecoder.prototype.decode;
      TextDecoder.prototype.decode = function (input, ...rest) {
        const start = now();
        try { return decode.call(this, input, ...rest); } finally {
          if (measuring && input && input.byteLength > 1e6) timeRead('decode', start)();
        }
      };
      const readAsText = FileReader.prototype.readAsText;
      FileReader.prototype.readAsText = function (...args) {
        const start = now();
        if (measuring) this.addEventListener('load', timeRead('readAsText', start));
        return readAsText.apply(this, args);
      };
      const parse = JSON.parse;
      JSON.parse = function (text, ...rest) {
        const start = now();
        try { return parse.call(this, text, ...rest); } finally {
          if (measuring && typeof text === 'string' && text.length > 1e6) times.parseMs += now() - start;
        }
      };
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        const start = now();
        const request = put.apply(this, args);
        if (!measuring) return request;
        const tx = this.transaction;
        if (this.name === 'files') {
          times.firstPut ??= start;
          times.putCallsMs = (times.putCallsMs || 0) + now() - start;
          times.puts++;
          if (!times.imageTransactions.has(tx)) {
            times.imageTransactions.add(tx);
            tx.addEventListener('complete', () => (times.imagesStored = now()));
          }
        } else if (tx.db.name === 'pvn-arde-record' && times.imagesStored && !times.recordPut) {
          times.recordPut = now();
          tx.addEventListener('complete', () => (times.recordStored = now()));
        }
        return request;
      };
      const painted = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
      const floor = async () => {
        // Read as the page reads: its bytes in one read, decoded at once (one text() read shown beside it).
        const start = now();
        const text = new TextDecoder().decode(await picked.arrayBuffer());
        const read = now();
        const whole = await picked.text();
        const readDecoded = now();
        if (whole.length !== text.length) throw new Error('the two reads differ');
        const backup = parse(text);
        const parsed = now();
        await new Promise((resolve) => { const r = indexedDB.deleteDatabase('bench-floor'); r.onsuccess = r.onerror = resolve; });
        // The restored images are not needed again in this throw-away data folder, and a second copy of a
        // contractor's images would not fit in the storage the web view gives the origin: the floor stores its
        // copy in their place.
        await new Promise((resolve) => { const r = indexedDB.deleteDatabase('pvn-arde-files'); r.onsuccess = r.onerror = resolve; });
        const db = await new Promise((resolve, reject) => {
          const r = indexedDB.open('bench-floor', 1);
          r.onupgradeneeded = () => { r.result.createObjectStore('files'); r.result.createObjectStore('parts'); };
          r.onsuccess = () => resolve(r.result);
          r.onerror = () => reject(r.error);
        });
        const write = (store, entries) => new Promise((resolve, reject) => {
          const tx = db.transaction(store, 'readwrite');
          for (const [key, value] of entries) put.call(tx.objectStore(store), value, key);
          tx.oncomplete = resolve;
          tx.onabort = () => reject(tx.error);
        });
        const opened = now();
        await write('files', Object.entries(backup.files));
        const imagesStored = now();
        await write('parts', [['main', backup.state]]);
        const recordStored = now();
        db.close();
        indexedDB.deleteDatabase('bench-floor');
        return {
          bytesMs: read - start, textMs: readDecoded - read, parseMs: parsed - readDecoded,
          imagesMs: imagesStored - opened, recordMs: recordStored - imagesStored,
          totalMs: read - start + (recordStored - readDecoded) - (opened - parsed), images: Object.keys(backup.files).length,
        };
      };
      const poll = setInterval(async () => {
        if (!measuring || times.dashboardSeen || !document.body.textContent.includes(${JSON.stringify(companyName)})) return;
        times.dashboardSeen = now();
        await painted();
        times.dashboard = now();
        clearInterval(poll);
        while (!times.message || !times.recordStored) await new Promise((r) => setTimeout(r, 20));
        measuring = false;
        const floorTimes = await floor();
        report({ restoreTimes: { ...times, imageTransactions: times.imageTransactions.size, floor: floorTimes } });
      }, 10);
      report({ 'button-Restore': await buttonAt('Restore') });
    })();`,
  });
  await clickButton(x, fresh, 'Restore');
  const chooser = (await whenWindow(x, '^Select File$', 60000)).id;
  await sleep(300); // as a user would: a dialog activated in the instant it is mapped gets GTK critical messages
  await keys(x, chooser, 'ctrl+l');
  await x.x('xdotool', 'type', '--delay', '2', target);
  await sleep(300);
  await x.x('xdotool', 'key', 'Return');
  const picked = performance.now();
  const question = await whenWindow(x, '^Pelverin$');
  await sleep(300); // a box answered in the instant it is mapped gets GTK critical messages
  await keys(x, question.id, 'alt+o'); // OK by its own key, a deliberate choice
  const t = await fresh.report('restoreTimes', 1_800_000);
  await fresh.stop().catch((e) => console.error(e.message));
  const f = t.floor;
  const span = (from, to) => (t[from] !== undefined && t[to] !== undefined ? (t[to] - t[from]).toFixed(0) : '?');
  const reads =
    Object.entries(t.reads)
      .map(([how, r]) => `${how} ${r.calls}x ${(r.to - r.from).toFixed(0)} ms`)
      .join(', ') || 'none timed';
  console.log(
    `restore of that file: ${(t.dashboard - t.confirmed).toFixed(0)} ms from the confirmation to the restored dashboard painted (target <= 3000 ms); floor (the same file read, parsed and stored in the same page) ${f.totalMs.toFixed(0)} ms; ratio ${((t.dashboard - t.confirmed) / f.totalMs).toFixed(2)}; file picked to question ${(question.at - picked).toFixed(0)} ms`,
  );
  console.log(
    `  page-side: reading the file (${reads}), parsing it ${t.parseMs.toFixed(0)} ms, storing ${t.puts} images in ${t.imageTransactions} transaction(s) ${span('firstPut', 'imagesStored')} ms (${t.putCallsMs.toFixed(0)} ms of it in the put calls), "${t.messageText}…" ${span('confirmed', 'message')} ms after the confirmation, dashboard seen ${span('imagesStored', 'dashboardSeen')} ms after the images and painted ${span('dashboardSeen', 'dashboard')} ms later; record stored ${span('imagesStored', 'recordStored')} ms after the images (its write ${span('recordPut', 'recordStored')} ms)`,
  );
  console.log(
    `  floor: ${f.images} images; read as bytes and decoded ${f.bytesMs.toFixed(0)} ms (with text() ${f.textMs.toFixed(0)} ms), parse ${f.parseMs.toFixed(0)} ms, images in one transaction ${f.imagesMs.toFixed(0)} ms, record in one write ${f.recordMs.toFixed(0)} ms`,
  );
} finally {
  await x.stop();
  await rm(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
}
