// The main road in the program's own window: first-run set-up, a new safety file through the wizard, the
// dashboard showing it, the complete file of sheets, and everything still there after a restart.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openWindow } from './harness.mjs';

test('set up the company, create a safety file, open its complete output, and find it all again after a restart', async () => {
  const window = await openWindow();
  try {
    let app = await window.launch();
    await app.waitText('Your company details');
    // The host's own window: its origin and its bridge, not a plain browser.
    assert.equal(await app.driver.getCurrentUrl(), 'app://localhost/index.html');
    assert.equal(await app.run(() => typeof window.hostApi?.dialog?.hostChooseSavePath), 'function');
    await app.screenshot('setup-step-1');
    await app.type('e.g. ABC Contractors (Pty) Ltd', 'Karoo Thermal Surveys (Pty) Ltd');
    await app.click('Next');
    await app.type('e.g. Thabo Mokoena', 'Johan van der Merwe');
    await app.click('Next');
    await app.click('Finish setup');
    await app.waitText('No safety files yet');
    assert.ok(await app.shows('KTS-SF-REG'));

    await app.click('New safety file');
    await app.type('e.g. Electrical maintenance', 'Substation survey');
    await app.type('Registered company name', 'Eskarra Utilities');
    await app.click('Next — select documents');
    await app.click('Next — personnel');
    await app.click('Next — appointees');
    await app.click('Create safety file');
    await app.waitText('Generate complete file →');
    assert.match(await app.text(), /Substation survey/);
    await app.screenshot('dashboard-with-file');

    await app.click('Generate complete file →');
    const sheets = await app.sheets();
    assert.ok(sheets.length > 40, `the complete file has ${sheets.length} sheets`);
    const first = await sheets[0].getText();
    assert.match(first, /HEALTH & SAFETY\s+FILE/i);
    assert.match(first, /Substation survey/);
    await app.screenshot('output-complete-file');
    assert.deepEqual(window.scriptErrors(), []);

    // A restart finds the company and the safety file where they were left.
    app = await window.launch();
    await app.waitText('Generate complete file →');
    assert.match(await app.text(), /Substation survey/);
    assert.equal(await app.shows('Your company details'), false);
    assert.deepEqual(window.scriptErrors(), []);
  } finally {
    await window.dispose();
  }
});
