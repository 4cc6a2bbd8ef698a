// Start-up benchmark on the real page (dist/) in Chromium, each run in a freshly launched browser:
// - start-up from navigation start to an interactive home (the dashboard drawn and its task ended), with no
//   images stored and with 2,000 page images (about 420 MB) bound into 20 safety files; against the floor, a
//   page of the same origin that does the same reads in a freshly launched browser (the record's parts, the
//   image store's ids, the logo the home shows);
// - the renderer's resident memory once the home is shown;
// - the complete output of the safety file with all 2,000 images: from the click to its first paint, and the
//   print button until the print dialog would open (every image read and loaded).
// Run: npm run build && node bench/startup.mjs   (prints figures; takes several minutes)
import { openRealPage, seedStores, benchRecord, median } from './realPage.mjs';

const imageCounts = (process.env.BENCH_IMAGES ?? '0,2000').split(',').map(Number);
const runs = Number(process.env.BENCH_RUNS ?? 3);
const projects = 20;

const floorPage = `<!doctype html><title>floor</title><script>
  const open = (name) => new Promise((resolve, reject) => {
    const r = indexedDB.open(name);
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
  const request = (r) => new Promise((resolve, reject) => { r.onsuccess = () => resolve(r.result); r.onerror = () => reject(r.error); });
  (async () => {
    const record = await open('pvn-arde-record');
    const tx = record.transaction('parts');
    const [keys, values] = await Promise.all([request(tx.objectStore('parts').getAllKeys()), request(tx.objectStore('parts').getAll())]);
    const main = values[keys.indexOf('main')];
    const files = await open('pvn-arde-files');
    const ids = await request(files.transaction('files').objectStore('files').getAllKeys());
    if (main.members.company.logoId) await request(files.transaction('files').objectStore('files').get(main.members.company.logoId));
    record.close();
    files.close();
    window.__doneAt = performance.now();
    window.__read = { parts: keys.length, ids: ids.length };
  })();
</script>`;

// Marks when the dashboard is first drawn and its task has ended, from navigation start.
const watchHome = () => {
  new MutationObserver((_, observer) => {
    if (![...document.querySelectorAll('button')].some((b) => b.textContent === 'Backup')) return;
    observer.disconnect();
    setTimeout(() => (window.__homeAt = performance.now()), 0);
  }).observe(document, { childList: true, subtree: true });
};

function record(ids) {
  const list = [];
  const perFile = Math.ceil(ids.length / projects);
  for (let p = 0; p < projects; p++) {
    list.push({
      id: 'P17000000000' + String(p).padStart(2, '0'), createdAt: '2026-03-05',
      fields: { projectName: 'Substation survey ' + p, siteName: 'Site ' + p, scope: 'Thermographic survey of MV switchgear. '.repeat(20) },
      selectedDocIds: ['C04'], appointees: {}, personnelIds: [],
      ra: { assessor: 'A. Assessor', date: '2026-03-05', rows: [] },
      // The first safety file binds every image; the others a share each.
      ms: { mode: 'upload', pages: p === 0 ? ids : ids.slice(p * perFile, (p + 1) * perFile), overview: '', sequence: [] },
      overrides: {}, clientUploads: {},
    });
  }
  const state = benchRecord(list);
  state.company = { ...state.company, logoId: ids[0] ?? '' };
  return state;
}

