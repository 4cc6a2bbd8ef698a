// Backups as other programs and hands leave them, restored in the program's own window: one saved as UTF-16
// with a byte order mark, holding a member nested far deeper than the web view's database can copy. It
// restores (the deep member left out), a change after it is saved, and a restart finds both.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { openWindow, By } from './harness.mjs';
import { setUpCompany } from './steps.mjs';
import { storedCompanyName } from '../e2e/stored-record.mjs';

let window;
let app;
before(async () => {
  window = await openWindow();
  app = await window.launch();
  await setUpCompany(app);
});
after(() => window?.dispose());

/** The company name in the record store, null while it holds none. */
const storedName = () => app.run(storedCompanyName);

test('a UTF-16 backup nested 20,000 levels deep restores, a change after it is saved, and a restart finds it', async () => {
  const depth = 20_000;
  const state =
    '{"company":{"completed":true,"name":"Nested Backup Ltd","short":"Nested","prefix":"NB-SF"},"register":[],"projects":[],' +
    `"extra":${'{"a":'.repeat(depth)}1${'}'.repeat(depth)}}`;
  const text = `{"app":"pelverin-arde","version":"6.3.3","exportedAt":"2026-12-16T10:00:00.000Z","state":${state},"files":{}}`;
  const backup = join(window.files, 'utf16-backup.json');
  await writeFile(backup, Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(text, 'utf16le')]));

  await app.upload(null, [backup], { input: 'input[data-restore-input]' });
  await app.answerOk(); // the question (Enter would answer Cancel)
  await app.answerBox('Return'); // "Backup restored. … Left out, being nested too deeply …"
  await app.waitText('NESTED BACKUP LTD');
  await app.click('Company');
  await app.type(await app.driver.findElement(By.css('[data-card="details"] input')), 'Nested Backup Changed');
  await app.click('Done');
  await app.driver.wait(async () => (await storedName()) === 'Nested Backup Changed', 20000);
  assert.deepEqual(
    window.output().filter((line) => /could not be stored/.test(line)),
    [],
  );

  app = await window.launch();
  await app.waitText('NESTED BACKUP CHANGED', 30000);
  assert.deepEqual(window.scriptErrors(), []);
});
