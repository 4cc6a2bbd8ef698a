// Two tabs of the program in one browser: the second is told that the program is open already and writes
// nothing to either store, whatever is done in it; the first saves as usual, and its change survives a reload.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openSession } from './harness.mjs';

const otherWindow = /^This program is already open in another window or tab\. .*saves nothing/;

/** Counts the page's write transactions on its databases, from before its own script runs. */
const countWrites = () => {
  window.__writes = 0;
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
    if (mode === 'readwrite') window.__writes++;
    return transaction.call(this, stores, mode, ...rest);
  };
};

async function setUp(page, name) {
  await page.waitForSelector('text=Your company details');
  await page.getByPlaceholder('e.g. ABC Contractors (Pty) Ltd').fill(name);
  await page.click('button:has-text("Next")');
  await page.getByPlaceholder('e.g. Thabo Mokoena').fill('Johan van der Merwe');
  await page.click('button:has-text("Next")');
  await page.click('button:has-text("Finish setup")');
  await page.waitForSelector('text=No safety files yet');
}

/** In the page: the company name in the record store, null while it holds no record. */
async function readStoredName() {
  const db = await new Promise((resolve, reject) => {
    const r = indexedDB.open('pvn-arde-record');
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
  const main = await new Promise((resolve) => {
    const get = db.transaction('parts').objectStore('parts').get('main');
    get.onsuccess = () => resolve(get.result);
  });
  db.close();
  return main?.members?.company?.name ?? null;
}
const storedName = (page) => page.evaluate(readStoredName);

test("a second tab is told, writes nothing, and the first tab's change survives a reload", async () => {
  const session = await openSession();
  try {
    const { page: first, context, errors } = await session.launch();
    const firstDialogs = [];
    first.on('dialog', (d) => void (firstDialogs.push(d.message()), d.accept()));
    await first.waitForSelector('text=Your company details');

    const second = await context.newPage();
    const secondDialogs = [];
    second.on('dialog', (d) => void (secondDialogs.push(d.message()), d.accept()));
    await second.addInitScript(countWrites);
    await second.goto(session.url);
    await second.waitForFunction(() => document.body.innerText.includes('Your company details'));
    await setUp(second, 'Typed in the second tab');
    await second.evaluate(() => {
      window.dispatchEvent(new Event('pagehide'));
      document.dispatchEvent(new Event('visibilitychange'));
    });
    assert.equal(secondDialogs.length, 1);
    assert.match(secondDialogs[0], otherWindow);

    const name = 'Karoo Thermal Surveys (Pty) Ltd';
    await setUp(first, name);
    await first.evaluate(() => window.dispatchEvent(new Event('pagehide')));
    // The write is coalesced: wait until the store holds it.
    for (let tries = 0; (await storedName(first)) !== name; tries++) {
      assert.ok(tries < 300, 'the first tab stores its change');
      await first.waitForTimeout(100);
    }
    await first.reload();
    await first.waitForSelector('text=KTS-SF-REG');
    assert.equal(await first.isVisible('text=Your company details'), false);
    assert.equal(await storedName(first), name);
    // The reloaded first tab holds the stores again: it is not told that another tab has them.
    assert.deepEqual(firstDialogs, []);
    assert.equal(await second.evaluate(() => window.__writes), 0);
    assert.deepEqual(errors, []);
  } finally {
    await session.dispose();
  }
});
