// Saving benchmark on the real page (dist/) in Chromium, on the reference record of a contractor
// (bench/reference/: company documents, 200 workers, three safety files), brought in through Restore:
// - keystroke handling while typing into two real fields: the company name on the Company screen (its change
//   writes the company's part) and the assessor on the builder screen of the first safety file (its change
//   writes that file's part); from the key event to the end of the task that handled its input, including any
//   wait behind a write; a key every 100 ms, and a human rhythm (bursts and pauses);
// - the record store's writes while typing (how many, how long until stored) and the delay from the last key
//   to its write.
// The floor, in the same run: a page of the same origin with a plain input typed the same way, which writes
// the same parts (their stored values, read from the record store) into a database of its own, one write per
// pause in typing with the program's pause and longest delay.
// Run: npm run build && node bench/saving.mjs   (prints figures; takes a few minutes)
import { openRealPage, restoreBackup, median, pct } from './realPage.mjs';
import { referenceBackup, cacheDir } from './reference/reference.mjs';
import { loadPageRules } from './reference/rules.mjs';

const text = 'Thermographic survey of the main substation. '.repeat(3).slice(0, 60);
// A human rhythm: bursts of 4–9 keys 70–190 ms apart, then a pause of 0.4–1.6 s (fixed sequence).
const rhythm = (() => {
  let seed = 7;
  const rand = () => (seed = (seed * 16807) % 2147483647) / 2147483647;
  const delays = [];
  while (delays.length < text.length) {
    const burst = 4 + Math.floor(rand() * 6);
    for (let i = 0; i < burst; i++) delays.push(70 + Math.floor(rand() * 120));
    delays.push(400 + Math.floor(rand() * 1200));
  }
  return delays.slice(0, text.length);
})();

// In both pages: key event to the end of the task that handled its input; the writes of the record store (or
// of the floor's database), with the keys each write put.
const instrument = () => {
  window.__keys = [];
  window.__writes = [];
  let keyAt = 0;
  document.addEventListener('keydown', (e) => (keyAt = window.__lastKeyAt = e.timeStamp), true);
  document.addEventListener(
    'input',
    () => {
      const at = keyAt;
      setTimeout(() => window.__keys.push(performance.now() - at), 0);
    },
    true,
  );
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
    const tx = transaction.call(this, stores, mode, ...rest);
    if ((this.name === 'pvn-arde-record' || this.name === 'bench-floor') && mode === 'readwrite') {
      const write = { start: performance.now(), end: null, keys: [] };
      tx.__write = write;
      window.__writes.push(write);
      tx.addEventListener('complete', () => (write.end = performance.now()));
    }
    return tx;
  };
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (value, key, ...rest) {
    if (this.transaction.__write && typeof key === 'string') this.transaction.__write.keys.push(key);
    return put.call(this, value, key, ...rest);
  };
};

// The floor: a plain input that writes the given parts after each pause in typing.
const floorPage = `<!doctype html><title>floor</title><body><input id="plain" style="width:600px"><script>
  const open = (name, upgrade) => new Promise((resolve, reject) => {
    const r = indexedDB.open(name, 1);
    r.onupgradeneeded = () => upgrade && upgrade(r.result);
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
  const request = (r) => new Promise((resolve, reject) => { r.onsuccess = () => resolve(r.result); r.onerror = () => reject(r.error); });
  window.__setup = async (keys, pauseMs, maxDelayMs) => {
    const record = await open('pvn-arde-record');
    const tx = record.transaction('parts');
    const values = await Promise.all(keys.map((key) => request(tx.objectStore('parts').get(key))));
    record.close();
    const db = await open('bench-floor', (d) => d.createObjectStore('parts'));
    let timer = null, firstAt = 0, lastAt = 0;
    const write = () => {
      timer = null;
      const w = db.transaction('parts', 'readwrite');
      keys.forEach((key, i) => w.objectStore('parts').put(values[i], key));
    };
    const arm = () => {
      timer = setTimeout(() => {
        if (Date.now() < Math.min(lastAt + pauseMs, firstAt + maxDelayMs)) arm();
        else write();
      }, Math.max(0, Math.min(lastAt + pauseMs, firstAt + maxDelayMs) - Date.now()));
    };
    document.getElementById('plain').addEventListener('input', () => {
      const now = Date.now();
      if (timer === null) { firstAt = now; lastAt = now; arm(); } else lastAt = now;
    });
    return values.reduce((sum, v) => sum + JSON.stringify(v ?? null).length, 0);
  };
</script>`;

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
  // Until every key is handled and the first write that started after the last key (so holds it) has ended.
  await page.waitForFunction(
    (n) => window.__keys.length >= n && window.__writes.some((w) => w.start >= window.__lastKeyAt && w.end !== null),
    text.length,
    { timeout: 120_000 },
  );
  return page.evaluate(() => {
    const after = window.__writes.find((w) => w.start >= window.__lastKeyAt);
    return {
      keys: window.__keys.slice(),
      writes: window.__writes.length,
      writeMs: window.__writes.filter((w) => w.end !== null).map((w) => w.end - w.start),
      lastKeyToStored: after.end - window.__lastKeyAt,
      written: [...new Set(window.__writes.flatMap((w) => w.keys))],
    };
  });
}

