// Editing a document in place in Chromium, on the built page: what the browser's editor leaves after select all
// and delete is no edit (nothing stored, nothing marked MODIFIED), while one typed character is.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openSession, restoreRecord } from './harness.mjs';

const state = {
  company: { completed: true, name: 'Karoo Thermal Surveys (Pty) Ltd', short: 'Karoo Thermal', prefix: 'KTS-SF' },
  companyDocs: [],
  people: [],
  register: [],
  projects: [
    {
      id: 'P1',
      createdAt: '2026-03-01',
      fields: { projectNo: 'KTS-101', projectName: 'Substation survey' },
      selectedDocIds: ['A04', 'A05'],
    },
  ],
  activeProjectId: 'P1',
};

let session;
let page;
let errors;
before(async () => {
  session = await openSession();
  ({ page, errors } = await session.launch());
  page.on('dialog', (d) => void (d.type() === 'confirm' ? d.accept() : d.dismiss()));
  await restoreRecord(page, state);
  await page.waitForSelector('[data-doc-row="A05"]');
});
after(() => session?.dispose());

/** Opens A05, edits it in place with the keys given after select all and delete, saves, and goes back. */
async function editA05(keys) {
  await page.click('[data-doc-row="A05"]');
  await page.click('button:has-text("Edit this document")');
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Backspace');
  const left = await page.evaluate(() => document.querySelector('[contenteditable="true"]').innerHTML);
  if (keys) await page.keyboard.type(keys);
  await page.click('button:has-text("Save changes")');
  const modified = await page.locator('text=/MODIFIED/').count();
  await page.click('button:has-text("Back")');
  await page.waitForSelector('[data-doc-row="A05"]');
  const listed = await page.locator('[data-doc-row="A05"]').innerText();
  return { left, modified, listed };
}

test('select all and delete leaves no edit; the master shows and nothing is marked MODIFIED', async () => {
  const { left, modified, listed } = await editA05('');
  assert.ok(left.length < 40, `the editor left ${JSON.stringify(left)}`);
  assert.equal(modified, 0);
  assert.doesNotMatch(listed, /MODIFIED/);
  // The master is shown again, and the page keeps no saved edit of A05 after a reload.
  await page.reload();
  await page.waitForSelector('[data-doc-row="A05"]');
  assert.doesNotMatch(await page.locator('[data-doc-row="A05"]').innerText(), /MODIFIED/);
  assert.deepEqual(errors, []);
});

test('one character typed into the emptied document is an edit', async () => {
  const { modified, listed } = await editA05('x');
  assert.ok(modified > 0);
  assert.match(listed, /MODIFIED/);
});
