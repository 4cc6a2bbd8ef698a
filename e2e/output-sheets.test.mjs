// The printed safety file in real Chromium: the sheets of a fixture file in order, its A4 PDF page by page,
// a sheet that runs on over pages, the print-only rules, and a hostile saved edit that must print harmlessly.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { buildHarness, openHarness } from './output-harness/harness.mjs';

const run = promisify(execFile);
/** The complete fixture file's sheets in print order, as the unit tests of the output expect them too. */
const completeFileSheets = JSON.parse(
  await readFile(new URL('../page/output/testing/completeFileSheets.json', import.meta.url), 'utf8'),
);
let harness;
let workDir;

before(async () => {
  await buildHarness();
  harness = await openHarness();
  workDir = await mkdtemp(join(tmpdir(), 'pelverin-pdf-'));
});

after(async () => {
  await harness?.close();
  if (workDir) await rm(workDir, { recursive: true, force: true });
});

/** The PDF of the page as the print dialog would make it on A4, and the text of each of its pages. */
async function printedPages(page, name) {
  const file = join(workDir, `${name}.pdf`);
  await writeFile(file, await page.pdf({ format: 'A4', printBackground: true }));
  const { stdout: info } = await run('pdfinfo', [file]);
  const count = Number(/Pages:\s+(\d+)/.exec(info)[1]);
  const texts = [];
  for (let i = 1; i <= count; i++) {
    const { stdout } = await run('pdftotext', ['-f', String(i), '-l', String(i), '-layout', file, '-']);
    texts.push(stdout.replace(/\s+/g, ' ').trim());
  }
  return { file, texts, size: /Page size:\s+([\d.]+) x ([\d.]+)/.exec(info).slice(1).map(Number) };
}

/** Each sheet as its document number and page label, read from its title block. */
function sheetKeys(page) {
  return page.$$eval('.output-shell > section.sheet', (sheets) =>
    sheets.map((sheet) => {
      const cells = sheet.firstElementChild.firstElementChild.children[2].children;
      return `${cells[0].textContent.replace('DOC ', '')} ${cells[3].textContent}`;
    }),
  );
}

const titleMark = 'HEALTH & SAFETY FILE';
const footerMark = 'Uncontrolled copy when printed — verify revision against KTS-SF-REG';

test('the complete file: sheets in register order, one A4 page per sheet plus run-on pages, no blank first page', async () => {
  const { page, errors } = await harness.open('fixture=complete');
  assert.deepEqual(errors, []);
  const keys = await sheetKeys(page);
  assert.deepEqual(keys, completeFileSheets);

  // Page images are loaded in the background after the first paint; once all have loaded, every one prints.
  await page.waitForFunction(() => Array.from(document.images).every((img) => img.loading !== 'lazy' && img.complete));
  const { file, texts, size } = await printedPages(page, 'complete');
  const { stdout: list } = await run('pdfimages', ['-list', file]);
  const pagesWithScan = list
    .split('\n')
    .slice(2)
    .map((line) => line.trim().split(/\s+/))
    .filter((c) => c[3] === '1202')
    .map((c) => Number(c[0]));
  const uploadPages = texts.flatMap((t, i) =>
    /DOC KTS-SF-(A06|A10|B16|B17|B18) /.test(t) && !t.includes('Image unavailable') ? [i + 1] : [],
  );
  assert.equal(uploadPages.length, 9);
  assert.deepEqual(pagesWithScan, uploadPages, 'each uploaded page prints its image');
  assert.deepEqual(size.map(Math.round), [596, 843]);
  // Every page carries print; a sheet's first page carries its title block, its last page its footer, once.
  assert.ok(
    texts.every((t) => t.length > 0),
    'no blank page',
  );
  const starts = texts.map((t) => t.includes(titleMark));
  const ends = texts.map((t) => t.includes(footerMark));
  assert.equal(starts.filter(Boolean).length, keys.length);
  assert.equal(ends.filter(Boolean).length, keys.length);
  assert.ok(starts[0], 'the first page is the cover');
  assert.ok(ends[texts.length - 1]);
  for (let i = 1; i < texts.length; i++)
    assert.equal(starts[i], ends[i - 1], `page ${i + 1} starts a sheet exactly when page ${i} ended one`);

  assert.match(texts[0], /DOC KTS-SF-A01 .*PAGE 1 .*H E A L T H|HEALTH & SAFETY/);
  assert.match(texts[0], /Compiled by Karoo Thermal Surveys \(Pty\) Ltd in terms of Regulation 7\(1\)\(c\)\(vi\)/);
  assert.match(texts[1], /Safety File Index/);
  assert.match(texts[1], /OHS Act s37\(2\) Agreement — client-supplied, bound in this file/);
  assert.match(texts[2], /Acknowledgment of Receipt — Health & Safety File/);
  const divider = texts.find((t) => t.includes('DOC KTS-SF-B20'));
  assert.match(
    divider,
    /Master document pending — source awaited\. Insert the populated document behind this divider once issued\./,
  );
  assert.match(divider, /Project KTS-2026-014$/);
});

test('the print style asks for A4: a print on Letter paper by default still comes out on A4', async () => {
  const { page } = await harness.open('fixture=complete&only=A02&chrome=0');
  const file = join(workDir, 'default-paper.pdf');
  // Without a format Chromium prints on Letter, unless the page names its own paper size.
  await writeFile(file, await page.pdf({ preferCSSPageSize: true, printBackground: true }));
  const { stdout: info } = await run('pdfinfo', [file]);
  const [width, height] = /Page size:\s+([\d.]+) x ([\d.]+)/.exec(info).slice(1).map(Number);
  assert.ok(Math.abs(width - 595.3) < 1 && Math.abs(height - 841.9) < 1, `${width} × ${height} pt`);
});

