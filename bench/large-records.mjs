// Large-records benchmark, on the built page (dist/) in Chromium, with the record brought in as a user would:
// through the dashboard's Restore of a backup file.
// - the builder with 300 and 2,000 risk rows: opening it (click to the next painted frame), a key typed into an
//   activity (key event to the next painted frame) and a rating change (change event to the next painted frame);
// - document control with 365 own lines: a key typed into a title, and "+ Add document";
// - the floor, in the same page run: a key typed into a plain input of the same page, to its next painted frame.
// "Next painted frame": a requestAnimationFrame after the event, then a message posted from it, which runs once
// that frame's layout and paint are done.
// Run: npm run build && node bench/large-records.mjs   (prints figures; takes a few minutes)
import { openSession, restoreRecord } from '../e2e/harness.mjs';

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const pct = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor((xs.length * p) / 100))];
const figures = (xs) =>
  `median ${median(xs).toFixed(1)} ms, p95 ${pct(xs, 95).toFixed(1)} ms, longest ${Math.max(...xs).toFixed(1)} ms (${xs.length} samples)`;

function riskRows(count) {
  return Array.from({ length: count }, (_, i) => ({
    id: 'r' + i,
    activity: 'Thermographic scan of panel ' + i,
    hazard: 'Contact with live parts during panel opening',
    risk: 'Electric shock, arc flash burns',
    persons: 'Thermographer, assistant',
    controls: 'Authorised opening only; arc-rated PPE; barricade. '.repeat(3),
    l: 1 + (i % 5),
    s: 1 + ((i * 3) % 5),
    rl: 1,
    rs: 1 + (i % 3),
  }));
}

function recordOf({ rows = 0, ownLines = 0 }) {
  const register = Array.from({ length: ownLines }, (_, i) => ({
    id: `D${String(18 + i).padStart(2, '0')}-${1700000000000 + i}`,
    section: 'D',
    code: 'D' + String(18 + i).padStart(2, '0'),
    title: 'Own document ' + i,
    rev: '00',
    revDate: '2026-03-05',
    reviewDate: '2027-03-05',
    kind: 'template',
    custom: true,
  }));
  const project = {
    id: 'P1700000000000',
    createdAt: '2026-03-05',
    fields: { projectNo: 'KTS-101', projectName: 'Substation survey', scope: 'Thermographic survey of MV switchgear.' },
    selectedDocIds: [],
    appointees: {},
    personnelIds: [],
    ra: { assessor: 'A. Assessor', date: '2026-03-05', rows: riskRows(rows) },
    overrides: {},
    clientUploads: {},
  };
  const state = {
    company: { completed: true, name: 'Karoo Thermal Surveys (Pty) Ltd', short: 'Karoo Thermal', prefix: 'KTS-SF' },
    companyDocs: [],
    people: [],
    register,
    projects: [project],
    activeProjectId: project.id,
    registerRev: '01',
  };
  return state;
}

// In the page: the timing helpers the measurements share.
function installProbes() {
  const afterPaint = () =>
    new Promise((resolve) =>
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve(performance.now());
        channel.port2.postMessage(0);
      }),
    );
  window.__afterPaint = afterPaint;
  window.__keys = [];
  let keyAt = 0;
  document.addEventListener('keydown', (e) => (keyAt = e.timeStamp), true);
  document.addEventListener(
    'input',
    () => {
      const at = keyAt;
      void afterPaint().then((t) => window.__keys.push(t - at));
    },
    true,
  );
  // The floor: a plain input of the same page, outside the root.
  const plain = document.createElement('input');
  plain.id = 'bench-floor';
  plain.style.cssText = 'position:fixed;top:0;right:0;width:200px;z-index:99999';
  document.body.appendChild(plain);
}

async function typeKeys(page, selector, count) {
  await page.click(selector);
  await page.evaluate(() => (window.__keys.length = 0));
  await page.keyboard.type('abcdefghijklmnopqrstuvwxyz'.repeat(4).slice(0, count), { delay: 60 });
  // Wait until every key has reached its painted frame.
  await page.waitForFunction((n) => window.__keys.length >= n, count, { timeout: 600_000 });
  return page.evaluate(() => window.__keys.slice());
}