const site = await openRealPage({ '/floor.html': floorPage });
const figures = [];
try {
  for (const count of imageCounts) {
    const { page: blank } = await site.launch('blank.html');
    // One real page JPEG (1202 × 1700, quality 0.85), stored under every id.
    const jpeg = count === 0 ? null : await blank.evaluate(() => {
      const canvas = document.createElement('canvas');
      canvas.width = 1202;
      canvas.height = 1700;
      const g = canvas.getContext('2d');
      g.fillStyle = '#fff';
      g.fillRect(0, 0, canvas.width, canvas.height);
      for (let i = 0; i < 1200; i++) {
        g.fillStyle = `hsl(${(i * 37) % 360} 60% ${30 + (i % 50)}%)`;
        g.fillRect((i * 97) % 1202, (i * 61) % 1700, 40 + (i % 30), 8 + (i % 20));
      }
      return canvas.toDataURL('image/jpeg', 0.85);
    });
    // The ids the seeding gives its images, so that the record can bind them.
    const ids = Array.from({ length: count }, (_, i) => 'fbench' + i.toString(36).padStart(4, '0'));
    const stored = await blank.evaluate(seedStores, { record: record(ids), imageCount: count, jpeg });
    const seeded = { ids: stored.length, mb: ((jpeg ?? '').length * stored.length) / 1e6 };
    for (let run = 0; run < runs; run++) {
      const { page, errors } = await site.launch('index.html', { init: watchHome });
      await page.waitForFunction(() => window.__homeAt !== undefined, null, { timeout: 120_000 });
      const homeAt = await page.evaluate(() => window.__homeAt);
      await page.waitForTimeout(1000);
      const memory = await site.rendererMemoryMb();
      let output = null;
      if (count > 0 && run === 0) {
        // The complete output: click to first paint, then the print button until print would open.
        await page.evaluate(() => {
          window.print = () => (window.__printAt = performance.now());
          document.addEventListener('click', () => (window.__clickAt = performance.now()), true);
          new MutationObserver((_, observer) => {
            if (!document.querySelector('.output-shell')) return;
            observer.disconnect();
            requestAnimationFrame(() => setTimeout(() => (window.__paintAt = performance.now()), 0));
          }).observe(document, { childList: true, subtree: true });
        });
        await page.click('button:has-text("Generate complete file")');
        await page.waitForFunction(() => window.__paintAt !== undefined, null, { timeout: 120_000 });
        const paintMs = await page.evaluate(() => window.__paintAt - window.__clickAt);
        await page.click('button:has-text("Print / Save complete file as PDF")');
        await page.waitForFunction(() => window.__printAt !== undefined, null, { timeout: 600_000 });
        // From the print button's click (the click listener takes its moment again).
        const printMs = await page.evaluate(() => window.__printAt - window.__clickAt);
        const shown = await page.evaluate(() => [...document.querySelectorAll('.output-shell img')].filter((i) => i.complete && i.naturalWidth > 0).length);
        output = { paintMs, printMs, shown, memory: await site.rendererMemoryMb() };
      }
      if (errors.length) throw new Error(errors.join('\n'));
      const { page: floor } = await site.launch('floor.html');
      await floor.waitForFunction(() => window.__doneAt !== undefined, null, { timeout: 120_000 });
      const floorAt = await floor.evaluate(() => window.__doneAt);
      figures.push({ count, mb: seeded.mb, run, homeAt, floorAt, memory, output });
    }
  }
} finally {
  await site.dispose();
}

const of = (count, key) => median(figures.filter((f) => f.count === count).map((f) => f[key]));
for (const count of imageCounts) {
  const f = figures.find((x) => x.count === count);
  console.log(`${count} page images (${f.mb.toFixed(0)} MB of data URLs) in ${projects} safety files, ${runs} runs each in a freshly launched browser:`);
  for (const r of figures.filter((x) => x.count === count)) {
    console.log(`  run ${r.run + 1}: interactive home ${r.homeAt.toFixed(0)} ms from navigation start; floor page doing the same reads ${r.floorAt.toFixed(0)} ms; renderer ${r.memory.toFixed(0)} MB`);
  }
  console.log(`  median: home ${of(count, 'homeAt').toFixed(0)} ms against the floor ${of(count, 'floorAt').toFixed(0)} ms (ratio ${(of(count, 'homeAt') / of(count, 'floorAt')).toFixed(2)}); renderer ${of(count, 'memory').toFixed(0)} MB (target ≤ 300 MB at 2,000 images)`);
  if (f.output) {
    console.log(`  complete output: first paint ${f.output.paintMs.toFixed(0)} ms after the click (target ≤ 2000 ms); print button until print opens ${f.output.printMs.toFixed(0)} ms, ${f.output.shown} images loaded; renderer then ${f.output.memory.toFixed(0)} MB`);
  }
}
if (imageCounts.includes(0) && imageCounts.length > 1) {
  const most = Math.max(...imageCounts);
  console.log(`start-up at ${most} images against none: ${(of(most, 'homeAt') / of(0, 'homeAt')).toFixed(2)}× (target ≤ 1.2×)`);
}
