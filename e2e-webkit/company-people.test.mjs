// The first-run set-up, the company view and the personnel view in the program's own window: what is typed is
// kept, page images picked for a document show as tiles, a date in the next month flags the item on the
// dashboard, and removing a document or a worker asks first through the host's own box.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openWindow, By, Key } from './harness.mjs';
import { makeScan } from './steps.mjs';

let window;
let app;
before(async () => {
  window = await openWindow();
  app = await window.launch();
});
after(() => window?.dispose());

const isoInDays = (days) => {
  const d = new Date();
  d.setDate(d.getDate() + days);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
};

test('set-up: Next opens only past the name, the prefix follows the name, Back keeps what was typed', async () => {
  await app.waitText('First-time setup · step 1 of 3'.toUpperCase());
  assert.equal(await (await app.find('Next')).isEnabled(), false);
  await app.type('e.g. ABC Contractors (Pty) Ltd', 'A');
  assert.equal(await (await app.find('Next')).isEnabled(), false);
  await app.type('e.g. ABC Contractors (Pty) Ltd', 'Karoo Thermal Surveys (Pty) Ltd');
  assert.ok(await app.field('KTS-SF'), 'the prefix placeholder follows the name');
  await app.click('Next');
  await app.waitText('Key people');
  assert.equal(await (await app.find('Next')).isEnabled(), false);
  await app.type('e.g. Thabo Mokoena', 'Johan van der Merwe');
  await app.click('Back');
  assert.equal(await app.value('e.g. ABC Contractors (Pty) Ltd'), 'Karoo Thermal Surveys (Pty) Ltd');
  await app.click('Next');
  assert.equal(await app.value('e.g. Thabo Mokoena'), 'Johan van der Merwe');
  await app.click('Next');
  await app.waitText('Branding — logo & signature');
  await app.screenshot('setup-branding');
  await app.click('Finish setup');
  await app.waitText('No safety files yet');
  assert.match(await app.text('header, body'), /KAROO THERMAL SURVEYS \(PTY\) LTD/);
});

test('company: typed details are kept, the prefix renumbers, picked pages show as tiles, an expiry flags the dashboard', async () => {
  await app.click('Company');
  await app.waitText('Statutory & company documents'.toUpperCase());
  await app.type(
    await app.driver.findElement(By.xpath('//label[div[normalize-space(.)="Document number prefix"]]//input')),
    'kts-hs',
  );
  await app.type(
    await app.driver.findElement(By.xpath('//label[div[normalize-space(.)="Town / city"]]//input')),
    'Upington',
  );
  await app.click('+ Add document');
  const doc = await app.driver.findElement(By.css('[data-company-doc]'));
  assert.match(await doc.getText(), /KTS-HS-A06/);
  const pages = [
    await makeScan(window.files, 'letter-1.jpg'),
    await makeScan(window.files, 'letter-2.jpg', { colour: 'wheat' }),
  ];
  await app.upload('+ Add page(s)', pages);
  await app.driver.wait(async () => (await doc.findElements(By.css('img'))).length === 2, 10000);
  // The tiles draw small previews (the whole page, just filling a tile at twice its density: 136 × 192 px for an
  // A4 scan); the stored pages keep their size.
  await app.driver.wait(
    async () =>
      (await app.run(() =>
        [...document.querySelectorAll('[data-company-doc] img')].map((i) => i.complete && i.naturalWidth).join(),
      )) === '136,136',
    10000,
  );
  const stored = await app.run(async () => {
    const db = await new Promise(
      (resolve) => (indexedDB.open('pvn-arde-files').onsuccess = (e) => resolve(e.target.result)),
    );
    const all = db.transaction('files').objectStore('files').getAll();
    await new Promise((resolve) => (all.onsuccess = resolve));
    db.close();
    const sizes = [];
    for (const url of all.result.filter((u) => u.startsWith('data:image/jpeg'))) {
      const img = new Image();
      img.src = url;
      await img.decode();
      sizes.push(img.naturalWidth);
    }
    return sizes;
  });
  assert.deepEqual(stored, [620, 620]);
  await app.pickDate(
    await doc.findElement(By.xpath('.//label[div[contains(., "Expiry date")]]//input')),
    isoInDays(10),
  );
  await app.driver.wait(async () => /EXPIRES IN 10d/.test(await doc.getText()), 5000);
  await app.driver.executeScript('arguments[0].scrollIntoView({ block: "center" })', doc);
  await app.screenshot('company-document');

  await app.click('Done');
  await app.waitText('EXPIRING WITHIN 31 DAYS');
  const dashboard = await app.text();
  assert.match(dashboard, /KTS-HS-REG/);
  assert.match(dashboard, /Letter of Good Standing \(COIDA\)\s*10 day\(s\)/);

  // Removing asks through the host's box: Escape keeps the document, Return (OK) removes it with its pages.
  await app.click('Company');
  await app.click('Remove');
  await app.answerBox('Escape');
  assert.equal((await app.all('[data-company-doc]')).length, 1);
  assert.equal(await app.run(() => [...document.querySelectorAll('input')].some((i) => i.value === 'Upington')), true);
  await app.click('Remove');
  await app.answerOk();
  await app.waitText('No company documents loaded yet');
  await app.click('Done');
});