test('a sheet longer than a page runs on: title block once, table head on every page, footer once at the end', async () => {
  const { page } = await harness.open('fixture=long&only=C03&chrome=0');
  assert.deepEqual(await sheetKeys(page), ['KTS-SF-C03 CONTROLLED']);
  const { texts } = await printedPages(page, 'long');
  assert.ok(texts.length >= 2, `runs on (${texts.length} pages)`);
  assert.ok(texts[0].includes(titleMark));
  assert.ok(texts.slice(1).every((t) => !t.includes(titleMark)));
  assert.ok(
    texts.every((t) => t.includes('Control measures')),
    'the table head repeats',
  );
  assert.deepEqual(
    texts.map((t) => t.includes(footerMark)),
    texts.map((_, i) => i === texts.length - 1),
  );
  assert.match(texts.at(-1), /Activity 30/);
});

test('in print the screen-only parts go, the ground is white, and master tables stripe by position', async () => {
  const { page } = await harness.open('fixture=complete');
  const screen = await page.evaluate(() => {
    const cells = document.querySelectorAll('[data-doccontent="B03"] table td');
    return {
      empty: getComputedStyle(cells[1]).height,
      toolbar: getComputedStyle(document.querySelector('.no-print')).display,
    };
  });
  assert.equal(screen.empty, '32px', 'an empty master-table cell is 32px high');
  assert.notEqual(screen.toolbar, 'none');
  await page.emulateMedia({ media: 'print' });
  const printed = await page.evaluate(() => {
    const bg = (el) => getComputedStyle(el).backgroundColor;
    const rows = document.querySelectorAll('[data-doccontent="B03"] tbody tr');
    const sheets = document.querySelectorAll('.output-shell > section.sheet');
    return {
      hidden: Array.from(document.querySelectorAll('.no-print')).every((el) => getComputedStyle(el).display === 'none'),
      grounds: [
        bg(document.body),
        bg(document.querySelector('.print-white')),
        bg(document.querySelector('.output-shell')),
      ],
      stripes: Array.from(rows).map((tr) => bg(tr.firstElementChild)),
      breaks: [getComputedStyle(sheets[0]).breakBefore, getComputedStyle(sheets[1]).breakBefore],
      shadow: getComputedStyle(sheets[0]).boxShadow,
    };
  });
  assert.equal(printed.hidden, true);
  assert.deepEqual(printed.grounds, ['rgb(255, 255, 255)', 'rgb(255, 255, 255)', 'rgb(255, 255, 255)']);
  assert.deepEqual(printed.stripes, ['rgb(246, 248, 250)', 'rgb(255, 255, 255)']);
  assert.deepEqual(printed.breaks, ['avoid', 'page']);
  assert.equal(printed.shadow, 'none');
});

test('a saved edit with a script, an event handler and a remote image prints without any of them', async () => {
  const { page, requests } = await harness.open('fixture=complete&only=B03&chrome=0');
  const content = await page.evaluate(() => {
    const el = document.querySelector('[data-doccontent="B03"]');
    const attributes = Array.from(el.querySelectorAll('*')).flatMap((node) =>
      Array.from(node.attributes).map((a) => a.name),
    );
    return {
      text: el.textContent,
      scripts: el.querySelectorAll('script').length,
      handlers: attributes.filter((name) => name.startsWith('on')),
      sources: Array.from(el.querySelectorAll('img'))
        .map((img) => img.getAttribute('src'))
        .filter((src) => src && !src.startsWith('data:image/')),
      ran: [window.__pwned, window.__edited],
    };
  });
  assert.match(content.text, /Edited letter text kept for this project\./);
  assert.equal(content.scripts, 0);
  assert.deepEqual(content.handlers, []);
  assert.deepEqual(content.sources, []);
  await page.click('[data-doccontent="B03"] p');
  const { texts } = await printedPages(page, 'edited');
  assert.deepEqual(await page.evaluate(() => [window.__pwned, window.__edited]), [undefined, undefined]);
  assert.deepEqual(content.ran, [undefined, undefined]);
  assert.deepEqual(
    requests.filter((url) => url.includes('remote.invalid')),
    [],
  );
  assert.match(texts[0], /KTS-SF-B03 · REV 01a · MODIFIED 19 March 2026 — THIS PROJECT ONLY/);
  assert.doesNotMatch(texts.join(' '), /__pwned|remote|broken/);
  assert.equal(
    await page.$$eval(
      '[data-doccontent="B03"] img',
      (imgs) => imgs.filter((img) => img.getBoundingClientRect().width > 0).length,
    ),
    0,
  );
});

test('the print button opens the print dialog only once every page image has loaded', async () => {
  const { page } = await harness.open('fixture=complete');
  await page.evaluate(() => {
    window.print = () => {
      window.__atPrint = Array.from(document.querySelectorAll('.cert-page img')).map(
        (img) => img.complete && img.naturalWidth > 0,
      );
    };
  });
  await page.click('text=Print / Save complete file as PDF →');
  await page.waitForFunction(() => window.__atPrint !== undefined);
  const atPrint = await page.evaluate(() => window.__atPrint);
  assert.equal(atPrint.length, 9);
  assert.ok(atPrint.every(Boolean));
});
