// axe-core on every screen and dialog of the built page in Chromium, the second engine: no critical or serious
// finding except colour contrast of the program's own colours (e2e/axe.mjs). The counts of every screen are
// printed. The keyboard walk and the same check in the program's own engine are in e2e-webkit/.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openSeededPage } from './harness.mjs';
import { serveDist } from '../scripts/serve-dist.mjs';
import { axeSource, checkInPage, countsLine, setColourPairs } from './axe.mjs';

let server;
before(async () => {
  server = await serveDist();
});
after(() => server.close());

/** A finished company with a worker, and one safety file with a risk assessment row, stored before the page loads. */
const seeded = {
  company: {
    name: 'Karoo Thermal Surveys (Pty) Ltd',
    ceoName: 'Johan van der Merwe',
    prefix: 'KTS-SF',
    completed: true,
  },
  register: [],
  people: [
    {
      id: 'w1',
      name: 'Sipho Dlamini',
      idNumber: '',
      designation: 'Technician',
      phone: '',
      idPages: [],
      medicalPages: [],
      medicalExpiry: '',
      certs: [{ id: 'c1', label: 'First Aid Level 1', expiry: '', pages: [] }],
    },
  ],
  projects: [
    {
      id: 'P1',
      fields: { projectName: 'Substation survey', clientCompany: 'Eskarra Utilities' },
      selectedDocIds: ['A01', 'A04', 'A06', 'A10', 'B03', 'B17', 'C03', 'C04'],
    },
  ],
  activeProjectId: 'P1',
};

async function open(t, state) {
  const { page, errors } = await openSeededPage(t, server.url + 'index.html', state, {
    viewport: { width: 1280, height: 900 },
    // the update check answers at once, as a failure, so that its dialog shows its outcome
    prepare: (context) => context.route('**/pvn/updates/**', (route) => route.fulfill({ status: 503, body: '' })),
  });
  const source = await axeSource();
  const check = async (screen) => {
    if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.evaluate(source);
    const result = await page.evaluate(checkInPage, setColourPairs);
    console.log(countsLine('Chromium', screen, result));
    assert.deepEqual(result.faults, [], `axe-core finds faults on ${screen}`);
  };
  return { page, errors, check };
}

test('the first-run set-up, step by step', async (t) => {
  const { page, errors, check } = await open(t);
  await page.waitForSelector('text=Your company details');
  await check('set-up, step 1');
  await page.getByPlaceholder('e.g. ABC Contractors (Pty) Ltd').fill('Karoo Thermal Surveys (Pty) Ltd');
  await page.click('button:has-text("Next")');
  await check('set-up, step 2');
  await page.getByPlaceholder('e.g. Thabo Mokoena').fill('Johan van der Merwe');
  await page.click('button:has-text("Next")');
  await check('set-up, step 3');
  await page.click('button:has-text("Finish setup")');
  await page.waitForSelector('text=No safety files yet');
  await check('dashboard, no safety file');
  assert.deepEqual(errors, []);
});

test('every screen and dialog of a kept safety file', async (t) => {
  const { page, errors, check } = await open(t, seeded);
  const back = async (text) => {
    await page.click(`button:has-text("${text}")`);
    await page.waitForSelector('[data-doc-row="A01"]');
  };
  await page.waitForSelector('[data-doc-row="A01"]');
  await check('dashboard');

  await page.click('text=Help ▾');
  await check('help menu');
  for (const [item, screen, close] of [
    ['About Pelverin', 'about box', 'Close'],
    ['Problem Report', 'problem report', 'Cancel'],
    ['Check for Updates', 'update result', 'Close'],
  ]) {
    if (!(await page.isVisible('[role="menu"]'))) await page.click('text=Help ▾');
    await page.click(`text=${item}`);
    await page.waitForSelector('dialog');
    if (screen === 'update result') await page.waitForSelector('text=Retry');
    await check(screen);
    await page.click(`dialog >> button:has-text("${close}")`);
  }
  await page.click('text=Help ▾');
  await page.click('text=Contents / Help');
  await check('help screen');
  await back('Done');

  await page.click('button:has-text("Company")');
  await page.click('button:has-text("+ Add document")');
  await check('company');
  await back('Done');
  await page.click('button:has-text("Personnel")');
  await check('personnel');
  await page.locator('button:has-text("Done")').first().click();
  await page.waitForSelector('[data-doc-row="A01"]');
  await page.click('button:has-text("Register")');
  await check('document control');
  await back('Done');

  await page.click('text=Edit details & selection');
  for (const [step, next] of [
    [1, 'Next — select documents'],
    [2, 'Next — personnel'],
    [3, 'Next — appointees'],
    [4, null],
  ]) {
    await page.waitForSelector(`text=Step ${step} of 4`);
    await check(`safety-file wizard, step ${step}`);
    if (next) await page.click(`button:has-text("${next}")`);
  }
  await page.click('button:has-text("Cancel")');

  await page.click('button:has-text("Risk assessment & method statement")');
  await page.selectOption('select:has(option:text("Insert activity from library…"))', { index: 1 });
  await check('builder, risk assessment');
  await page.click('role=tab[name=/^Method statement/]');
  await check('builder, method statement');
  await back('Done');

  await page.click('[data-doc-row="A04"] [data-doc-open]');
  await page.waitForSelector('text=Print / Save this document as PDF →');
  await check('document view');
  await back('← Back to file');
  await page.click('text=Generate complete file →');
  await page.waitForSelector('section.sheet');
  await check('complete file');
  assert.deepEqual(errors, []);
});
