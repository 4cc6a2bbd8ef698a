// Start-up and saving in Chromium, against the real root: what is stored survives a reload, a first run seeds
// the register, an unreadable record is replaced by the defaults without a message but kept aside, and a full
// storage is told to the user once without losing what was stored.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openShellHarness } from './shell-harness/harness.mjs';
import { openSession } from './harness.mjs';

const legacyKey = 'pvn-arde-state-v1';

let harness;
before(async () => {
  harness = await openShellHarness();
});
after(() => harness?.dispose());

/** The record as the record store holds it. */
const storedRecord = (page) =>
  page.evaluate(async () => {
    const loaded = await window.__shell.record.loadState();
    return loaded.from === 'record store' ? loaded.value : null;
  });

/** Writes the record store's pending change, and waits until it is written. */
const flush = (page) =>
  page.evaluate(async () => {
    window.dispatchEvent(new Event('pagehide'));
    await new Promise((r) => setTimeout(r, 200));
  });

/** Makes every write to the database refuse as a full storage does, or lets writes through again. */
function storageFull(page, full) {
  return page.evaluate((full) => {
    window.__put ??= IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = full
      ? function () {
          throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        }
      : window.__put;
  }, full);
}

async function typeName(page, text) {
  await page.fill('[data-field="name"]', text);
}

test('the built page: first run stores the 65-entry register; the set-up wizard covers the window, the footer shows', async () => {
  const session = await openSession();
  try {
    const { page, errors } = await session.launch();
    await page.waitForSelector('text=Pelverin — Ardensy Edition v6.3.3');
    const record = await page.evaluate(async () => {
      // The built page holds no test hooks: read the record store as any page of the origin can.
      const db = await new Promise((resolve, reject) => {
        const r = indexedDB.open('pvn-arde-record');
        r.onsuccess = () => resolve(r.result);
        r.onerror = () => reject(r.error);
      });
      for (let i = 0; i < 50; i++) {
        const main = await new Promise((resolve) => {
          const get = db.transaction('parts').objectStore('parts').get('main');
          get.onsuccess = () => resolve(get.result);
        });
        if (main) return { ...main.members };
        await new Promise((r) => setTimeout(r, 100));
      }
      return null;
    });
    assert.equal(record.register.length, 65);
    assert.equal(record.company.completed, false);
    // The first-run set-up covers the window until the company profile is complete.
    assert.ok(await page.isVisible('text=Your company details'));
    await page.screenshot({ path: '/tmp/pelverin-shell-loaded.png', fullPage: true });
    // In print the grey window ground turns white and the footer drops out.
    await page.emulateMedia({ media: 'print' });
    const printed = await page.evaluate(() => ({
      ground: getComputedStyle(document.querySelector('#root > div')).backgroundColor,
      footer: [...document.querySelectorAll('.no-print')].map((e) => getComputedStyle(e).display),
    }));
    assert.equal(printed.ground, 'rgb(255, 255, 255)');
    assert.ok(printed.footer.length > 0 && printed.footer.every((d) => d === 'none'));
    assert.deepEqual(errors, []);
  } finally {
    await session.dispose();
  }
});

test('the record and the images survive reloads; a change is written when the page goes away', async () => {
  let { page } = await harness.launch();
  await page.evaluate(async () => {
    const { storage } = window.__shell;
    await window.__root.onFileAdd('fimg1', 'data:image/png;base64,iVBORw0KGgo=');
    await window.__root.onFileAdd('fimg2', 'data:image/jpeg;base64,/9j/4AAQ');
    await storage.deleteFile('never-stored');
  });
  await typeName(page, 'Acme Thermal (Pty) Ltd');
  // Leaving the page at once (no pause) must still write the change.
  await page.goto(harness.url);
  await page.waitForSelector('[data-home="1"]');
  assert.equal(await page.inputValue('[data-field="name"]'), 'Acme Thermal (Pty) Ltd');
  assert.equal(await page.getAttribute('[data-files]', 'data-files'), '2');

  ({ page } = await harness.launch());
  assert.equal(await page.inputValue('[data-field="name"]'), 'Acme Thermal (Pty) Ltd');
  assert.equal(await page.getAttribute('[data-files]', 'data-files'), '2');
  const record = await storedRecord(page);
  assert.equal(record.register.length, 65);
  assert.equal(record.company.name, 'Acme Thermal (Pty) Ltd');
});

test('an unreadable record of an earlier version: the defaults without a message, the old text kept aside', async () => {
  const { page: blank } = await harness.launch({ waitForHome: false, path: 'blank.html' });
  await blank.evaluate(async (k) => {
    await new Promise((resolve) => {
      const r = indexedDB.deleteDatabase('pvn-arde-record');
      r.onsuccess = r.onerror = resolve;
    });
    localStorage.setItem(k, '{"company":{"name":"Half');
  }, legacyKey);
  const { page, dialogs } = await harness.launch();
  await page.waitForFunction(async () => (await window.__shell.record.loadState()).from === 'record store');
  assert.deepEqual(dialogs, []);
  const aside = await page.evaluate(async () => {
    const db = await window.__shell.record.openRecordStore();
    return new Promise((resolve) => {
      const r = db.transaction('aside').objectStore('aside').getAll();
      r.onsuccess = () => resolve(r.result.map((e) => e.value));
    });
  });
  assert.deepEqual(aside, ['{"company":{"name":"Half']);
  const record = await storedRecord(page);
  assert.equal(record.register.length, 65);
  assert.equal(record.company.name, '');
});

test('a full storage is told once per run of failures and loses nothing already stored', async () => {
  const { page, dialogs } = await harness.launch();
  await typeName(page, 'Stored before');
  await flush(page);
  const before = await storedRecord(page);
  await storageFull(page, true);
  for (const name of ['Stored before and more', 'Stored before and more still']) {
    await typeName(page, name);
    await flush(page);
  }
  const told = dialogs.filter((d) => d.type === 'alert');
  assert.equal(told.length, 1);
  assert.match(told[0].message, /are not being saved on this computer/);
  assert.deepEqual(await storedRecord(page), before);

  // Room again: the waiting change is written; a later failure is a new run and is told again.
  await storageFull(page, false);
  await typeName(page, 'Room again');
  await flush(page);
  assert.equal((await storedRecord(page)).company.name, 'Room again');
  await storageFull(page, true);
  await typeName(page, 'Room again, full again');
  await flush(page);
  assert.equal(dialogs.filter((d) => d.type === 'alert').length, 2);
  await storageFull(page, false);
});
