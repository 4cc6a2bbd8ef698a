// Backup and restore of the reference record of a contractor (bench/reference/, brought in through Restore in a
// fresh data folder) through the native host (not part of the tests). The backup is timed from the save
// dialog's answer to the success message, with the peak memory of the host, web and network processes against
// the backup's size; its floor is the same work done plainly in the same page and run (the image store read,
// one blob of the same strings made, that blob written durably through the host), and beside it node writes,
// flushes and renames the same bytes natively (the disk alone, named as such). Each phase of the backup and of its
// floor gives the CPU time the web, network and host processes spent in it (from /proc, sampled every 50 ms): on a
// loaded machine what overlaps only helps while cores are free, so CPU spent shows what waiting cannot. The restore of that file into a fresh data folder is timed from the confirmation to the restored dashboard,
// against a floor in the same page that reads, parses and stores the same file (durably, as the restore stores it).
//   node bench/host-backup.mjs          (BENCH_ONLY=restore: the restore alone, of the reference file;
//                                        BENCH_ONLY=backup: the backup alone)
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
/** CPU time (user + system, ms) the process has used so far, from /proc/PID/stat (clock ticks of 10 ms). */
const cpuMs = (pid) => {
  try {
    const rest = readFileSync(`/proc/${pid}/stat`, 'utf8')
      .replace(/^.*\) /s, '')
      .split(' ');
    return (Number(rest[11]) + Number(rest[12])) * 10;
  } catch {
    return 0;
  }
};
/** The wall clock in ms, as the page's performance.timeOrigin + performance.now() gives it. */
const wallNow = () => performance.timeOrigin + performance.now();
/**
 * Samples the CPU time of the given processes every 50 ms until stop() is called; stop() gives a function of two
 * wall-clock times (as the page reports them) that tells each process's CPU time between them.
 */
