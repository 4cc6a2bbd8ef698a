// The backup file in Chromium, through the real root: a plain-browser backup downloads at once with every
// image; restoring it behind its confirmation brings the record and the images back (shown at once), keeps
// images the backup lacks, a refused or malformed file changes nothing, and a value that is no image is left out.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { openShellHarness } from './shell-harness/harness.mjs';

let harness;
let page;
let dialogs;
before(async () => {
  harness = await openShellHarness();
  ({ page, dialogs } = await harness.launch());
});
after(() => harness?.dispose());

const png = 'data:image/png;base64,iVBORw0KGgo=';
const jpeg = 'data:image/jpeg;base64,/9j/4AAQSkZJRg==';

async function makeBackup() {
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.evaluate(() => window.__shell.backup.exportBackup(window.__root.state)),
  ]);
  return { name: download.suggestedFilename(), text: await readFile(await download.path(), 'utf8') };
}

/** Restores the text as a picked file, with window.confirm answering as `answer` says (host-style or not). */
function restore(text, answer = 'true') {
  return page.evaluate(
    async ({ text, answer }) => {
      const original = window.confirm;
      if (answer !== 'true') window.confirm = () => (answer === 'false' ? false : Promise.resolve(false));
      try {
        const file = new File([text], 'backup.json', { type: 'application/json' });
        return await window.__shell.backup.confirmAndRestore(file, window.__root.onRestored, window.__root.onFilesAdd);
      } finally {
        window.confirm = original;
      }
    },
    { text, answer },
  );
}

const snapshot = () =>
  page.evaluate(async () => ({
    name: window.__root.state.company.name,
    files: Object.keys(window.__root.files).sort(),
    stored: Object.keys(await window.__shell.storage.getAllFiles()).sort(),
  }));

test('backup and restore round trip with images', async () => {
  await page.evaluate(
    async ({ png, jpeg }) => {
      await window.__root.onFileAdd('fa', png);
      await window.__root.onFileAdd('fb', jpeg);
    },
    { png, jpeg },
  );
  await page.fill('[data-field="name"]', 'Acme Thermal');
  const { name, text } = await makeBackup();
  assert.match(name, /^pelverin-backup-\d{4}-\d\d-\d\d\.json$/);
  assert.deepEqual(dialogs, []);
  const backup = JSON.parse(text);
  assert.equal(backup.app, 'pelverin-arde');
  assert.equal(backup.state.company.name, 'Acme Thermal');
  assert.deepEqual(backup.files, { fa: png, fb: jpeg });

  // Change the page: another name, another image under a backed-up id, one image the backup lacks.
  await page.fill('[data-field="name"]', 'Changed');
  await page.evaluate(async (png) => {
    await window.__root.onFileAdd('fa', png.replace('iVBOR', 'CHANGED'));
    await window.__root.onFileAdd('fextra', png);
  }, png);

  for (const answer of ['false', 'promise-false']) {
    assert.equal(await restore(text, answer), false);
    assert.deepEqual(await snapshot(), {
      name: 'Changed',
      files: ['fa', 'fb', 'fextra'],
      stored: ['fa', 'fb', 'fextra'],
    });
    assert.notEqual(await page.evaluate(() => window.__root.files.fa), png);
  }
  assert.equal(await restore(text), true);
  assert.ok(
    dialogs.some(
      (d) => d.type === 'confirm' && d.message === 'Restoring replaces ALL current data with the backup. Continue?',
    ),
  );
  assert.equal(
    dialogs.filter((d) => d.type === 'alert').at(-1).message,
    'Backup restored. All company details, personnel, documents and projects have been loaded.',
  );
  assert.deepEqual(await snapshot(), {
    name: 'Acme Thermal',
    files: ['fa', 'fb', 'fextra'],
    stored: ['fa', 'fb', 'fextra'],
  });
  assert.equal(await page.getAttribute('[data-files]', 'data-files'), '3');
  // The restored image replaced the changed one: read from the store once it is looked up.
  assert.equal(
    await page.evaluate(async () => {
      void window.__root.files.fa;
      await window.__shell.imageFiles.imagesLoaded(window.__root.files);
      return window.__root.files.fa;
    }),
    png,
  );
  assert.equal(await page.inputValue('[data-field="name"]'), 'Acme Thermal');

  // The next backup includes the image the restored one lacked.
  assert.deepEqual(Object.keys(JSON.parse((await makeBackup()).text).files).sort(), ['fa', 'fb', 'fextra']);
});

test('malformed backups are refused with their message and change nothing; a value that is no image is left out', async () => {
  const state = { company: { name: 'Intruder', completed: true }, register: [] };
  const cases = [
    ['not JSON at all', /^Could not read the backup file: ./],
    [JSON.stringify({ app: 'someone-else', state }), /^This is not a valid Pelverin backup file\.$/],
    [JSON.stringify({ app: 'pelverin-arde', files: { fz: png } }), /^This is not a valid Pelverin backup file\.$/],
    [JSON.stringify({ app: 'pelverin-arde', state: { company: {} } }), /^This is not a valid Pelverin backup file\.$/],
  ];
  const before = await snapshot();
  for (const [text, message] of cases) {
    const count = dialogs.length;
    await restore(text);
    const told = dialogs.slice(count).filter((d) => d.type === 'alert');
    assert.equal(told.length, 1, text);
    assert.match(told[0].message, message);
    assert.deepEqual(await snapshot(), before);
  }

  // A value that is no image is left out; the record and the real images still come back.
  assert.equal(
    await restore(JSON.stringify({ app: 'pelverin-arde', state, files: { fz: 'javascript:alert(1)', fy: png } })),
    true,
  );
  const after = await snapshot();
  assert.equal(after.name, 'Intruder');
  assert.ok(after.stored.includes('fy') && !after.stored.includes('fz'), after.stored.join());
  assert.ok(!after.files.includes('fz'));
});
