// Every question that deletes, replaces or reverts data, in the program's own window: brought up through the
// screens as a user does, a press of Enter in the host's native box answers Cancel and leaves the record as it
// was; asked once more, OK chosen deliberately by its access key runs the action.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { openWindow, By, Key } from './harness.mjs';
import { setUpCompany, createSafetyFile } from './steps.mjs';
import { findWindow, pressKeys } from '../src/tests/e2e/session.mjs';

let window;
let app;
let backup;
before(async () => {
  window = await openWindow();
  app = await window.launch();
  await setUpCompany(app);
  await app.click('Company');
  await app.click('+ Add document');
  await app.driver.wait(async () => (await app.all('[data-company-doc]')).length === 1, 10000);
  await app.click('Done');
  await app.click('Personnel');
  await app.click('+ Add worker');
  await app.type('Full name', 'Sipho Dlamini');
  await app.click('Done');
  await createSafetyFile(app);
  // the backup that the restore brings back: one safety file, one company document, one worker
  backup = join(window.files, 'before.json');
  await app.click('Backup');
  await app.chooseFile('Save File', backup);
  await answer('Return'); // "Backup saved successfully."
});
after(() => window?.dispose());

/** The host's boxes (named after the product) shown now, by X window id. */
async function boxesShown() {
  try {
    return (await window.x.x('xdotool', 'search', '--onlyvisible', '--name', '^Pelverin$')).trim().split('\n');
  } catch {
    return []; // xdotool exits non-zero while nothing matches
  }
}

/**
 * Presses the keys in the host's box, waits until that box has closed (another may follow it, as the message
 * after a restore does) and the page has had a frame to act on the answer.
 */
async function answer(...keyNames) {
  const box = await findWindow(window.x, '^Pelverin$');
  await pressKeys(window.x, box, ...keyNames);
  await app.driver.wait(async () => !(await boxesShown()).includes(box), 15000, 'the box stays open');
  await app.run(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))));
}

const companyDocs = async () => (await app.all('[data-company-doc]')).length;
const workers = async () => (await app.all('[data-worker]')).length;
const docRow = () =>
  app.driver.findElement(
    By.xpath('//*[@data-doc-row][.//button[@data-doc-open][normalize-space(.)="SHE Policy Statement"]]'),
  );
const edited = 'Thermal surveys stop at 35 °C ambient.';

async function editDocument() {
  await (await docRow()).click();
  await app.click('Edit this document');
  await app.waitText('Editing — this project only.');
  const editable = await app.driver.findElement(By.css('[contenteditable="true"]'));
  // the driver keeps a chord's modifier held to the end of its call: the text goes in a call of its own
  await editable.sendKeys(Key.chord(Key.CONTROL, Key.END));
  await editable.sendKeys(Key.ENTER, edited);
  await app.click('Save changes');
  await app.waitText('MODIFIED');
}

// Each question: what it needs first, how a user brings it up (from where the step before left the window),
// what shows that Cancel kept the record, and what shows that OK ran the action, ending on the dashboard.
const questions = [
  {
    name: 'reverting an edited document',
    prepare: editDocument,
    ask: () => app.click('Revert to master'),
    async kept() {
      assert.ok(await app.shows('Revert to master'), 'the edit is still there to revert');
      assert.match(await app.text(), new RegExp(edited));
    },
    async ran() {
      await app.driver.wait(async () => !(await app.shows('Revert to master')), 10000);
      assert.doesNotMatch(await app.text(), new RegExp(edited));
      await app.click('← Back to file');
    },
  },
  {
    name: 're-issuing the register',
    async ask() {
      await app.click('Register');
      await app.waitText('Document control');
      await app.type('e.g. 02', '02');
      await app.click('Apply to all documents');
    },
    async kept() {
      await app.click('Done');
      assert.match(await (await docRow()).getText(), /REV 01/);
    },
    async ran() {
      await app.click('Done');
      await app.driver.wait(async () => /REV 02/.test(await (await docRow()).getText()), 10000);
    },
  },
  {
    name: 'removing a company document',
    async ask() {
      await app.click('Company');
      await app.click('Remove');
    },
    async kept() {
      assert.equal(await companyDocs(), 1);
      await app.click('Done');
    },
    async ran() {
      await app.waitText('No company documents loaded yet');
      await app.click('Done');
    },
  },
  {
    name: 'removing a worker',
    async ask() {
      await app.click('Personnel');
      await (await app.driver.findElement(By.xpath('//*[@data-worker]//button[normalize-space(.)="Remove"]'))).click();
    },
    async kept() {
      assert.equal(await workers(), 1);
      await app.click('Done');
    },
    async ran() {
      await app.waitText('No personnel loaded');
      await app.click('Done');
    },
  },
  {
    name: 'restoring a backup',
    async prepare() {
      await createSafetyFile(app, { project: 'Second survey' });
      await app.waitText('SAFETY FILES (2)');
    },
    ask: () => app.upload(null, [backup], { input: 'input[data-restore-input]' }),
    kept: () => app.waitText('SAFETY FILES (2)'),
    async ran() {
      await answer('Return'); // "Backup restored. …"
      await app.waitText('SAFETY FILES (1)');
      await app.click('Company');
      assert.equal(await companyDocs(), 1, 'the backup brings the company document back');
      await app.click('Done');
    },
  },
  {
    name: 'deleting a safety file',
    async prepare() {
      await createSafetyFile(app, { project: 'Transformer survey' });
      await app.waitText('SAFETY FILES (2)');
    },
    ask: () => app.click('Delete'),
    kept: () => app.waitText('SAFETY FILES (2)'),
    ran: () => app.waitText('SAFETY FILES (1)'),
  },
];

for (const question of questions) {
  test(`${question.name}: Enter answers Cancel and keeps the record; OK chosen deliberately runs it`, async () => {
    await question.prepare?.();
    await question.ask();
    await answer('Return');
    await question.kept();
    await question.ask();
    await answer('alt+o');
    await question.ran();
    await app.waitText('Generate complete file →');
  });
}

test('no script error on the way', () => {
  assert.deepEqual(window.scriptErrors(), []);
});
