// The main road as a user walks it in the built page: first-run set-up, a new safety file through the wizard,
// the dashboard showing it, the complete file of sheets, and everything still there after a restart.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openSession } from './harness.mjs';

test('set up the company, create a safety file, open its complete output, and find it all again after a restart', async () => {
  const session = await openSession();
  try {
    let { page, errors } = await session.launch();
    await page.waitForSelector('text=Your company details');
    await page.getByPlaceholder('e.g. ABC Contractors (Pty) Ltd').fill('Karoo Thermal Surveys (Pty) Ltd');
    await page.click('button:has-text("Next")');
    await page.getByPlaceholder('e.g. Thabo Mokoena').fill('Johan van der Merwe');
    await page.click('button:has-text("Next")');
    await page.click('button:has-text("Finish setup")');
    await page.waitForSelector('text=No safety files yet');
    assert.ok(await page.isVisible('text=KTS-SF-REG'));

    await page.locator('button:has-text("New safety file")').first().click();
    await page.getByPlaceholder('e.g. Electrical maintenance').fill('Substation survey');
    await page.getByPlaceholder('Registered company name').fill('Eskarra Utilities');
    await page.click('button:has-text("Next — select documents")');
    await page.click('button:has-text("Next — personnel")');
    await page.click('button:has-text("Next — appointees")');
    await page.click('button:has-text("Create safety file")');
    await page.waitForSelector('text=Generate complete file →');
    assert.match(await page.locator('body').innerText(), /Substation survey/);

    await page.click('text=Generate complete file →');
    // The sheets are drawn in steps: count them once the output says it has drawn them all.
    await page.waitForSelector('.output-shell:not([aria-busy]) section.sheet');
    const sheets = await page.locator('section.sheet').count();
    assert.ok(sheets > 40, `the complete file has ${sheets} sheets`);
    const text = await page.locator('section.sheet').first().innerText();
    assert.match(text, /HEALTH & SAFETY\s+FILE/i);
    assert.match(text, /Substation survey/);
    assert.deepEqual(errors, []);

    // A restart finds the company and the safety file where they were left.
    ({ page, errors } = await session.launch());
    await page.waitForSelector('text=Generate complete file →');
    assert.match(await page.locator('body').innerText(), /Substation survey/);
    assert.equal(await page.isVisible('text=Your company details'), false);
    assert.deepEqual(errors, []);
  } finally {
    await session.dispose();
  }
});
