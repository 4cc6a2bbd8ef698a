// The main road by keyboard alone in the program's own window — Tab, Shift+Tab, Enter, Space, the arrows,
// Escape and typing, never a click — with axe-core run on every screen and dialog on the way: set-up, company,
// personnel, a new safety file, a document opened from the dashboard, edited, saved and reverted, the builder's
// tabs, the complete file, the register, the help menu and its dialogs, and a backup and a restore as far as
// their native dialogs go.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { readFile } from 'node:fs/promises';
import { openWindow, Key } from './harness.mjs';
import { axeCounts, axeFaults, focusedName, press, pressBack, tabTo, waitFocus } from './keyboard.mjs';

let window;
let app;
before(async () => {
  window = await openWindow();
  app = await window.launch();
});
after(async () => {
  if (axeCounts.length > 0) console.table(axeCounts);
  await window?.dispose();
});

async function noAxeFaults(screen) {
  assert.deepEqual(await axeFaults(app, screen), [], `axe-core finds faults on ${screen}`);
}

/** Whether a modal frame (a wizard, a dialog) is open over the page. */
const modalOpen = () => app.run(() => document.querySelector('dialog[data-overlay]')?.matches(':modal') === true);

/** Tabs to the control and presses Enter on it. */
async function choose(name, key = Key.ENTER) {
  await tabTo(app, name);
  await press(app, key);
}

test('set-up: the wizard takes the focus and its three steps are filled and finished by keyboard', async () => {
  await app.waitText('Your company details');
  await waitFocus(app, 'Registered company name');
  await noAxeFaults('set-up, step 1');
  // the field's info marker is one Shift+Tab back: its hint shows while it has the focus, Escape hides it
  await pressBack(app);
  await waitFocus(app, 'About Registered company name');
  await app.waitText('Exactly as registered with CIPC.');
  await noAxeFaults('set-up, step 1, a field hint');
  await press(app, Key.ESCAPE);
  await app.driver.wait(async () => (await app.all('[role="tooltip"]')).length === 0, 10000);
  assert.ok(await app.shows('Your company details'), 'Escape on the marker leaves the wizard open');
  await press(app, Key.TAB);
  await waitFocus(app, 'Registered company name');
  await press(app, Key.ESCAPE, Key.ESCAPE);
  assert.ok(await modalOpen(), 'Escape, again and again, leaves the wizard open');
  await press(app, 'Karoo Thermal Surveys (Pty) Ltd');
  await choose('Next');
  await app.waitText('Full name');
  await noAxeFaults('set-up, step 2');
  await waitFocus(app, 'Full name'); // the new step takes the focus on its first field
  await press(app, 'Johan van der Merwe');
  await choose('Next');
  await app.waitText('Finish setup');
  await noAxeFaults('set-up, step 3');
  await choose('Finish setup →');
  await app.waitText('No safety files yet');
  await noAxeFaults('dashboard, no safety file');
});

test('company and personnel: a company document and a worker added by keyboard', async () => {
  await choose('Company');
  await app.waitText(/Statutory & company documents/i);
  await choose('+ Add document');
  await app.driver.wait(async () => (await app.all('[data-company-doc]')).length === 1, 10000);
  await noAxeFaults('company');
  await choose('Done');
  await app.waitText('No safety files yet');

  await choose('Personnel');
  await app.waitText(/Workers attending client sites/i);
  await choose('+ Add worker');
  await tabTo(app, 'Full name');
  await press(app, 'Sipho Dlamini');
  await choose(/^Add certificate for /);
  await noAxeFaults('personnel');
  await choose('Done');
  await app.waitText('No safety files yet');
});

test('a new safety file through the four wizard steps by keyboard', async () => {
  await choose('+ New safety file');
  await app.waitText('Step 1 of 4');
  await noAxeFaults('safety-file wizard, step 1');
  // fields are named by their captions, not their example texts
  await tabTo(app, 'Project name');
  await press(app, 'Substation survey');
  await tabTo(app, 'Client company');
  await press(app, 'Eskarra Utilities');
  // a date field's calendar: Escape closes it, and then leaves the wizard open
  await choose('Choose file compilation date from a calendar');
  await app.driver.wait(() => app.run(() => document.querySelector('dialog [data-calendar]') !== null), 10000);
  await press(app, Key.ESCAPE);
  await app.driver.wait(() => app.run(() => document.querySelector('[data-calendar]') === null), 10000);
  await waitFocus(app, 'Choose file compilation date from a calendar');
  await press(app, Key.ESCAPE, Key.ESCAPE);
  assert.ok(await modalOpen(), 'Escape after the calendar leaves the wizard open');
  await choose('Next — select documents');
  await app.waitText('Step 2 of 4');
  await waitFocus(app, 'Select documents for this file'); // a step without a field takes it on its heading
  await noAxeFaults('safety-file wizard, step 2');
  await choose('Next — personnel');
  await app.waitText('Step 3 of 4');
  await noAxeFaults('safety-file wizard, step 3');
  await choose('Next — appointees');
  await app.waitText('Step 4 of 4');
  await noAxeFaults('safety-file wizard, step 4');
  await choose(/^Create safety file \(\d+ documents\)$/);
  await app.waitText('Generate complete file →');
  await noAxeFaults('dashboard with a safety file');
});

