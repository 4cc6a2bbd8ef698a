// Start-up benchmark: the real root (on the shell test page) starting with 400 stored page images (~80 MB)
// and 20 safety files, from the page script's start to the home view, against the floor measured in the same
// page run: reading the same image records from the image store and parsing the same state JSON.
// Run: node bench/startup.mjs   (prints figures; takes about a minute)
import { openShellHarness } from '../e2e/shell-harness/harness.mjs';

const images = 400;
const imageChars = 200_000;
const projects = 20;
const runs = 5;

const harness = await openShellHarness();
try {
  let { page } = await harness.launch();
  await page.evaluate(
    async ({ images, imageChars, projects }) => {
      const { storage } = window.__shell;
      const b64 = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
      const db = await storage.openFileStore();
      const ids = [];
      for (let i = 0; i < images; i++) {
        let body = '';
        const chunk = Array.from({ length: 1000 }, () => b64[(Math.random() * 64) | 0]).join('');
        while (body.length < imageChars) body += chunk;
        const id = 'fbench' + i.toString(36).padStart(4, '0');
        ids.push(id);
        await new Promise((resolve, reject) => {
          const tx = db.transaction('files', 'readwrite');
          tx.objectStore('files').put('data:image/jpeg;base64,' + body, id);
          tx.oncomplete = resolve;
          tx.onerror = () => reject(tx.error);
        });
      }
      db.close();
      const state = window.__root.state;
      const list = [];
      for (let p = 0; p < projects; p++) {
        const pages = ids.slice(p * 10, p * 10 + 10);
        list.push({
          id: 'P17000000000' + String(p).padStart(2, '0'),
          createdAt: '2026-03-05',
          fields: { projectName: 'Substation survey ' + p, siteName: 'Site ' + p, scope: 'Thermographic survey of MV switchgear. '.repeat(20) },
          selectedDocIds: state.register.map((e) => e.id),
          appointees: {},
          personnelIds: [],
          ra: { assessor: 'A. Assessor', date: '2026-03-05', rows: Array.from({ length: 12 }, (_, i) => ({ id: 'r' + i, activity: 'Activity ' + i, hazard: 'Hazard', risk: 'Risk', persons: 'Team', controls: 'Controls '.repeat(10), l: 3, s: 4, rl: 1, rs: 4 })) },
          ms: { mode: 'upload', pages, overview: '', sequence: [], plant: '', ppe: '', permits: '', supervision: '', emergency: '' },
          overrides: {},
          clientUploads: { C03: { pages: ids.slice(200 + p * 10, 200 + p * 10 + 10) } },
        });
      }
      window.__root.setState((s) => ({ ...s, company: { ...s.company, name: 'Bench Co', completed: true }, projects: list, activeProjectId: list[0].id }));
      await new Promise((r) => setTimeout(r, 100));
      window.dispatchEvent(new Event('pagehide'));
    },
    { images, imageChars, projects },
  );

  // The floor: open the image store, read every record, parse the state JSON.
  const floorRead = async () => {
    const t0 = performance.now();
    const db = await new Promise((resolve, reject) => {
      const r = indexedDB.open('pvn-arde-files', 1);
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    const read = await new Promise((resolve) => {
      const tx = db.transaction('files', 'readonly');
      const store = tx.objectStore('files');
      const keys = store.getAllKeys();
      const values = store.getAll();
      tx.oncomplete = () => resolve({ keys: keys.result, values: values.result });
    });
    db.close();
    const state = JSON.parse(localStorage.getItem('pvn-arde-state-v1'));
    const ms = performance.now() - t0;
    return { ms, images: read.keys.length, mb: read.values.reduce((n, v) => n + v.length, 0) / 1e6, projects: state.projects.length };
  };

  const results = [];
  for (let run = 0; run < runs; run++) {
    // Same page run: the root starts, then the floor is read (the store is warm by then).
    ({ page } = await harness.launch());
    await page.waitForFunction(() => window.__homeAt !== undefined);
    const startUp = await page.evaluate(() => window.__homeAt - window.__startedAt);
    const shown = await page.evaluate(() => Object.keys(window.__root.files).length);
    const warm = await page.evaluate(floorRead);
    // A fresh browser on a blank page of the same origin: the floor read cold, as the root reads it.
    ({ page } = await harness.launch({ waitForHome: false, path: 'blank.html' }));
    const cold = await page.evaluate(floorRead);
    results.push({ startUp, shown, warm: warm.ms, cold: cold.ms, images: warm.images, mb: warm.mb, projects: warm.projects });
  }
  const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  const f = results[0];
  console.log(`start-up with ${f.images} images (${f.mb.toFixed(1)} MB of data URLs) and ${f.projects} safety files; ${f.shown} images in the files map`);
  for (const [i, r] of results.entries()) {
    console.log(`  run ${i + 1}: start-up ${r.startUp.toFixed(0)} ms; floor in the same run (warm) ${r.warm.toFixed(0)} ms, ratio ${(r.startUp / r.warm).toFixed(2)}; floor in a fresh browser (cold) ${r.cold.toFixed(0)} ms, ratio ${(r.startUp / r.cold).toFixed(2)}`);
  }
  const ms = median(results.map((r) => r.startUp));
  const warm = median(results.map((r) => r.warm));
  const cold = median(results.map((r) => r.cold));
  console.log(`median: start-up ${ms.toFixed(0)} ms; warm floor ${warm.toFixed(0)} ms (ratio ${(ms / warm).toFixed(2)}); cold floor ${cold.toFixed(0)} ms (ratio ${(ms / cold).toFixed(2)}); target ≤ 1.3`);
} finally {
  await harness.dispose();
}
