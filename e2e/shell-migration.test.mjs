// Moving from the record of earlier versions in Chromium: a record stored whole in local storage, with its
// images, is found member for member and image for image after start-up, after a restart of the browser,
// and through a backup that is restored into empty storage.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { openShellHarness } from './shell-harness/harness.mjs';
import { differences, legacyImages, legacyKey, legacyRecord } from './legacy-record.mjs';

let harness;
before(async () => {
  harness = await openShellHarness();
});
after(() => harness?.dispose());

const check = `(${differences})`;

/** A launch that raised no page error and showed no alert (a failure to read or store the record shows one). */
function assertQuiet(errors, dialogs) {
  assert.deepEqual(errors, []);
  assert.deepEqual(
    dialogs.filter((d) => d.type === 'alert'),
    [],
  );
}

/** What the root holds, and each image as the screens' map gives it once it has been read. */
function found(page) {
  return page.evaluate(
    async ({ check, expected, expectedImages }) => {
      for (const id of Object.keys(expectedImages)) void window.__root.files[id];
      await window.__shell.imageFiles.imagesLoaded(window.__root.files);
      const images = {};
      for (const id of Object.keys(expectedImages)) images[id] = window.__root.files[id];
      return (0, eval)(check)(window.__root.state, images, expected, expectedImages);
    },
    { check, expected: legacyRecord, expectedImages: legacyImages },
  );
}

test('a record of an earlier version, with its images, is all there after start-up, a restart and a backup round trip', async () => {
  // Storage as an earlier version left it, written from a page of the origin without the root.
  const { page: blank } = await harness.launch({ waitForHome: false, path: 'blank.html' });
  await blank.evaluate(
    async ({ key, record, images }) => {
      localStorage.setItem(key, JSON.stringify(record));
      const db = await new Promise((resolve, reject) => {
        const r = indexedDB.open('pvn-arde-files', 1);
        r.onupgradeneeded = () => r.result.createObjectStore('files');
        r.onsuccess = () => resolve(r.result);
        r.onerror = () => reject(r.error);
      });
      await new Promise((resolve, reject) => {
        const tx = db.transaction('files', 'readwrite');
        for (const [id, image] of Object.entries(images)) tx.objectStore('files').put(image, id);
        tx.oncomplete = resolve;
        tx.onerror = () => reject(tx.error);
      });
      db.close();
    },
    { key: legacyKey, record: legacyRecord, images: legacyImages },
  );

  let { page, errors, dialogs } = await harness.launch();
  assert.deepEqual(await found(page), []);
  // Once the record store holds it, the old entry is gone.
  await page.waitForFunction((key) => localStorage.getItem(key) === null, legacyKey);
  assert.equal((await page.evaluate(() => window.__shell.record.loadState())).from, 'record store');
  assertQuiet(errors, dialogs);

  ({ page, errors, dialogs } = await harness.launch());
  assert.deepEqual(await found(page), []);

  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.evaluate(() => window.__shell.backup.exportBackup(window.__root.state)),
  ]);
  const text = await readFile(await download.path(), 'utf8');
  assert.deepEqual(JSON.parse(text).files, legacyImages);
  assertQuiet(errors, dialogs);

  // Into empty storage: both databases gone, then the backup restored.
  const { page: emptied } = await harness.launch({ waitForHome: false, path: 'blank.html' });
  await emptied.evaluate(async () => {
    for (const name of ['pvn-arde-record', 'pvn-arde-files']) {
      await new Promise((resolve, reject) => {
        const r = indexedDB.deleteDatabase(name);
        r.onsuccess = resolve;
        r.onerror = () => reject(r.error);
      });
    }
  });
  ({ page, errors, dialogs } = await harness.launch());
  assert.equal(await page.evaluate(() => window.__root.state.projects.length), 0);
  await page.evaluate(async (text) => {
    const file = new File([text], 'backup.json', { type: 'application/json' });
    await window.__shell.backup.importBackup(file, window.__root.onRestored, window.__root.onFilesAdd);
  }, text);
  assert.deepEqual(await found(page), []);
  assert.deepEqual(errors, []);
  assert.deepEqual(
    dialogs.filter((d) => d.type === 'alert').map((d) => d.message),
    ['Backup restored. All company details, personnel, documents and projects have been loaded.'],
  );
  await page.evaluate(() => window.dispatchEvent(new Event('pagehide')));
  ({ page, errors, dialogs } = await harness.launch());
  assert.deepEqual(await found(page), []);
  assertQuiet(errors, dialogs);
});