const session = await openSession();
try {
  const { page, errors } = await session.launch();
  page.on('dialog', (d) => void (d.type() === 'confirm' ? d.accept() : d.dismiss()));
  await page.waitForSelector('[data-restore-input]', { state: 'attached' });
  await page.evaluate(installProbes);

  // The floor is typed on the dashboard: the first-run set-up is a modal dialog that leaves the rest of the page
  // inert, the plain input with it.
  await restoreRecord(page, recordOf({}));
  await page.waitForSelector('button:has-text("Risk assessment & method statement")');
  const floor = await typeKeys(page, '#bench-floor', 30);
  console.log(`floor, a plain input of the same page: ${figures(floor)}`);

  for (const rows of [300, 2000]) {
    await restoreRecord(page, recordOf({ rows }));
    await page.waitForSelector('button:has-text("Risk assessment & method statement")');
    await page.waitForTimeout(500);
    const opening = await page.evaluate(async () => {
      const button = [...document.querySelectorAll('button')].find(
        (b) => b.textContent === 'Risk assessment & method statement',
      );
      const start = performance.now();
      button.click();
      while (!document.querySelector('[data-risk-row]')) await new Promise((r) => setTimeout(r, 0));
      return (await window.__afterPaint()) - start;
    });
    const keys = await typeKeys(page, '[data-risk-row="r5"] input', 30);
    const ratings = await page.evaluate(async () => {
      const out = [];
      for (let i = 0; i < 15; i++) {
        const select = document.querySelector('[data-risk-row="r7"] select');
        select.value = String(1 + (i % 5));
        const start = performance.now();
        select.dispatchEvent(new Event('change', { bubbles: true }));
        out.push((await window.__afterPaint()) - start);
        await new Promise((r) => setTimeout(r, 50));
      }
      return out;
    });
    const shown = await page.evaluate(() => document.querySelectorAll('[data-risk-row]').length);
    console.log(`builder, ${rows} risk rows (${shown} cards in the page):`);
    console.log(`  opening: ${opening.toFixed(0)} ms (target ≤ 2000 at 2,000 rows)`);
    console.log(
      `  key in an activity, key event to next paint: ${figures(keys)} (target p95 ≤ ${rows >= 2000 ? 50 : 16})`,
    );
    console.log(`  rating change, change event to next paint: ${figures(ratings)}`);
    const floorHere = await typeKeys(page, '#bench-floor', 30);
    console.log(`  floor, the plain input typed with this screen open: ${figures(floorHere)}`);
    await page.click('button:has-text("Done")');
  }

  const ownLines = 365;
  await restoreRecord(page, recordOf({ ownLines }));
  await page.waitForTimeout(500);
  await page.click('button:has-text("Register")');
  await page.waitForSelector('[data-section="D"]');
  // Only the rows near the window are drawn: go to the section first, as a user scrolls to it.
  await page.evaluate(() => document.querySelector('[data-section="D"]').scrollIntoView());
  await page.waitForSelector('#regtitle-D20-1700000000002');
  const titleKeys = await typeKeys(page, '#regtitle-D20-1700000000002', 30);
  const adds = await page.evaluate(async () => {
    const out = [];
    // Enough clicks that the 95th percentile is not simply the slowest one.
    for (let i = 0; i < 30; i++) {
      const button = [...document.querySelectorAll('[data-section="A"] button')].find(
        (b) => b.textContent === '+ Add document',
      );
      const start = performance.now();
      button.click();
      out.push((await window.__afterPaint()) - start);
      await new Promise((r) => setTimeout(r, 100));
    }
    return out;
  });
  console.log(`document control, ${ownLines} own lines:`);
  console.log(`  key in a title, key event to next paint: ${figures(titleKeys)} (target p95 ≤ 16)`);
  console.log(`  "+ Add document", click to next paint: ${figures(adds)} (target p95 ≤ 50)`);
  const floorHere = await typeKeys(page, '#bench-floor', 30);
  console.log(`  floor, the plain input typed with this screen open: ${figures(floorHere)}`);
  if (errors.length) console.log('page errors:', errors);
} finally {
  await session.dispose();
}
