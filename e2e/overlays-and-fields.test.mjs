// The built page in Chromium, as a user meets it: what lies behind an overlay cannot be reached, every view and
// wizard step opens at its top, a dialog holds the page behind it still and keeps to the window, the date field
// takes typed and picked dates, and the prefix field keeps the caret where the user typed.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openSeededPage } from './harness.mjs';
import { serveDist } from '../scripts/serve-dist.mjs';

let server;
before(async () => {
  server = await serveDist();
});
after(() => server.close());

/** A finished company and one safety file that selects every section A document, stored before the page loads. */
const seeded = {
  company: {
    name: 'Karoo Thermal Surveys (Pty) Ltd',
    ceoName: 'Johan van der Merwe',
    prefix: 'ABC-SF',
    completed: true,
  },
  register: [],
  projects: [
    {
      id: 'P1',
      fields: { projectName: 'Substation survey', clientCompany: 'Eskarra Utilities' },
      selectedDocIds: Array.from({ length: 14 }, (_, k) => `A${String(k + 1).padStart(2, '0')}`),
    },
  ],
  activeProjectId: 'P1',
};

async function open(t, state) {
  return openSeededPage(t, server.url + 'index.html', state, { viewport: { width: 1280, height: 800 } });
}

const inOverlay = (page) =>
  page.evaluate(() => {
    const at = document.activeElement;
    return at === document.body || at === null || Boolean(at.closest('[data-overlay]'));
  });

test('the set-up wizard keeps the keyboard to itself; Enter cannot open the safety-file wizard behind it', async (t) => {
  const { page, errors } = await open(t);
  await page.waitForSelector('text=Your company details');
  await page.getByPlaceholder('e.g. ABC Contractors (Pty) Ltd').focus();
  for (let k = 0; k < 40; k++) {
    await page.keyboard.press('Tab');
    assert.ok(await inOverlay(page), `Tab ${k + 1} left the set-up wizard`);
  }
  await page.keyboard.press('Enter');
  assert.equal(await page.locator('text=Step 1 of 4').count(), 0);
  // Escape does not close it, not even pressed again and again with nothing between (Chromium closes a dialog
  // at such a second Escape when the page only refuses its cancel event)
  for (let k = 0; k < 3; k++) await page.keyboard.press('Escape');
  assert.ok(await page.isVisible('text=Your company details'));
  assert.equal(await page.evaluate(() => document.querySelector('dialog[data-overlay]').matches(':modal')), true);
  assert.deepEqual(errors, []);
});

test('a help dialog: the page behind takes no click, it prints without it, and Escape gives the focus back', async (t) => {
  const { page, errors } = await open(t, seeded);
  await page.waitForSelector('[data-doc-row="A01"]');
  const row = await page.locator('[data-doc-row="A05"]').boundingBox();
  await page.click('text=Help ▾');
  await page.click('text=About Pelverin');
  await page.waitForSelector('dialog >> text=Close');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Close');
  // a click where a document row lies meets the dialog's layer, not the row
  const hit = await page.evaluate(({ x, y }) => document.elementFromPoint(x, y).tagName, {
    x: row.x + 5,
    y: row.y + row.height / 2,
  });
  assert.equal(hit, 'DIALOG');
  await page.emulateMedia({ media: 'print' });
  assert.equal(await page.locator('dialog').evaluate((el) => getComputedStyle(el).display), 'none');
  await page.emulateMedia({ media: 'screen' });
  await page.keyboard.press('Escape');
  await page.locator('dialog').waitFor({ state: 'detached' });
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Help ▾');
  assert.ok(await page.isVisible('[data-doc-row="A01"]'));
  assert.deepEqual(errors, []);
});

