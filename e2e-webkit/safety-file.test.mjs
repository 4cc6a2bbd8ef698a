// A safety file's screens in the program's own window: the wizard and its edit, the dashboard's list, a
// document opened, edited and reverted, the register re-issued, the risk assessment builder, the complete
// output with what was changed, and its print to a PDF file.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { join } from 'node:path';
import { tmpdir } from 'node:os';
import { rm } from 'node:fs/promises';
import { openWindow, By, Key, slowStart } from './harness.mjs';
import { setUpCompany } from './steps.mjs';

let window;
let app;
let pdf;
before(async () => {
  window = await openWindow({ pdf: (pdf = join(tmpdir(), `pelverin-webkit-${process.pid}.pdf`)) });
  app = await window.launch();
  await setUpCompany(app);
});
after(async () => {
  await window?.dispose();
  await rm(pdf, { force: true });
});

const documentCount = async () => Number((await app.text()).match(/DOCUMENTS IN THIS FILE \((\d+)\)/)[1]);
const row = (title) =>
  app.driver.findElement(By.xpath(`//*[@data-doc-row][.//button[@data-doc-open][normalize-space(.)="${title}"]]`));

test('wizard: the name and client open step 2; the file is listed; an edit of its selection changes the list', async () => {
  await app.click('New safety file');
  assert.equal(await (await app.find('Next — select documents')).isEnabled(), false);
  await app.type('e.g. Electrical maintenance', 'Substation survey');
  assert.equal(await (await app.find('Next — select documents')).isEnabled(), false);
  await app.type('Registered company name', 'Eskarra Utilities');
  await app.click('Next — select documents');
  await app.waitText('Quality Policy');
  await app.screenshot('wizard-documents');
  await app.click('Next — personnel');
  await app.click('Next — appointees');
  await app.click('Create safety file');
  await app.waitText('Generate complete file →');
  assert.equal(await documentCount(), 53);

  await app.click('Edit details & selection');
  await app.click('Next — select documents');
  await app.driver.findElement(By.css('input[type=checkbox][aria-label="Quality Policy"]')).click();
  await app.click('Next — personnel');
  await app.click('Next — appointees');
  await app.click('Save changes (52 documents)');
  await app.waitText('DOCUMENTS IN THIS FILE (52)');
  assert.equal(await app.shows('Quality Policy'), false);
});

test('document view: a row opens its document; an edit is saved as MODIFIED and reverted behind a question', async () => {
  await (await row('SHE Policy Statement')).click();
  await app.waitText('Print / Save this document as PDF →');
  assert.match(await app.text('[data-number-line]'), /KTS-SF-A04/);
  await app.screenshot('document-view');
  await app.click('Edit this document');
  await app.waitText('Editing — this project only.');
  const editable = await app.driver.findElement(By.css('[contenteditable="true"]'));
  // The driver keeps a chord's modifier held to the end of its call: the text goes in a call of its own.
  await editable.sendKeys(Key.chord(Key.CONTROL, Key.END));
  await editable.sendKeys(Key.ENTER, 'Thermal surveys stop at 35 °C ambient.');
  await app.click('Save changes');
  await app.waitText('MODIFIED');
  assert.match(await app.text(), /Thermal surveys stop at 35 °C ambient\./);
  await app.click('← Back to file');
  assert.match(await (await row('SHE Policy Statement')).getText(), /MODIFIED/);

  await (await row('SHE Policy Statement')).click();
  await app.click('Revert to master');
  await app.answerBox('Escape');
  assert.ok(await app.shows('Revert to master'));
  await app.click('Revert to master');
  await app.answerOk();
  await app.driver.wait(async () => !(await app.shows('Revert to master')), 5000);
  assert.doesNotMatch(await app.text(), /Thermal surveys stop at 35 °C ambient\./);
  await app.click('← Back to file');
  assert.doesNotMatch(await (await row('SHE Policy Statement')).getText(), /MODIFIED/);
});

