// Start-up benchmark on the real page (dist/) in Chromium, on the reference record of a contractor
// (bench/reference/), brought in once through the dashboard's Restore. Each run in a freshly launched browser:
// - the program: from navigation start to the home's first painted frame with the dashboard drawn;
// - the floor, in a freshly launched browser on the same profile: a page of the same origin that does the
//   reads the home needs (every part of the record store, the ids of the image store, the logo), shows the
//   logo and waits for its painted frame;
// - the renderer's resident memory once the home is shown.
// Run: npm run build && node bench/startup.mjs   (prints figures; BENCH_RUNS runs, 5 by default)
import { openRealPage, restoreBackup, median } from './realPage.mjs';
import { referenceBackup } from './reference/reference.mjs';
import { startupFloorPage } from './startupFloor.mjs';

const runs = Number(process.env.BENCH_RUNS ?? 5);

// "Painted": a requestAnimationFrame, then a message posted from it, which runs once that frame is drawn.
const afterPaint = `const afterPaint = () => new Promise((resolve) => requestAnimationFrame(() => {
  const channel = new MessageChannel();
  channel.port1.onmessage = () => resolve(performance.now());
  channel.port2.postMessage(0);
}));`;

const floorPage = startupFloorPage('window.__read = result; window.__doneAt = result.doneAt;');

// Marks the first painted frame with the dashboard drawn, from navigation start.
const watchHome = `(() => {
  ${afterPaint}
  new MutationObserver((_, observer) => {
    if (![...document.querySelectorAll('button')].some((b) => b.textContent === 'Backup')) return;
    observer.disconnect();
    void afterPaint().then((t) => (window.__homeAt = t));
  }).observe(document, { childList: true, subtree: true });
})()`;

const reference = await referenceBackup({ log: (line) => console.log(line) });
const site = await openRealPage({ '/floor.html': floorPage });
const figures = [];
let read = null;
try {
  await restoreBackup(await site.launch('index.html'), reference.path);
  for (let run = 0; run < runs; run++) {
    const { page, errors } = await site.launch('index.html', { init: watchHome });
    await page.waitForFunction(() => window.__homeAt !== undefined, null, { timeout: 300_000 });
    const homeAt = await page.evaluate(() => window.__homeAt);
    const shown = await page.evaluate(
      () => document.body.innerText.includes('KARO') || document.body.innerText.includes('Karoo'),
    );
    const memory = await site.rendererMemoryMb();
    if (errors.length) throw new Error(errors.join('\n'));
    if (!shown) throw new Error('the home does not show the restored company');
    const { page: floor } = await site.launch('floor.html');
    await floor.waitForFunction(() => window.__doneAt !== undefined, null, { timeout: 300_000 });
    const floorAt = await floor.evaluate(() => window.__doneAt);
    read = await floor.evaluate(() => window.__read);
    figures.push({ run, homeAt, floorAt, memory });
  }
} finally {
  await site.dispose();
}

const s = reference.summary;
console.log(
  `reference record: ${s.images} images (${(s.imageBytes / 1e6).toFixed(0)} MB of JPEG/PNG), ${s.workers} workers, ${s.safetyFiles} safety files; ${runs} runs, each in a freshly launched browser:`,
);
console.log(
  `  the floor read ${read.parts} parts of the record store, ${read.ids} image ids and ${read.logo ? 'the logo' : 'no logo'}`,
);
for (const r of figures) {
  console.log(
    `  run ${r.run + 1}: home painted ${r.homeAt.toFixed(0)} ms from navigation start; floor ${r.floorAt.toFixed(0)} ms (ratio ${(r.homeAt / r.floorAt).toFixed(2)}); renderer ${r.memory.toFixed(0)} MB`,
  );
}
const home = median(figures.map((f) => f.homeAt));
const floor = median(figures.map((f) => f.floorAt));
console.log(
  `  median: program ${home.toFixed(0)} ms, floor ${floor.toFixed(0)} ms, ratio ${(home / floor).toFixed(2)}; renderer ${median(figures.map((f) => f.memory)).toFixed(0)} MB (target ≤ 300 MB)`,
);