const reference = await referenceBackup({ log: (line) => console.log(line) });
// The program's pause and longest delay before a write, for the floor to write as often.
const { savePauseMs, saveMaxDelayMs } = (await loadPageRules(cacheDir)).rules;

const site = await openRealPage({ '/floor-typing.html': floorPage });
const results = [];
try {
  await restoreBackup(await site.launch('index.html'), reference.path);
  const company = reference.state.company.name;
  const assessor = reference.state.projects[0].ra.assessor;
  const { page, errors } = await site.launch('index.html', { init: instrument });
  await page.waitForSelector('button:has-text("Backup")', { timeout: 300_000 });
  const sessions = [];
  for (const [rhythmName, delays] of [
    ['a key every 100 ms', text.split('').map(() => 100)],
    ['human rhythm', rhythm],
  ]) {
    await page.click('button:has-text("Company")');
    sessions.push({
      rhythmName,
      delays,
      field: 'company name (writes the company part)',
      program: await typeInto(page, `input[value^="${company}"]`, delays),
    });
    await page.click('button:has-text("Done")');
    await page.waitForSelector('button:has-text("Risk assessment")');
    await page.click('button:has-text("Risk assessment")');
    sessions.push({
      rhythmName,
      delays,
      field: 'assessor of the first safety file (writes its part)',
      program: await typeInto(page, `input[value^="${assessor}"]`, delays),
    });
    await page.click('button:has-text("Done")');
    await page.waitForSelector('button:has-text("Company")');
  }
  if (errors.length) throw new Error(errors.join('\n'));
  for (const session of sessions) {
    const { page: floor } = await site.launch('floor-typing.html', { init: instrument });
    const chars = await floor.evaluate(
      ([keys, p, m]) => window.__setup(keys, p, m),
      [session.program.written, savePauseMs, saveMaxDelayMs],
    );
    session.floor = await typeInto(floor, '#plain', session.delays);
    session.floorChars = chars;
    results.push(session);
  }
} finally {
  await site.dispose();
}

const s = reference.summary;
console.log(
  `reference record: ${s.images} images, ${s.workers} workers, ${s.companyDocs} company documents, ${s.safetyFiles} safety files; record ${(s.stateChars / 1e6).toFixed(1)} MB of JSON`,
);
const line = (f) =>
  `key to handled p95 ${pct(f.keys, 95).toFixed(1)} ms, median ${median(f.keys).toFixed(1)} ms, longest ${Math.max(...f.keys).toFixed(1)} ms (${f.keys.length} keys); ` +
  `${f.writes} writes (median ${f.writeMs.length ? median(f.writeMs).toFixed(0) : '-'} ms until stored); last key to stored ${f.lastKeyToStored.toFixed(0)} ms`;
for (const r of results) {
  console.log(`${r.field}, ${r.rhythmName}:`);
  console.log(`  program: ${line(r.program)} (targets: p95 ≤ 16, last key to stored ≤ 2000)`);
  console.log(
    `  floor, a plain input writing the same ${r.program.written.length} part(s) (${(r.floorChars / 1e6).toFixed(2)} MB of JSON): ${line(r.floor)}`,
  );
  console.log(
    `  ratio: key p95 ${(pct(r.program.keys, 95) / pct(r.floor.keys, 95)).toFixed(2)}, last key to stored ${(r.program.lastKeyToStored / r.floor.lastKeyToStored).toFixed(2)}`,
  );
}