test("a date field's calendar in the safety-file wizard: Escape closes the calendar, never the wizard", async (t) => {
  const { page, errors } = await open(t, seeded);
  await page.waitForSelector('[data-doc-row="A01"]');
  await page.click('text=Edit details & selection');
  const button = page.locator('dialog [data-date-field] button').first();
  await button.focus();
  await page.keyboard.press('Enter');
  await page.locator('dialog [data-calendar]').waitFor();
  await page.keyboard.press('Escape');
  await page.locator('[data-calendar]').waitFor({ state: 'detached' });
  assert.equal(await button.evaluate((el) => el === document.activeElement), true);
  for (let k = 0; k < 3; k++) await page.keyboard.press('Escape');
  assert.ok(await page.isVisible('text=Step 1 of 4'));
  assert.equal(await page.evaluate(() => document.querySelector('dialog[data-overlay]').matches(':modal')), true);
  assert.deepEqual(errors, []);
});

test('a view opens at its top; wizard step 2 opens at Section A; a dialog keeps the page still', async (t) => {
  const { page, errors } = await open(t, seeded);
  await page.waitForSelector('[data-doc-row="A01"]');
  await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
  assert.ok((await page.evaluate(() => window.scrollY)) > 200, 'the dashboard scrolls');
  await page.locator('[data-doc-row="A05"]').click();
  await page.waitForSelector('text=← Back to file');
  assert.equal(await page.evaluate(() => window.scrollY), 0);
  await page.click('text=← Back to file');

  await page.click('text=Edit details & selection');
  const body = page.locator('[data-wizard-body]');
  await body.evaluate((el) => (el.scrollTop = el.scrollHeight));
  assert.ok((await body.evaluate((el) => el.scrollTop)) > 0, 'step 1 scrolls');
  await page.click('button:has-text("Next — select documents")');
  assert.equal(await body.evaluate((el) => el.scrollTop), 0);
  assert.ok(await page.isVisible('text=Section A'));
  await page.click('button:has-text("Cancel")');

  // the wheel over an open dialog moves nothing behind it
  await page.waitForSelector('[data-doc-row="A01"]');
  await page.click('text=Help ▾');
  await page.click('text=About Pelverin');
  await page.evaluate(() => window.scrollTo(0, 120));
  assert.equal(await page.evaluate(() => window.scrollY), 120);
  const box = await page.locator('dialog').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  for (let k = 0; k < 5; k++) await page.mouse.wheel(0, 400);
  await page.waitForTimeout(200);
  assert.equal(await page.evaluate(() => window.scrollY), 120);
  await page.click('dialog >> text=Close');
  await page.mouse.wheel(0, 400);
  await page.waitForTimeout(200);
  assert.ok((await page.evaluate(() => window.scrollY)) > 120, 'the page scrolls again once the dialog is closed');
  assert.deepEqual(errors, []);
});

test('forty lines of release notes scroll inside the update dialog; its heading and buttons stay in the window', async (t) => {
  const { page, context, errors } = await open(t, seeded);
  const notes = Array.from({ length: 40 }, (_, k) => `Line ${k + 1}: a change that this release makes.`).join('\n');
  await context.route('**/pvn/updates/latest.json', (route) =>
    route.fulfill({
      contentType: 'application/json',
      body: JSON.stringify({ version: '9.0.0', url: 'https://dl.example/p', notes }),
    }),
  );
  await page.waitForSelector('[data-doc-row="A01"]');
  await page.click('text=Help ▾');
  await page.click('text=Check for Updates');
  await page.waitForSelector('text=A new version is available.');
  const inWindow = async (selector) => {
    const r = await page.locator(selector).boundingBox();
    return r.y >= 0 && r.y + r.height <= 800;
  };
  for (const selector of ['text=Check for Updates', 'text=Download Update', 'dialog >> text=Close']) {
    assert.ok(await inWindow(selector), `${selector} is in the window`);
  }
  const scrolls = await page.locator('[data-update-notes]').evaluate((el) => el.scrollHeight > el.clientHeight);
  assert.ok(scrolls, 'the notes scroll');
  assert.deepEqual(errors, []);
});