test('document control: re-issuing the register asks first; OK sets every document to the revision', async () => {
  await app.click('Register');
  await app.waitText('Document control');
  await app.type('e.g. 02', '02');
  await app.click('Apply to all documents');
  await app.answerBox('Escape');
  await app.click('Done');
  assert.match(await (await row('SHE Policy Statement')).getText(), /REV 01/);
  await app.click('Register');
  await app.type('e.g. 02', '02');
  await app.click('Apply to all documents');
  await app.screenshotScreen('register-question');
  await app.answerOk();
  await app.click('Done');
  await app.driver
    .wait(async () => /REV 02/.test(await (await row('SHE Policy Statement')).getText()), slowStart)
    .catch(() => {});
  assert.match(await (await row('SHE Policy Statement')).getText(), /REV 02/);
});

test('builder: a blank activity is numbered and keeps what is typed; the method statement has its own tab', async () => {
  await app.click('Risk assessment & method statement');
  await app.waitText('Risk Assessment & Method Statement');
  await app.click('+ Blank activity');
  await app.type('Activity / task', 'Infrared scan of live switchgear');
  await app.type('What can cause harm', 'Arc flash');
  assert.equal(await app.text('[data-risk-row] [data-row-number]'), '01');
  await app.screenshot('builder-risk-assessment');
  await app.click('Method statement');
  await app.waitText('Sequence of work');
  await app.click('Task-based risk assessment');
  assert.equal(await app.value('Activity / task'), 'Infrared scan of live switchgear');
  await app.click('Done');
  await app.waitText('Generate complete file →');
});

test('output: the complete file carries the changes and prints to a PDF from the window', async () => {
  await app.click('Generate complete file →');
  const sheets = await app.sheets();
  assert.ok(sheets.length > 40, `the complete file has ${sheets.length} sheets`);
  const all = await app.text();
  assert.match(all, /Infrared scan of live switchgear/);
  assert.match(all, /REV 02/);
  assert.doesNotMatch(all, /Quality Policy/);
  // The button readies every page image and calls print(), which the engine leaves alone while automation
  // drives the view; the test build then prints the view through the window's own print handler.
  await app.click('Print / Save complete file as PDF →');
  await app.find('Print / Save complete file as PDF →');
  await app.run(() => window.webkit.messageHandlers.probe.postMessage('print'));
  await window.waitForOutput(/^probe: (printed|print failed)/, 120000);
  assert.ok(window.output().includes('probe: printed'), window.output().join('\n'));
  const { stdout } = await promisify(execFile)('pdfinfo', [pdf]);
  const pages = Number(stdout.match(/Pages:\s+(\d+)/)[1]);
  assert.ok(pages >= sheets.length, `${pages} pages for ${sheets.length} sheets`);
  await app.click('← Back to project');
  await app.waitText('Generate complete file →');
  assert.deepEqual(window.scriptErrors(), []);
});

test('dashboard: a duplicate (its client left to fill in) becomes the active file; deleting asks first and keeps the other', async () => {
  await app.click('Duplicate for new job');
  await app.waitText('Step 1 of 4');
  await app.type('e.g. Electrical maintenance', 'Transformer survey');
  await app.type('Registered company name', 'Eskarra Utilities');
  await app.click('Next — select documents');
  await app.click('Next — personnel');
  await app.click('Next — appointees');
  await app.click('Save changes');
  await app.waitText('SAFETY FILES (2)');
  assert.match(await app.text(), /Transformer survey/);
  await app.click('Delete');
  await app.answerBox('Escape');
  await app.waitText('SAFETY FILES (2)');
  await app.click('Delete');
  await app.answerOk();
  await app.waitText('SAFETY FILES (1)');
  const selector = await app.driver.findElement(By.css('select'));
  assert.match(await selector.getText(), /Substation survey/);
});
