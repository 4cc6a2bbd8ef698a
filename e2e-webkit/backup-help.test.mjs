// The backup through the host's own save dialog and its restore behind the host's question, and the help menu
// with its screen, about box and update check, in the program's own window.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { openWindow, By, slowStart } from './harness.mjs';
import { setUpCompany, createSafetyFile, makeScan } from './steps.mjs';

let window;
let app;
before(async () => {
  window = await openWindow();
  app = await window.launch();
  await setUpCompany(app);
});
after(() => window?.dispose());

const companyName = () => app.run(() => document.querySelector('[data-card="details"] input')?.value ?? null);

test('backup is saved where the dialog says with every image; restoring it asks, and OK brings the record back', async () => {
  await app.click('Company');
  await app.click('+ Add document');
  await app.upload('+ Add page(s)', [await makeScan(window.files, 'cipc.jpg')]);
  await app.driver.wait(async () => (await app.all('[data-company-doc] img')).length === 1, 10000);
  await app.click('Done');
  await createSafetyFile(app);

  const backup = join(window.files, 'karoo-backup.json');
  await app.click('Backup');
  await app.chooseFile('Save File', backup);
  await app.answerBox('Return'); // "Backup saved successfully."
  const saved = JSON.parse(await readFile(backup, 'utf8'));
  assert.equal(saved.app, 'pelverin-arde');
  assert.equal(saved.state.company.name, 'Karoo Thermal Surveys (Pty) Ltd');
  assert.equal(saved.state.projects.length, 1);
  const images = Object.values(saved.files);
  assert.equal(images.length, 1);
  assert.match(images[0], /^data:image\/jpeg;base64,/);

  // Change the record, then restore: Cancel changes nothing, OK brings back the name and drops the new file.
  await app.click('Company');
  await app.type(await app.driver.findElement(By.css('[data-card="details"] input')), 'Renamed Ltd');
  await app.click('Done');
  await createSafetyFile(app, { project: 'Second survey' });
  await app.waitText('SAFETY FILES (2)');
  await app.upload(null, [backup], { input: 'input[data-restore-input]' });
  await app.screenshotScreen('restore-question');
  await app.answerBox('Escape');
  await app.waitText('SAFETY FILES (2)');
  await app.upload(null, [backup], { input: 'input[data-restore-input]' });
  await app.answerOk(); // the question
  await app.answerBox('Return'); // "Backup restored. …"
  await app.waitText('SAFETY FILES (1)');
  await app.click('Company');
  assert.equal(await companyName(), 'Karoo Thermal Surveys (Pty) Ltd');
  // The restored page image is read from the store when the screen shows it, and its tile comes to draw the
  // small preview made from it (the whole page, just filling a tile at twice its density).
  const widths = () =>
    app.run(() => [...document.querySelectorAll('[data-company-doc] img')].map((i) => i.complete && i.naturalWidth));
  await app.driver.wait(async () => (await widths()).join() === '136', slowStart).catch(() => {});
  assert.deepEqual(await widths(), [136]);
  await app.click('Done');
});

test('a file that is no backup is refused and changes nothing', async () => {
  const bogus = join(window.files, 'not-a-backup.json');
  await writeFile(
    bogus,
    JSON.stringify({ app: 'someone-else', state: { company: { name: 'Intruder' }, register: [] } }),
  );
  await app.upload(null, [bogus], { input: 'input[data-restore-input]' });
  await app.answerOk(); // the question
  await app.screenshotScreen('restore-refused');
  await app.answerBox('Return'); // "This is not a valid Pelverin backup file."
  assert.match(await app.text(), /KAROO THERMAL SURVEYS \(PTY\) LTD/);
  assert.doesNotMatch(await app.text(), /INTRUDER/i);
});

test('help: the menu opens the user guide, the about box and the update check, each closing again', async () => {
  await app.click('Help ▾');
  await app.screenshot('help-menu');
  await app.click('Contents / Help');
  await app.waitText('User guide'.toUpperCase());
  assert.equal((await app.all('[data-help-topic]')).length, 12);
  await app.click('Done');
  await app.waitText('Generate complete file →');

  await app.click('Help ▾');
  await app.click('About Pelverin');
  await app.waitText('Ardensy Edition — OHS Compliance');
  assert.match(await app.text(), /6\.3\.3/);
  await app.click('Close');
  assert.equal(await app.shows('Ardensy Edition — OHS Compliance'), false);

  // No update server answers here: the check ends in its failure form and closes.
  await app.click('Help ▾');
  await app.click('Check for Updates');
  await app.driver.wait(async () => !(await app.shows('Checking for updates…')), 20000);
  await app.screenshot('update-check-offline');
  await app.click('Close');
  assert.equal(await app.shows('Check for Updates'), false);
  assert.deepEqual(window.scriptErrors(), []);
});