test("the date field: typed, refused, picked; and what the engine's own date input makes of the same keys", async (t) => {
  const { page, errors } = await open(t, seeded);
  await page.waitForSelector('[data-doc-row="A01"]');
  await page.click('button:has-text("Personnel")');
  await page.click('button:has-text("+ Add worker") >> nth=0');
  const medical = page.locator('[data-box="medical"]');
  const field = medical.locator('[data-date-field] input');
  assert.equal(await field.inputValue(), '');
  await field.click();
  await page.keyboard.type('2026-03-05');
  await page.keyboard.press('Tab');
  assert.equal(await field.inputValue(), '2026-03-05');
  assert.match(await medical.innerText(), /EXPIRE/);

  await field.click();
  await page.keyboard.press('Control+A');
  await page.keyboard.type('2026-02-30');
  await page.keyboard.press('Enter');
  assert.match(await medical.locator('[role="alert"]').innerText(), /^"2026-02-30" is not a date and was not saved\./);

  await medical.locator('[data-date-field] button').click();
  await page.click('[data-date="2026-03-09"]');
  assert.equal(await field.inputValue(), '2026-03-09');
  assert.equal(await medical.locator('[role="alert"]').count(), 0);

  const native = await page.evaluate(() => {
    const input = document.createElement('input');
    input.type = 'date';
    input.id = 'native-date';
    document.body.appendChild(input);
    return true;
  });
  assert.ok(native);
  await page.focus('#native-date');
  await page.keyboard.type('2026-03-05');
  console.log(
    `Chromium's own <input type="date"> typed "2026-03-05" holds ${JSON.stringify(await page.inputValue('#native-date'))}`,
  );
  assert.deepEqual(errors, []);
});

test('the prefix field keeps the caret after the characters typed in the middle', async (t) => {
  const { page, errors } = await open(t, seeded);
  await page.waitForSelector('[data-doc-row="A01"]');
  await page.click('button:has-text("Company")');
  const prefix = page.getByLabel('Document number prefix');
  await prefix.click();
  await prefix.evaluate((el) => el.setSelectionRange(3, 3));
  await page.keyboard.type('de');
  assert.deepEqual(await prefix.evaluate((el) => [el.value, el.selectionStart]), ['ABCDE-SF', 5]);
  await page.keyboard.type('#');
  assert.deepEqual(await prefix.evaluate((el) => [el.value, el.selectionStart]), ['ABCDE-SF', 5]);
  assert.deepEqual(errors, []);
});

test('a date field at the bottom of the window opens its calendar in sight: above it, or scrolled into view', async (t) => {
  const worker = (k) => ({
    id: `w${k}`,
    name: `Worker ${k}`,
    idNumber: '',
    designation: '',
    phone: '',
    idPages: [],
    medicalPages: [],
    medicalExpiry: '',
    certs: [],
  });
  const { page, errors } = await open(t, { ...seeded, people: [1, 2, 3, 4, 5].map(worker) });
  await page.waitForSelector('[data-doc-row="A01"]');
  await page.click('button:has-text("Personnel")');
  const field = page.locator('[data-box="medical"] [data-date-field]').nth(3);
  await field.waitFor();
  for (const height of [800, 300]) {
    await page.setViewportSize({ width: 1280, height });
    // the field's bottom edge a few pixels above the window's
    const roomBelow = await field.evaluate((el) => {
      window.scrollBy(0, el.getBoundingClientRect().bottom - window.innerHeight + 4);
      return window.innerHeight - el.getBoundingClientRect().bottom;
    });
    assert.ok(roomBelow < 100, `the field's bottom is ${roomBelow} px above the window's`);
    await field.locator('button').focus();
    await page.keyboard.press('Enter');
    const calendar = page.locator('[data-calendar]');
    await calendar.waitFor();
    const inSight = await calendar.evaluate((el) => {
      const r = el.getBoundingClientRect();
      return r.top >= 0 && r.bottom <= window.innerHeight;
    });
    assert.ok(inSight, `the calendar is in a window ${height} px high`);
    await page.keyboard.press('Escape');
    await calendar.waitFor({ state: 'detached' });
  }
  assert.deepEqual(errors, []);
});
