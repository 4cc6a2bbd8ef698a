// A 20 MB record in the program's own engine (the host's test build, WebKitGTK, under Xvfb): restored from a
// backup through the dashboard's restore (its question answered OK), written by the page, and found whole
// after a restart. Prints the time from the restore to the record being stored, against the floor of one
// plain IndexedDB put of the same record in the same page, and the restart's start-up to the dashboard.
// Run: cmake --build build && dbus-run-session -- node bench/webkit-record.mjs
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startDisplay, startProgram, findWindow, keys, sleep } from '../src/tests/e2e/session.mjs';

const mb = Number(process.env.BENCH_MB ?? 20);
const x = await startDisplay();
const home = await mkdtemp(join(tmpdir(), 'pelverin-webkit-record-'));

const helpers = `
  const open = (name) => new Promise((resolve, reject) => {
    const r = indexedDB.open(name);
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
  const request = (r) => new Promise((resolve, reject) => { r.onsuccess = () => resolve(r.result); r.onerror = () => reject(r.error); });
  /** Characters of saved edits in the stored safety file, and whether the company came through. */
  const storedSize = async () => {
    const db = await open('pvn-arde-record');
    if (!db.objectStoreNames.contains('parts')) { db.close(); return 0; }
    const tx = db.transaction('parts');
    const main = await request(tx.objectStore('parts').get('main'));
    const project = main && main.projects[0] ? await request(tx.objectStore('parts').get(main.projects[0])) : null;
    if (!project || !project.overrides || main.members.company.name !== 'Large Record Co') return db.close(), 0;
    let size = 0;
    for (const key of Object.values(project.overrides)) size += (await request(tx.objectStore('parts').get(key)))?.html.length ?? 0;
    db.close();
    return size;
  };
  const until = async (test, ms) => {
    for (const end = Date.now() + ms; Date.now() < end; await new Promise((r) => setTimeout(r, 50))) if (await test()) return true;
    return false;
  };
`;

const build = `
  const html = '<p>Edited paragraph of a master document with its wording kept as saved.</p>';
  const overrides = {};
  let size = 0;
  for (let i = 0; size < ${mb} * 1e6; i++) {
    const body = html.repeat(2000) + i;
    overrides['X' + i] = { html: body, date: '2026-03-05' };
    size += body.length;
  }
  const state = {
    company: { completed: true, name: 'Large Record Co' }, register: [], companyDocs: [], people: [],
    projects: [{ id: 'P1700000000001', fields: { projectName: 'Large file' }, overrides }], activeProjectId: 'P1700000000001',
  };
`;

try {
  const dataHome = join(home, 'data');
  const first = await startProgram(x, {
    dataHome,
    script: `${helpers}(async () => {
      ${build}
      await until(() => document.querySelector('[data-restore-input]'), 30000);
      const input = document.querySelector('[data-restore-input]');
      const picked = new DataTransfer();
      picked.items.add(new File([JSON.stringify({ app: 'pelverin-arde', state, files: {} })], 'large.json', { type: 'application/json' }));
      input.files = picked.files;
      input.dispatchEvent(new Event('change', { bubbles: true }));
      await until(() => document.body.innerText.toLowerCase().includes('large record co'), 60000);
      const shownAt = performance.now();
      const stored = await until(async () => (await storedSize()) >= size, 60000);
      const storedMs = performance.now() - shownAt;
      // The floor: one plain put of the same record into a database of its own, in this page.
      const floorDb = await new Promise((resolve) => {
        const r = indexedDB.open('bench-floor', 1);
        r.onupgradeneeded = () => r.result.createObjectStore('s');
        r.onsuccess = () => resolve(r.result);
      });
      const t = performance.now();
      await new Promise((resolve) => {
        const tx = floorDb.transaction('s', 'readwrite');
        tx.objectStore('s').put(state, 'record');
        tx.oncomplete = resolve;
      });
      const floorMs = performance.now() - t;
      floorDb.close();
      report({ first: { stored, storedMs, floorMs, size } });
      window.webkit.messageHandlers.probe.postMessage('close');
    })();`,
  });
  await keys(x, await findWindow(x, '^Pelverin$', 60000), 'Return'); // the restore's question: OK
  await sleep(500);
  await keys(x, await findWindow(x, '^Pelverin$', 30000), 'Return'); // "Backup restored. …"
  const written = await first.report('first', 180000);
  await first.exited;
  await first.stop();

  const second = await startProgram(x, {
    dataHome,
    script: `${helpers}(async () => {
      const shown = await until(() => document.body.innerText.toLowerCase().includes('large record co'), 60000);
      const shownAt = performance.now();
      // The floor: the same read of every part, in this page, once shown.
      const t = performance.now();
      const db = await open('pvn-arde-record');
      const tx = db.transaction('parts');
      await Promise.all([request(tx.objectStore('parts').getAllKeys()), request(tx.objectStore('parts').getAll())]);
      db.close();
      const readMs = performance.now() - t;
      report({ second: { shown, shownAt, readMs, size: await storedSize() } });
      window.webkit.messageHandlers.probe.postMessage('close');
    })();`,
  });
  const restarted = await second.report('second', 120000);
  await second.exited;
  await second.stop();

  console.log(`record with ${(written.size / 1e6).toFixed(1)} MB of saved edits in WebKitGTK:`);
  console.log(`  restored, then stored by the page ${written.stored ? 'in full' : 'NOT in full'} ${written.storedMs.toFixed(0)} ms after it was shown (coalescing pause included); floor, one plain put of the same record: ${written.floorMs.toFixed(0)} ms`);
  console.log(`  after a restart: ${restarted.size === written.size ? 'all' : 'NOT all'} ${(restarted.size / 1e6).toFixed(1)} MB there; dashboard shown ${restarted.shownAt.toFixed(0)} ms after navigation start; floor, reading every part of the record store in that page: ${restarted.readMs.toFixed(0)} ms`);
} finally {
  await x.stop();
  await rm(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
}