test('personnel: a worker with particulars and a certificate; removing the worker asks first', async () => {
  await app.click('Personnel');
  await app.waitText('No personnel loaded');
  await app.click('+ Add worker');
  await app.type('Full name', 'Sipho Dlamini');
  await app.type('e.g. Technician', 'Thermographer');
  await app.click('+ Add certificate');
  await app.type('e.g. First Aid Level 1 — cert no.', 'Thermography Level II — T2-0441');
  await app.upload('+ Add', [await makeScan(window.files, 'id-copy.jpg', { colour: 'honeydew' })]);
  const card = await app.driver.findElement(By.css('[data-worker]'));
  await app.driver.wait(async () => !/No ID copy loaded/.test(await card.getText()), 10000);
  await app.pickDate(await card.findElement(By.css('[data-box="medical"] input:not([type=file])')), isoInDays(0));
  await app.driver.wait(async () => /EXPIRES TODAY/.test(await card.getText()), 5000);
  await app.screenshot('personnel-worker');

  await app.click('Done');
  await app.waitText('Medical certificate: Sipho Dlamini');
  await app.click('Personnel');
  assert.equal(await app.value('Full name'), 'Sipho Dlamini');
  assert.equal(await app.value('e.g. First Aid Level 1 — cert no.'), 'Thermography Level II — T2-0441');
  const remove = await app.driver.findElement(By.xpath('//*[@data-worker]//button[normalize-space(.)="Remove"]'));
  await remove.click();
  await app.answerBox('Escape');
  assert.equal((await app.all('[data-worker]')).length, 1);
  await remove.click();
  await app.answerOk();
  await app.waitText('No personnel loaded');
  assert.deepEqual(window.scriptErrors(), []);
});

test("a date field at the window's bottom edge opens its calendar in sight, by keyboard", async () => {
  for (let k = 0; k < 4; k++) await app.click('+ Add worker');
  const field = (await app.all('[data-box="medical"] [data-date-field]'))[3];
  // The field's bottom edge a few pixels above the window's.
  const roomBelow = await app.run((el) => {
    window.scrollBy(0, el.getBoundingClientRect().bottom - window.innerHeight + 4);
    return window.innerHeight - el.getBoundingClientRect().bottom;
  }, field);
  assert.ok(roomBelow < 100, `the field's bottom is ${roomBelow} px above the window's`);
  await app.run((el) => el.querySelector('button').focus(), field);
  await app.driver.actions().sendKeys(Key.ENTER).perform();
  const inSight = await app.driver.wait(
    () =>
      app.run(() => {
        const box = document.querySelector('[data-calendar]')?.getBoundingClientRect();
        return Boolean(box) && box.top >= 0 && box.bottom <= window.innerHeight;
      }),
    10000,
  );
  assert.ok(inSight, 'the calendar is in sight');
  await app.driver.actions().sendKeys(Key.ESCAPE).perform();
  await app.driver.wait(() => app.run(() => document.querySelector('[data-calendar]') === null), 10000);
  for (let k = 0; k < 4; k++) {
    await app.click('Remove');
    await app.answerOk();
  }
  await app.waitText('No personnel loaded');
  await app.click('Done');
  assert.deepEqual(window.scriptErrors(), []);
});
