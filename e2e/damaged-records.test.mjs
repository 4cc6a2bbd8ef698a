// The worst of the damaged backups in Chromium, through the built page as a user meets them: each is restored
// through the dashboard's Restore, then every screen is opened from the dashboard, the page reloaded between
// screens; no screen fails, none stays blank, and the page reports no error.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openSession, restoreRecord } from './harness.mjs';

const person = {
  id: 'W1',
  name: 'Thabo Mokoena',
  idNumber: '8001015009087',
  designation: 'Thermographer',
  phone: '',
  idPages: [],
  medicalPages: [],
  medicalExpiry: '2026-01-01',
  certs: [{ id: 'C1', label: 'Level II', pages: [], expiry: '' }],
};
const doc = {
  id: 'D1',
  code: 'A06',
  label: 'COIDA Letter of Good Standing',
  pages: [],
  issueDate: '',
  expiryDate: '2026-01-01',
};
const project = {
  id: 'P1',
  createdAt: '2026-03-01',
  fields: { projectNo: 'KTS-101', projectName: 'Substation survey' },
  selectedDocIds: ['A04', 'A06', 'B16', 'C03', 'C04'],
  appointees: {},
  personnelIds: ['W1'],
  ra: { assessor: '', date: '2026-03-05', rows: [{ id: 'r1', activity: 'Panel scan', l: 3, s: 4, rl: 1, rs: 4 }] },
  overrides: { A04: { html: '<p>Edited</p>', date: '2026-03-05' } },
  clientUploads: {},
};
const company = { completed: true, name: 'Karoo Thermal Surveys (Pty) Ltd', short: 'Karoo Thermal', prefix: 'KTS-SF' };
const record = (change) => ({
  company,
  companyDocs: [doc],
  people: [person],
  register: [],
  projects: [project],
  activeProjectId: 'P1',
  ...change,
});

const cases = [
  ['people as text', record({ people: 'Thabo' })],
  ['people with null and junk members', record({ people: [null, person, 7, 'x', [], { id: 5, certs: [null] }] })],
  ['companyDocs as text', record({ companyDocs: 'none' })],
  ['companyDocs with a null member', record({ companyDocs: [null, doc] })],
  [
    'a safety file damaged inside every part',
    record({
      projects: [
        {
          ...project,
          ra: { rows: [null, { id: null, l: 'x', s: {} }] },
          ms: { mode: 'upload', pages: [null], sequence: 'x' },
          overrides: { A04: null, A05: { html: '<p><br></p>' } },
          fields: 'x',
          appointees: [],
        },
      ],
    }),
  ],
  [
    'every member of the wrong kind',
    { company: [], companyDocs: {}, people: 'none', register: [], projects: 'none', activeProjectId: {} },
  ],
];

const screens = ['Company', 'Personnel', 'Register', 'Risk assessment & method statement', 'Generate complete file →'];

let session;
let page;
let errors;
before(async () => {
  session = await openSession();
  ({ page, errors } = await session.launch());
  page.on('dialog', (d) => void (d.type() === 'confirm' ? d.accept() : d.dismiss()));
});
after(() => session?.dispose());

async function assertShown(what) {
  assert.equal(await page.locator('[data-view-failed]').count(), 0, `${what}: the screen failed`);
  const text = (await page.locator('#root').innerText()).replace(/Pelverin — Ardensy Edition v[\d.]+/, '').trim();
  assert.notEqual(text, '', `${what}: the window is blank`);
}

for (const [name, state] of cases) {
  test(`${name}: restored, every screen opens, before and after reloads`, async () => {
    await restoreRecord(page, state);
    await page.waitForTimeout(500);
    await assertShown(`${name}, dashboard after the restore`);
    if (await page.isVisible('text=Your company details')) {
      // A record without a usable company brings back the set-up, over everything else, after a reload too.
      await page.reload();
      await page.waitForSelector('text=Your company details');
      await assertShown(`${name}, set-up after a reload`);
      assert.deepEqual(errors, []);
      return;
    }
    let opened = 0;
    for (const label of screens) {
      const button = page.getByRole('button', { name: label, exact: true });
      if ((await button.count()) === 0) continue;
      await button.first().click();
      await page.waitForTimeout(200);
      await assertShown(`${name}, ${label}`);
      opened++;
      await page.reload();
      await page.waitForSelector('[data-restore-input]', { state: 'attached' });
      await page.waitForTimeout(200);
      await assertShown(`${name}, dashboard after a reload`);
    }
    assert.ok(opened >= 3, `${name}: ${opened} screens could be opened`);
    assert.deepEqual(errors, []);
  });
}
