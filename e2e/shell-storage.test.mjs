// Start-up and saving in Chromium, against the real root: what is stored survives a reload, a first run seeds
// the register, an unreadable record is replaced by the defaults without a message but kept aside, and a full
// storage is told to the user once without losing what was stored.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openShellHarness } from './shell-harness/harness.mjs';
import { openSession } from './harness.mjs';

const stateKey = 'pvn-arde-state-v1';
const asideKey = 'pvn-arde-state-v1-unreadable';

let harness;
before(async () => {
  harness = await openShellHarness();
});
after(() => harness?.dispose());

const storedRecord = (page) => page.evaluate((k) => JSON.parse(localStorage.getItem(k)), stateKey);

/** Fills the origin's local storage to the last character. */
function fillStorage(page) {
  return page.evaluate(() => {
    let size = 1 << 22;
    let filler = localStorage.getItem('filler') ?? '';
    while (size >= 1) {
      try {
        localStorage.setItem('filler', filler + 'x'.repeat(size));
        filler += 'x'.repeat(size);
      } catch {
        size = Math.floor(size / 2);
      }
    }
  });
}

async function typeName(page, text) {
  await page.fill('[data-field="name"]', text);
}

test('the built page: first run stores the 65-entry register; the set-up wizard covers the window, the footer shows', async () => {
  const session = await openSession();
  try {
    const { page, errors } = await session.launch();
    await page.waitForSelector('text=Pelverin — Ardensy Edition v6.3.3');
    const record = await page.evaluate((k) => JSON.parse(localStorage.getItem(k)), stateKey);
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

test('an unreadable record: the defaults without a message, the old text kept aside', async () => {
  let { page } = await harness.launch();
  await page.evaluate((k) => localStorage.setItem(k, '{"company":{"name":"Half'), stateKey);
  const { page: reloaded, dialogs } = await harness.launch();
  page = reloaded;
  assert.deepEqual(dialogs, []);
  assert.equal(await page.evaluate((k) => localStorage.getItem(k), asideKey), '{"company":{"name":"Half');
  const record = await storedRecord(page);
  assert.equal(record.register.length, 65);
  assert.equal(record.company.name, '');
});

test('a full storage is told once per run of failures and loses nothing already stored', async () => {
  const { page, dialogs } = await harness.launch();
  await typeName(page, 'Stored before');
  await page.evaluate(() => window.dispatchEvent(new Event('pagehide')));
  const before = await page.evaluate((k) => localStorage.getItem(k), stateKey);
  await fillStorage(page);
  for (const name of ['Stored before and more', 'Stored before and more still']) {
    await typeName(page, name);
    await page.evaluate(() => window.dispatchEvent(new Event('pagehide')));
  }
  const told = dialogs.filter((d) => d.type === 'alert');
  assert.equal(told.length, 1);
  assert.match(told[0].message, /are not being saved on this computer/);
  assert.equal(await page.evaluate((k) => localStorage.getItem(k), stateKey), before);

  // Room again: the waiting change is written; a later failure is a new run and is told again.
  await page.evaluate(() => localStorage.removeItem('filler'));
  await typeName(page, 'Room again');
  await page.evaluate(() => window.dispatchEvent(new Event('pagehide')));
  assert.equal((await storedRecord(page)).company.name, 'Room again');
  await fillStorage(page);
  await typeName(page, 'Room again, full again');
  await page.evaluate(() => window.dispatchEvent(new Event('pagehide')));
  assert.equal(dialogs.filter((d) => d.type === 'alert').length, 2);
});