test('a document opened from the dashboard, edited, saved and reverted behind a question, by keyboard', async () => {
  await choose('SHE Policy Statement');
  await app.waitText('Print / Save this document as PDF →');
  await noAxeFaults('document view');
  await choose('Edit this document');
  await app.waitText('Editing — this project only.');
  // editing puts the focus into the document's text
  await app.driver.wait(async () => app.run(() => document.activeElement?.isContentEditable === true), 10000);
  await app.driver.actions({ async: true }).keyDown(Key.CONTROL).sendKeys(Key.END).keyUp(Key.CONTROL).perform();
  await press(app, Key.ENTER, 'Thermal surveys stop at 35 °C ambient.');
  await noAxeFaults('document view, editing');
  await choose('Save changes');
  await app.waitText('MODIFIED');
  assert.match(await app.text(), /Thermal surveys stop at 35 °C ambient\./);

  await choose('Revert to master');
  await app.answerBox('Escape');
  assert.ok(await app.shows('Revert to master'), 'Cancel keeps the edit');
  await tabTo(app, 'Revert to master');
  await press(app, Key.ENTER);
  await app.answerOk();
  await app.driver.wait(async () => !(await app.shows('Revert to master')), 10000);
  assert.doesNotMatch(await app.text(), /Thermal surveys stop at 35 °C ambient\./);
  await choose('← Back to file');
  await app.waitText('Generate complete file →');
});

test('the builder: its tabs move by the arrow keys, and an activity is added by keyboard', async () => {
  await choose('Risk assessment & method statement');
  await app.waitText('Risk Assessment & Method Statement');
  await noAxeFaults('builder, risk assessment');
  await tabTo(app, /^Task-based risk assessment \(/);
  await press(app, Key.ARROW_RIGHT);
  await waitFocus(app, /^Method statement \(/);
  await app.waitText('Sequence of work');
  await noAxeFaults('builder, method statement');
  await press(app, Key.ARROW_LEFT);
  await waitFocus(app, /^Task-based risk assessment \(/);
  const rows = async () => (await app.all('[data-risk-row]')).length;
  const before = await rows();
  await choose('+ Blank activity');
  await app.driver.wait(async () => (await rows()) === before + 1, 10000);
  await choose('Done');
  await app.waitText('Generate complete file →');
});

test('the complete file and the register, by keyboard', async () => {
  await choose('Generate complete file →');
  await app.driver.wait(async () => (await app.all('section.sheet')).length > 40, 30000);
  await noAxeFaults('complete file');
  await choose('← Back to project');
  await app.waitText('Generate complete file →');

  await choose('Register');
  await app.waitText('Document control');
  await noAxeFaults('document control');
  // A new line takes the focus on its title, selected, so typing replaces it; Enter adds no line break.
  await choose('+ Add document');
  await waitFocus(app, 'Title');
  const title = () =>
    app.run(() => {
      const at = document.activeElement;
      return { value: at.value, selected: at.value.slice(at.selectionStart, at.selectionEnd) };
    });
  assert.deepEqual(await title(), { value: 'New document — edit title', selected: 'New document — edit title' });
  await press(app, 'Site visitors register', Key.ENTER);
  await app.driver.wait(async () => (await title()).value === 'Site visitors register', 10000);
  await press(app, Key.ENTER, '!');
  await app.driver.wait(async () => (await title()).value === 'Site visitors register!', 10000);
  await tabTo(app, 'Done', { back: true });
  await press(app, Key.ENTER);
  await app.waitText('Generate complete file →');
});

test('help: the menu opens and closes by keyboard; its dialogs take the focus, close on Escape and give it back', async () => {
  await choose('Help ▾');
  await waitFocus(app, '📖 Contents / Help');
  await noAxeFaults('help menu');
  await press(app, Key.ESCAPE);
  await waitFocus(app, 'Help ▾');
  assert.equal((await app.all('[role="menu"]')).length, 0);

  const dialogs = [
    ['ℹ️ About Pelverin', 'Close', 'about box'],
    ['🐛 Problem Report', 'Message', 'problem report'],
    ['🔄 Check for Updates', /^(Close|Retry)$/, 'update result'],
  ];
  for (const [item, first, screen] of dialogs) {
    await press(app, Key.ENTER);
    await waitFocus(app, '📖 Contents / Help');
    for (let k = 0; k < 6 && (await focusedName(app)) !== item; k++) await press(app, Key.ARROW_DOWN);
    await waitFocus(app, item);
    await press(app, Key.ENTER);
    await waitFocus(app, first);
    if (screen === 'update result')
      await app.driver.wait(async () => !(await app.shows('Checking for updates…')), 30000);
    await noAxeFaults(screen);
    await press(app, Key.ESCAPE);
    await waitFocus(app, 'Help ▾');
    assert.equal((await app.all('dialog')).length, 0, `Escape closed the ${screen}`);
  }

  await press(app, Key.ENTER);
  await waitFocus(app, '📖 Contents / Help');
  await press(app, Key.ENTER);
  await app.waitText(/User guide/i);
  await noAxeFaults('help screen');
  await choose('Done');
  await app.waitText('Generate complete file →');
});

test('backup and restore as far as the native dialogs go: the backup is saved; the restore stops at its question', async () => {
  const backup = join(window.files, 'keyboard-backup.json');
  await choose('Backup');
  // the native save dialog, typed into as a user does
  await app.chooseFile('Save File', backup);
  await app.answerBox('Return'); // "Backup saved successfully."
  const saved = JSON.parse(await readFile(backup, 'utf8'));
  assert.equal(saved.state.projects.length, 1);

  // The file input's own chooser does not open under WebDriver, which hands the file to the page in its place.
  await app.upload(null, [backup], { input: 'input[data-restore-input]' });
  await app.answerBox('Escape');
  await app.waitText('Generate complete file →');
  assert.deepEqual(window.scriptErrors(), []);
});
