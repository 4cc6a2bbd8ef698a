// Saving benchmark on the real page (dist/) in Chromium, with a record of about 0, 4 and 20 MB (saved document
// edits in the active safety file):
// - keystroke handling while typing into two real fields: the company name on the Company screen (its change
//   writes the company part) and the assessor on the builder screen (its change writes the large safety
//   file's part); from the key event to the end of its handling, including any wait behind a write; a key
//   every 100 ms, and a human rhythm (bursts and pauses);
// - the writes of the record store while typing (how many, how long until the store has them), and the delay
//   from the last key to its write.
// The floor is the same typing with the empty record, in the same run.
// Run: npm run build && node bench/saving.mjs   (prints figures; takes a few minutes)
import { openRealPage, seedStores, benchRecord, median, pct } from './realPage.mjs';

const sizes = (process.env.BENCH_SIZES ?? '0,4,20').split(',').map(Number);
const text = 'Thermographic survey of the main substation. '.repeat(3).slice(0, 60);
// A human rhythm: bursts of 4–9 keys 70–190 ms apart, then a pause of 0.4–1.6 s (fixed sequence).
const rhythm = (() => {
  let seed = 7;
  const rand = () => ((seed = (seed * 16807) % 2147483647) / 2147483647);
  const delays = [];
  while (delays.length < text.length) {
    const burst = 4 + Math.floor(rand() * 6);
    for (let i = 0; i < burst; i++) delays.push(70 + Math.floor(rand() * 120));
    delays.push(400 + Math.floor(rand() * 1200));
  }
  return delays.slice(0, text.length);
})();

// Measures in the page: key event to the end of the task that handled its input; the record store's writes.
const instrument = () => {
  window.__keys = [];
  window.__writes = [];
  let keyAt = 0;
  document.addEventListener('keydown', (e) => (keyAt = e.timeStamp), true);
  document.addEventListener('input', () => {
    const at = keyAt;
    setTimeout(() => window.__keys.push(performance.now() - at), 0);
  }, true);
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
    const tx = transaction.call(this, stores, mode, ...rest);
    if (this.name === 'pvn-arde-record' && mode === 'readwrite') {
      const write = { start: performance.now(), end: null };
      window.__writes.push(write);
      tx.addEventListener('complete', () => (write.end = performance.now()));
    }
    return tx;
  };
};

function record(mb) {
  const html = '<p>Edited paragraph of a master document with its wording kept as saved.</p>';
  const overrides = {};
  let size = 0;
  for (let i = 0; size < mb * 1e6; i++) {
    const body = html.repeat(2000);
    overrides['X' + i] = { html: body, date: '2026-03-05' };
    size += body.length;
  }
  return benchRecord([{
    id: 'P1700000000001', createdAt: '2026-03-05', fields: { projectName: 'Bench file' }, selectedDocIds: [],
    appointees: {}, personnelIds: [], ra: { assessor: 'Bench Assessor', date: '2026-03-05', rows: [] },
    ms: { mode: 'upload', pages: [] }, overrides, clientUploads: {},
  }]);
}

async function typeInto(page, selector, delays) {
  const field = page.locator(selector);
  await field.click();
  await page.keyboard.press('End');
  await page.evaluate(() => {
    window.__keys.length = 0;
    window.__writes.length = 0;
  });
  for (let i = 0; i < text.length; i++) {
    await page.keyboard.type(text[i]);
    await page.waitForTimeout(delays[i]);
  }
  const lastKeyAt = await page.evaluate(() => performance.now());
  await page.waitForTimeout(2500);
  return page.evaluate((lastKeyAt) => {
    const after = window.__writes.find((w) => w.start >= lastKeyAt - 2000 && w.end !== null && w.end >= lastKeyAt);
    return {
      keys: window.__keys,
      writes: window.__writes.length,
      writeMs: window.__writes.filter((w) => w.end !== null).map((w) => w.end - w.start),
      lastKeyToStored: after ? after.end - lastKeyAt : Infinity,
    };
  }, lastKeyAt);
}

const site = await openRealPage();
const results = [];
try {
  for (const mb of sizes) {
    const { page: blank } = await site.launch('blank.html');
    const seeded = record(mb);
    await blank.evaluate(seedStores, { record: seeded });
    const bytes = JSON.stringify(seeded).length;
    const { page, errors } = await site.launch('index.html', { init: instrument });
    await page.waitForSelector('button:has-text("Backup")', { timeout: 120_000 });
    for (const [rhythmName, delays] of [['a key every 100 ms', text.split('').map(() => 100)], ['human rhythm', rhythm]]) {
      await page.click('button:has-text("Company")');
      const company = await typeInto(page, 'input[value^="Bench Co"]', delays);
      await page.click('button:has-text("Done")');
      await page.waitForSelector('button:has-text("Risk assessment")');
      await page.click('button:has-text("Risk assessment")');
      const builder = await typeInto(page, 'input[value^="Bench Assessor"]', delays);
      await page.click('button:has-text("Done")');
      await page.waitForSelector('button:has-text("Company")');
      results.push({ mb: bytes / 1e6, rhythmName, company, builder });
    }
    if (errors.length) throw new Error(errors.join('\n'));
  }
} finally {
  await site.dispose();
}

const floor = (rhythmName, field) => results.find((r) => r.mb < 1 && r.rhythmName === rhythmName)[field];
for (const r of results) {
  console.log(`record of ${r.mb.toFixed(2)} MB of JSON, ${r.rhythmName}:`);
  for (const field of ['company', 'builder']) {
    const f = r[field];
    const base = floor(r.rhythmName, field);
    console.log(
      `  ${field === 'company' ? 'company name (writes the company part)' : 'assessor (writes the large safety file)'}: ` +
        `key to handled p95 ${pct(f.keys, 95).toFixed(1)} ms (floor, empty record: ${pct(base.keys, 95).toFixed(1)} ms; target ≤ 16), ` +
        `median ${median(f.keys).toFixed(1)} ms, longest ${Math.max(...f.keys).toFixed(1)} ms; ${f.keys.length} keys, ` +
        `${f.writes} writes (median ${f.writeMs.length ? median(f.writeMs).toFixed(0) : '-'} ms until stored); ` +
        `last key to stored ${f.lastKeyToStored.toFixed(0)} ms (target ≤ 2000)`,
    );
  }
}