const cpuSampler = (pids) => {
  const samples = [];
  const take = () => samples.push([wallNow(), ...pids.map(cpuMs)]);
  take();
  const timer = setInterval(take, 50);
  const at = (t) => {
    let i = samples.findIndex(([st]) => st >= t);
    if (i <= 0) return (i === 0 ? samples[0] : samples.at(-1)).slice(1);
    const [t0, ...a] = samples[i - 1];
    const [t1, ...b] = samples[i];
    return a.map((v, j) => v + ((b[j] - v) * (t - t0)) / Math.max(1, t1 - t0));
  };
  return () => {
    clearInterval(timer);
    take();
    return (from, to) => {
      const a = at(from);
      return at(to).map((v, j) => v - a[j]);
    };
  };
};
const cpuText = ([host, web, network], wallMs) =>
  `CPU web ${web.toFixed(0)} + network ${network.toFixed(0)} + host ${host.toFixed(0)} = ${(host + web + network).toFixed(0)} ms (${((host + web + network) / wallMs).toFixed(2)} cores)`;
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
  // BENCH_ONLY=restore leaves the backup out and restores the reference record's own file.
  if (process.env.BENCH_ONLY !== 'restore') {
    const seeded = await restoreInto(x, { dataHome: join(work, 'data'), home: work, path: reference.path });
    if (seeded) console.log(`note, while restoring the reference record: ${seeded}`);
    // A fresh start of the program on the seeded data, so that the web process holds only what the page reads.
    // Page-side: when each step of the backup first shows, and when the message is told. Then, once the bench has
    // taken the program's file, the floor in the same page and engine: the image store read plainly (one
    // transaction, a getAll of some records at a time), one blob of the same strings made alone, and that blob
    // written durably through the host's one write of a blob (download beside the path, flush, rename) to the
    // same path.
    const program = await startProgram(x, {
      dataHome: join(work, 'data'),
      env: { HOME: work },
      script: `${buttons}
    (async () => {
      const now = () => performance.now();
      const steps = {};
      // How the page reads and makes blobs: the image store's getAll calls and the transactions they ran in, and
      // the blobs made with the time in their constructor; counted afresh for the floor. Nothing read is held here
      // (a listener on each request, or a set of the transactions, kept every image read alive until the end).
      let counts;
      let seen = new WeakSet();
      const resetCounts = () => {
        counts = { getAlls: 0, transactions: 0, blobs: 0, blobMs: 0 };
        seen = new WeakSet();
      };
      resetCounts();
      const getAll = IDBObjectStore.prototype.getAll;
      IDBObjectStore.prototype.getAll = function (...args) {
        if (this.name === 'files') {
          counts.getAlls++;
          if (!seen.has(this.transaction)) {
            seen.add(this.transaction);
            counts.transactions++;
          }
        }
        return getAll.apply(this, args);
      };
      const PageBlob = Blob;
      window.Blob = class extends PageBlob {
        constructor(...args) {
          const start = now();
          super(...args);
          counts.blobs++;
          counts.blobMs += now() - start;
        }
      };
      const countsNow = () => ({ ...counts });
      new MutationObserver(() => {
        const step = document.querySelector('[data-long-work-step]')?.textContent;
        if (step) steps[step.replace(/ [\\d,]+ of [\\d,]+$/, '')] ??= now();
      }).observe(document.body, { subtree: true, childList: true, characterData: true });
      const alert = window.alert;
      let path = null;
      const choose = hostApi.dialog.hostChooseSavePath;
      window.alert = function (text) {
        report({ backupTimes: { steps, message: now(), said: String(text), origin: performance.timeOrigin, counts: countsNow() } });
        resetCounts();
        alert.apply(this, arguments);
        // The bench closes the message and takes the file; then it closes this box and the floor runs.
        hostApi.dialog.hostShowMessage('The floor runs next.').then(floor).then(
          (f) => report({ floor: f }),
          (err) => report({ floor: { error: String(err) } }),
        );
      };
      const floor = async () => {
        const target = await choose({ defaultPath: 'floor.json', filters: [{ name: 'JSON', extensions: ['json'] }] });
        const start = now();
        const db = await new Promise((resolve, reject) => {
          const r = indexedDB.open('pvn-arde-files');
          r.onsuccess = () => resolve(r.result);
          r.onerror = () => reject(r.error);
        });
        const keys = [];
        const values = [];
        await new Promise((resolve, reject) => {
          const tx = db.transaction('files', 'readonly');
          const store = tx.objectStore('files');
          const next = (after) => {
            const range = after === undefined ? undefined : IDBKeyRange.lowerBound(after, true);
            const k = store.getAllKeys(range, 50);
            const v = store.getAll(range, 50);
            v.onsuccess = () => {
              keys.push(...k.result);
              values.push(...v.result);
              if (k.result.length === 50) next(k.result[49]);
            };
          };
          next();
          tx.oncomplete = resolve;
          tx.onabort = () => reject(tx.error);
        });
        db.close();
        const read = now();
        const parts = ['{"files":{'];
        keys.forEach((key, i) => parts.push((i ? ',' : '') + JSON.stringify(String(key)) + ':"', values[i], '"'));
        parts.push('}}');
        const blob = new Blob(parts, { type: 'application/json' });
        const made = now();
        await hostApi.file.hostWriteTextFile(target, blob);
        const written = now();
        return {
          images: keys.length, bytes: blob.size, readMs: read - start, blobMs: made - read, writeMs: written - made,
          origin: performance.timeOrigin, start, read, made, written, counts: countsNow(),
        };
      };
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
    const stopCpu = cpuSampler([hostPid, webPid, networkPid]);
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
    const saved = await whenWindow(x, '^Pelverin$', 1_800_000); // a loaded machine takes minutes
    const [hostPeak, webPeak, networkPeak] = stopSampling();
    const backupMs = saved.at - answered;
    // Click to message without the time the save dialog was open.
    const clickToMessageMs = shownDialog.at - clicked + backupMs;
    const size = statSync(target).size;
    const sizeMb = size / 1024 / 1024;
    const b = await program.report('backupTimes');
    // The program's file, counted, before the floor writes its own.
    const bytes = readFileSync(target);
    const parsed = JSON.parse(bytes.toString('utf8'));
    const imagesInFile = Object.keys(parsed.files).length;
    await sleep(300);
    await keys(x, saved.id, 'Return');
    // The floor: its box closed, its save dialog answered with a path beside the program's file.
    await sleep(500);
    const next = await whenWindow(x, '^Pelverin$');
    await sleep(300);
    await keys(x, next.id, 'Return');
    const floorDialog = await whenWindow(x, '^Save File$', 120000);
    await sleep(300);
    await keys(x, floorDialog.id, 'ctrl+a');
    await x.x('xdotool', 'type', '--delay', '2', join(work, 'floor.json'));
    await sleep(300);
    await x.x('xdotool', 'key', 'Return');
    const bf = await program.report('floor', 1_800_000);
    const cpuBetween = stopCpu();
    await program.stop();
    if (bf.error) throw new Error(`the floor failed: ${bf.error}`);
    const floorMs = bf.readMs + bf.blobMs + bf.writeMs;

    // Beside it: the same bytes written, flushed and renamed over a file beside it natively (not a floor of the
    // engine's work, only of the disk's).
    const nativeStart = performance.now();
    const temp = join(work, '.native.json.tmp');
    const fd = openSync(temp, 'w');
    for (let at = 0; at < bytes.length;) at += writeSync(fd, bytes, at, bytes.length - at);
    fsyncSync(fd);
    closeSync(fd);
    renameSync(temp, join(work, 'native.json'));
    const nativeMs = performance.now() - nativeStart;
    unlinkSync(join(work, 'native.json'));

    const readStep = b.steps['Reading images…'];
    const writeStep = b.steps['Writing the backup file…'];
    console.log(
      `backup of ${imagesInFile} images, ${sizeMb.toFixed(1)} MB (${size} bytes): ${backupMs.toFixed(0)} ms from the save dialog's answer to "${b.said}" (${clickToMessageMs.toFixed(0)} ms from the click without the dialog's time); floor (the same images read from the store, one blob of them made, written durably through the host, in the same page) ${floorMs.toFixed(0)} ms; ratio ${(backupMs / floorMs).toFixed(2)} (target <= 1.10)`,
    );
    const countsText = (c) =>
      `${c.getAlls} getAll calls in ${c.transactions} transaction(s); ${c.blobs} blob(s) made, ${c.blobMs.toFixed(0)} ms in their constructor`;
    const programCpu = (from, to) => cpuText(cpuBetween(b.origin + from, b.origin + to), to - from);
    const floorCpu = (from, to) => cpuText(cpuBetween(bf.origin + from, bf.origin + to), to - from);
    console.log(
      `  program, page-side: reading and making the blob ${(writeStep - readStep).toFixed(0)} ms (reading and encoding overlapped), writing ${(b.message - writeStep).toFixed(0)} ms`,
    );
    console.log(`    reading and making the blob: ${programCpu(readStep, writeStep)}; ${countsText(b.counts)}`);
    console.log(`    writing: ${programCpu(writeStep, b.message)}`);
    console.log(
      `  floor: ${bf.images} images, ${(bf.bytes / 1024 / 1024).toFixed(1)} MB (${bf.bytes} bytes): read ${bf.readMs.toFixed(0)} ms + blob ${bf.blobMs.toFixed(0)} ms + durable write ${bf.writeMs.toFixed(0)} ms, one after another`,
    );
    console.log(
      `    read: ${floorCpu(bf.start, bf.read)}; blob: ${floorCpu(bf.read, bf.made)}; write: ${floorCpu(bf.made, bf.written)}`,
    );
    console.log(`    ${countsText(bf.counts)}`);
    console.log(
      `  native write (not a floor: the same bytes written, flushed and renamed by node, no engine): ${nativeMs.toFixed(0)} ms`,
    );
    const memory = (name, peak, idle, open) =>
      console.log(
        `  ${name} process peak ${peak.toFixed(0)} MB (idle before the click ${idle.toFixed(0)} MB, growth ${(peak - idle).toFixed(0)} MB = ${((peak - idle) / sizeMb).toFixed(2)}x the backup; ${open.toFixed(0)} MB with the dialog open)`,
      );
    memory('host', hostPeak, before[0], asked[0]);
    memory('web', webPeak, before[1], asked[1]);
    memory('network', networkPeak, before[2], asked[2]);
    console.log(`  (target: web process growth <= 1.5x the backup)`);
  }

  // ---- restore into a fresh data folder ------------------------------------------------------------------------
  // BENCH_ONLY=backup leaves the restore out.
  if (process.env.BENCH_ONLY !== 'backup') {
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
        const times = { reads: {}, puts: 0, putCallsMs: 0, imageTransactions: new Set(), parseMs: 0, parseCalls: 0 };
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
          const span = (times.reads[name] ??= { from: start, to: start, calls: 0, ms: 0 });
          span.calls++;
          return () => {
            span.to = Math.max(span.to, now());
            span.ms += now() - start;
          };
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
            if (measuring && typeof text === 'string' && text.length > 1e6) {
              times.parseFrom ??= start;
              times.parseTo = now();
              times.parseMs += times.parseTo - start;
              times.parseCalls++;
            }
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
          } else if (tx.db.name === 'pvn-arde-record' && times.firstPut !== undefined && !times.recordPut) {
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
          let putCallsMs = 0;
          const write = (store, entries) => new Promise((resolve, reject) => {
            const tx = db.transaction(store, 'readwrite', { durability: 'strict' }); // on disk when done, as the restore's
            const start = now();
            for (const [key, value] of entries) put.call(tx.objectStore(store), value, key);
            putCallsMs += now() - start;
            tx.oncomplete = resolve;
            tx.onabort = () => reject(tx.error);
          });
          const opened = now();
          await write('files', Object.entries(backup.files));
          const imagesStored = now();
          const imagePutCallsMs = putCallsMs;
          await write('parts', [['main', backup.state]]);
          const recordStored = now();
          db.close();
          indexedDB.deleteDatabase('bench-floor');
          return {
            bytesMs: read - start, textMs: readDecoded - read, parseMs: parsed - readDecoded,
            imagesMs: imagesStored - opened, imagePutCallsMs, recordMs: recordStored - imagesStored,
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
    await x.x('xdotool', 'type', '--delay', '2', process.env.BENCH_ONLY === 'restore' ? reference.path : target);
    await sleep(300);
    await x.x('xdotool', 'key', 'Return');
    const picked = performance.now();
    const question = await whenWindow(x, '^Pelverin$');
    await sleep(300); // a box answered in the instant it is mapped gets GTK critical messages
    await keys(x, question.id, 'alt+o'); // OK by its own key, a deliberate choice
    const t = await fresh.report('restoreTimes', 1_800_000);
    await fresh.stop().catch((e) => console.error(e.message));
    const f = t.floor;
    // The file is read once its last part is decoded (its reads end before their decoding).
    t.readEnd = Math.max(...Object.values(t.reads).map((r) => r.to));
    t.readAndParsed = Math.max(t.readEnd, t.parseTo ?? 0);
    const span = (from, to) => (t[from] !== undefined && t[to] !== undefined ? (t[to] - t[from]).toFixed(0) : '?');
    const reads =
      Object.entries(t.reads)
        .map(
          ([how, r]) =>
            `${how} ${r.calls}x ${(r.to - r.from).toFixed(0)} ms from the first call to the last end, ${r.ms.toFixed(0)} ms in the calls`,
        )
        .join(', ') || 'none timed';
    console.log(
      `restore of that file: ${(t.dashboard - t.confirmed).toFixed(0)} ms from the confirmation to the restored dashboard painted; floor (the same file read, parsed and stored in the same page) ${f.totalMs.toFixed(0)} ms; ratio ${((t.dashboard - t.confirmed) / f.totalMs).toFixed(2)} (goal <= 1.0); file picked to question ${(question.at - picked).toFixed(0)} ms`,
    );
    console.log(
      `  page-side: reading the file (${reads}; read and decoded ${span('confirmed', 'readEnd')} ms after the confirmation), JSON.parse of texts over a million characters ${t.parseMs.toFixed(0)} ms in ${t.parseCalls} call(s) (the first ${span('readEnd', 'parseFrom')} ms after the file was read, the last ending ${span('confirmed', 'parseTo')} ms after the confirmation), checked and prepared ${span('readAndParsed', 'firstPut')} ms after the file was read and parsed, storing ${t.puts} images in ${t.imageTransactions} transaction(s) ${span('firstPut', 'imagesStored')} ms (${t.putCallsMs.toFixed(0)} ms of it in the put calls), "${t.messageText}…" ${span('confirmed', 'message')} ms after the confirmation, dashboard seen ${span('imagesStored', 'dashboardSeen')} ms after the images and painted ${span('dashboardSeen', 'dashboard')} ms later; record stored ${span('imagesStored', 'recordStored')} ms after the images (its write ${span('recordPut', 'recordStored')} ms)`,
    );
    console.log(
      `  floor: ${f.images} images; read as bytes and decoded ${f.bytesMs.toFixed(0)} ms (with text() ${f.textMs.toFixed(0)} ms), parse ${f.parseMs.toFixed(0)} ms, images in one transaction ${f.imagesMs.toFixed(0)} ms (${f.imagePutCallsMs.toFixed(0)} ms of it in the put calls), record in one write ${f.recordMs.toFixed(0)} ms`,
    );
  }
} finally {
  await x.stop();
  await rm(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
}
