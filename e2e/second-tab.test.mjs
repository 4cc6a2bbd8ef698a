// Two tabs of the program in one browser: the second is told that the program is open already, shows the
// record read-only (no field takes input, on any screen) and writes nothing to either store; once the first tab
// has closed, the second takes over the stores and saves what is typed in it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openSession, restoreRecord } from './harness.mjs';
import { legacyImages, legacyRecord } from './legacy-record.mjs';
import { storedCompanyName } from './stored-record.mjs';

const otherWindow = /^This program is already open in another window or tab\. .*saves nothing/;
const savesNothing = 'This window saves nothing, because the program is open in another window or tab.';

/** Counts the page's write transactions on its databases, from before its own script runs. */
const countWrites = () => {
  window.__writes = 0;
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
    if (mode === 'readwrite') window.__writes++;
    return transaction.call(this, stores, mode, ...rest);
  };
};

/** Waits until the record store holds the company name (writes are coalesced). */
async function untilStored(page, name) {
  for (let tries = 0; (await page.evaluate(storedCompanyName)) !== name; tries++) {
    assert.ok(tries < 300, `the record store holds the company name ${name}`);
    await page.waitForTimeout(100);
  }
}

const field = (page, name) => page.getByRole('textbox', { name, exact: true }).first();
const labelled = (page, label) => page.locator('label', { hasText: label }).first().locator('input').first();

/** Clicks into the field and types there as a user would: the field must keep what it showed. */
async function typeInto(page, input, what) {
  const before = await input.inputValue();
  await input.click();
  await page.keyboard.type('zz9');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Delete');
  assert.equal(await input.inputValue(), before, what);
}

test('a second tab shows the record read-only and writes nothing; once the first tab closes, it saves what is typed there', async () => {
  const session = await openSession();
  try {
    const { page: first, context, errors } = await session.launch();
    first.on('dialog', (d) => void d.accept());
    await restoreRecord(first, legacyRecord, legacyImages);
    await untilStored(first, legacyRecord.company.name);

    const second = await context.newPage();
    const secondErrors = [];
    second.on('pageerror', (e) => secondErrors.push(String(e)));
    const dialogs = [];
    second.on('dialog', (d) => void (dialogs.push(d.message()), d.accept()));
    await second.addInitScript(countWrites);
    await second.goto(session.url);
    await second.waitForSelector('[data-doc-row="A04"]');
    for (let tries = 0; dialogs.length === 0; tries++) {
      assert.ok(tries < 100, 'the second tab is told');
      await second.waitForTimeout(100);
    }
    assert.match(dialogs[0], otherWindow);

    // Company: a text field and a document's date.
    await second.click('button:has-text("Company")');
    await typeInto(second, labelled(second, 'Registered company name'), 'company name');
    await typeInto(second, labelled(second, 'Issue date'), 'company document date');
    // The document's pages show, with nothing to add or remove them.
    await second.waitForSelector('[data-page-tile]');
    assert.equal(await second.getByRole('button', { name: 'Remove page' }).count(), 0);
    await second.click('button:has-text("Back"), button:has-text("Done")');
    // Personnel: a worker's name and the medical expiry; adding a worker is refused and told.
    await second.click('button:has-text("Personnel")');
    await typeInto(second, labelled(second, 'Full name'), 'worker name');
    await typeInto(second, field(second, 'Medical expiry'), 'medical expiry');
    assert.equal(
      await second.getByRole('button', { name: 'Choose medical expiry from a calendar' }).isDisabled(),
      true,
    );
    await second.locator('button:has-text("+ Add worker")').first().click();
    assert.equal(await second.locator('[data-worker]').count(), 1);
    await second.click('button:has-text("Done")');
    // The safety file's risk assessment, and a document that is not edited in place.
    await second.click('button:has-text("Risk assessment & method statement")');
    await typeInto(second, field(second, 'Assessed by'), 'assessor');
    await typeInto(second, field(second, 'Assessment date'), 'assessment date');
    await second.click('button:has-text("Done")');
    await second.click('[data-doc-row="A04"]');
    await second.waitForSelector('text=Edited by hand');
    assert.equal(await second.locator('button:has-text("Edit this document")').count(), 0);
    await second.click('button:has-text("Back")');
    await second.waitForSelector('[data-doc-row="A04"]');

    assert.deepEqual(dialogs.slice(1), [savesNothing]);
    assert.equal(await second.evaluate(() => window.__writes), 0);

    // The first tab closes: the second takes over and what is typed in it is stored.
    await first.close();
    await second.click('button:has-text("Company")');
    const name = labelled(second, 'Registered company name');
    await second.waitForFunction((input) => !input.readOnly, await name.elementHandle());
    await name.fill('Taken Over Surveys (Pty) Ltd');
    await untilStored(second, 'Taken Over Surveys (Pty) Ltd');
    await second.reload();
    await second.waitForSelector('[data-doc-row="A04"]');
    assert.equal(await second.evaluate(storedCompanyName), 'Taken Over Surveys (Pty) Ltd');
    // The reloaded tab holds the stores: it is not told that another tab has them.
    assert.equal(dialogs.length, 2);
    assert.deepEqual([...errors, ...secondErrors], []);
  } finally {
    await session.dispose();
  }
});
