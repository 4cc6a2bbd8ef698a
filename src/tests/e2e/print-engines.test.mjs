// The same safety file printed by both engines: Chromium's PDF (the plain-browser fallback) and the PDF that the
// program's own print makes in its window (WebKitGTK, through the test build's print-to-file). The sheets are
// drawn once, in the output test page, and the very same markup is printed by each engine; the two PDFs must
// agree page by page. Set PELVERIN_PRINT_KEEP to a folder to keep both PDFs for a look.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, writeFile, mkdir, copyFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { buildHarness, openHarness } from '../../../e2e/output-harness/harness.mjs';
import { fitFaults } from '../../../e2e/sheet-fit.mjs';
import { startDisplay, startProgram, findWindow, removeFolder } from './session.mjs';
import { readPdf, imageHeightMm, mmPerPt, waitForPdf } from './pdf-pages.mjs';

const marginMm = 12;
const footerMark = 'Uncontrolled copy when printed';
// The fixture's page images are 1700 pixels high with a red frame whose outer edge is 37 pixels in.
const frameInset = 37 / 1700;

let x;
let harness;
let work;
let chromium;
let webkit;
let sheets;
let tableRows;
let windowFaults;
let chromiumWidths;
let windowWidths;

/** The markup of the drawn output, every image loaded, without scripts: what both engines print. */
async function drawnMarkup(page) {
  return page.evaluate(async () => {
    for (const img of document.images) img.loading = 'eager';
    await Promise.all(Array.from(document.images).map((img) => img.decode().catch(() => undefined)));
    for (const s of document.querySelectorAll('script')) s.remove();
    return '<!doctype html>' + document.documentElement.outerHTML;
  });
}

/** For each sheet: its document number and label, and the first and last text of each of its sign-off tables. */
function sheetFacts(page) {
  return page.$$eval('.output-shell > section.sheet', (all) =>
    all.map((sheet) => {
      const cells = sheet.firstElementChild.firstElementChild.children[2].children;
      const tables = Array.from(sheet.querySelectorAll('.sig-table')).map((t) => {
        const walker = document.createTreeWalker(t, NodeFilter.SHOW_TEXT);
        const texts = [];
        while (walker.nextNode())
          if (walker.currentNode.textContent.trim().length > 3) texts.push(walker.currentNode.textContent.trim());
        return [texts[0], texts[texts.length - 1]];
      });
      return { key: `${cells[0].textContent.trim()} ${cells[3].textContent.trim()}`, tables };
    }),
  );
}

/**
 * For each body row of the tables that run over pages (the risk table and a master's tables with a head): its
 * sheet's document number and the first three words and the last word of its longest text (a cell's lines
 * come out of the PDF between its neighbours' lines: only the words of one line stand together). Rows of short
 * texts (a matrix, a list of bands) are left out: their words may wrap anywhere.
 */
function tableRowFacts(page) {
  return page.$$eval('.output-shell > section.sheet', (all) =>
    all.flatMap((sheet) => {
      const doc = sheet.firstElementChild.firstElementChild.children[2].children[0].textContent.trim();
      const tables = sheet.querySelectorAll('table.ra-table, .doc-content > table:not(.sig-table)');
      return Array.from(tables)
        .filter((t) => t.tHead)
        .flatMap((t) =>
          Array.from(t.tBodies[0].rows).map((row) => {
            const walker = document.createTreeWalker(row, NodeFilter.SHOW_TEXT);
            const texts = [];
            while (walker.nextNode())
              if (walker.currentNode.textContent.trim().length > 3) texts.push(walker.currentNode.textContent.trim());
            const longest = texts.reduce((a, b) => (b.length > a.length ? b : a), '');
            const words = longest.split(/\s+/);
            return {
              doc,
              first: words.slice(0, 3).join(' '),
              last: words[words.length - 1].replace(/\W+$/, ''),
              words: words.length,
            };
          }),
        )
        .filter((row) => row.words >= 6);
    }),
  );
}

/**
 * Runs in the page: the width each of the sheets' first texts takes set on one line, in its own font, size,
 * letter-spacing and case (a span of the same text put beside it). Both engines draw the same markup with the
 * same fonts, so the widths must agree: a text set wider in one engine wraps there and not in the other.
 */
function textWidths() {
  const widths = [];
  const shell = document.querySelector('.output-shell');
  shell.normalize(); // the texts as the markup reads: neighbouring text nodes joined
  const walker = document.createTreeWalker(shell, NodeFilter.SHOW_TEXT);
  while (widths.length < 400 && walker.nextNode()) {
    const node = walker.currentNode;
    if (node.textContent.trim().length < 4 || !node.parentElement.closest('.sheet')) continue;
    const probe = document.createElement('span');
    probe.style.whiteSpace = 'nowrap';
    probe.textContent = node.textContent;
    node.parentElement.insertBefore(probe, node);
    widths.push([node.textContent.trim().slice(0, 30), Math.round(probe.getBoundingClientRect().width * 10) / 10]);
    probe.remove();
  }
  return widths;
}

/**
 * Shows the markup in the program's window at its smallest width (1024 px), reports what does not fit there,
 * then prints it to a PDF file. Resolves with the faults and the file.
 */
async function printInWindow(markup) {
  const pdf = join(work, 'webkit.pdf');
  const script = `
    document.open();
    document.write(${JSON.stringify(markup)});
    document.close();
    (async () => {
      await Promise.all(Array.from(document.images).map((img) => img.decode().catch(() => undefined)));
      await document.fonts.ready;
      for (let i = 0; i < 600 && window.outerWidth > 1024; i++) await new Promise((r) => setTimeout(r, 100));
      await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
      report({ faults: (${fitFaults})() });
      report({ widths: (${textWidths})() });
      window.print();
    })();`;
  const program = await startProgram(x, { dataHome: join(work, 'data'), pdf, script });
  try {
    const id = await findWindow(x, '^Pelverin');
    await x.x('xdotool', 'windowsize', '--sync', id, '1024', '700');
    const faults = await program.report('faults', 60000);
    const widths = await program.report('widths');
    await program.waitForOutput(/^probe: printed$/, 120000);
    await waitForPdf(pdf);
    return { faults, widths, pdf };
  } finally {
    await program.stop();
  }
}

before(async () => {
  work = await mkdtemp(join(tmpdir(), 'pelverin-engines-'));
  [x] = await Promise.all([startDisplay(), buildHarness()]);
  harness = await openHarness();
  const { page, errors } = await harness.open('fixture=print');
  assert.deepEqual(errors, []);
  const markup = await drawnMarkup(page);
  sheets = await sheetFacts(page);
  tableRows = await tableRowFacts(page);
  const chromiumPdf = join(work, 'chromium.pdf');
  await writeFile(chromiumPdf, await page.pdf({ format: 'A4', printBackground: true }));
  chromiumWidths = await page.evaluate(textWidths);
  const { faults, widths, pdf: webkitPdf } = await printInWindow(markup);
  windowFaults = faults;
  windowWidths = widths;
  [chromium, webkit] = await Promise.all([readPdf(chromiumPdf), readPdf(webkitPdf)]);
  if (process.env.PELVERIN_PRINT_KEEP) {
    await mkdir(process.env.PELVERIN_PRINT_KEEP, { recursive: true });
    for (const f of [chromiumPdf, webkitPdf])
      await copyFile(f, join(process.env.PELVERIN_PRINT_KEEP, f.split('/').pop()));
  }
});

after(async () => {
  await harness?.close();
  await x?.stop();
  if (work) await removeFolder(work);
});

const engines = () => [
  ['Chromium', chromium],
  ['WebKitGTK', webkit],
];
const docOf = (page) => /DOC (\S+)/.exec(page.text)?.[1] ?? '';
// A page that begins a sheet opens with its title block's document number.
const opensSheet = (page) => /^DOC \S+ REV /.test(page.text);

test('both engines print the same pages in the same order on A4', () => {
  for (const [name, pdf] of engines())
    assert.ok(Math.abs(pdf.size[0] - 595.3) < 1 && Math.abs(pdf.size[1] - 841.9) < 1.5, `${name}: ${pdf.size}`);
  assert.equal(webkit.count, chromium.count, 'page counts');
  assert.deepEqual(webkit.pages.map(docOf), chromium.pages.map(docOf));
  // Each sheet begins a new page: the printed title blocks are the drawn sheets, in order.
  const titled = chromium.pages.filter(opensSheet);
  assert.equal(titled.length, sheets.length);
});

test('both engines set each text of the sheets at the same width', () => {
  assert.ok(chromiumWidths.length >= 100, 'the fixture measures texts of its sheets');
  assert.deepEqual(
    windowWidths.map(([text]) => text),
    chromiumWidths.map(([text]) => text),
  );
  const apart = windowWidths
    .map(([text, width], i) => [text, width, chromiumWidths[i][1]])
    // Letter-spaced texts end up to a pixel apart in the two engines; glyph widths rounded by hinting set a
    // 10.5 px label up to 9 % wider.
    .filter(([, width, chromiumWidth]) => Math.abs(width - chromiumWidth) > Math.max(1, 0.01 * chromiumWidth))
    .map(([text, width, chromiumWidth]) => `"${text}": ${width} px in the window, ${chromiumWidth} px in Chromium`);
  assert.deepEqual(apart.slice(0, 5), [], `${apart.length} texts are set at another width`);
});

test('every page keeps the 12 mm margin on each side in both engines', () => {
  for (const [name, pdf] of engines()) {
    for (const page of pdf.pages) {
      assert.ok(!page.blank, `${name} page ${page.number} is blank`);
      const ink = Object.fromEntries(Object.entries(page.ink).map(([side, pt]) => [side, pt * mmPerPt]));
      for (const side of ['left', 'top', 'right', 'bottom'])
        assert.ok(
          ink[side] >= marginMm - 1,
          `${name} page ${page.number}: ink ${ink[side].toFixed(1)} mm from the ${side} edge`,
        );
      // Pages that open with a title block fill the printable width: 12 mm from both sides, at 1:1.
      if (opensSheet(page))
        for (const side of ['left', 'top', 'right'])
          assert.ok(
            Math.abs(ink[side] - marginMm) <= 1,
            `${name} page ${page.number}: ${side} margin ${ink[side].toFixed(1)} mm`,
          );
    }
  }
});

test('footers close their sheets: never alone on a page, on the last page of each sheet', () => {
  for (const [name, pdf] of engines()) {
    const starts = pdf.pages.map(opensSheet);
    pdf.pages.forEach((page, i) => {
      const withoutFooter = page.text
        .replace(/Uncontrolled copy when printed — verify revision against \S+ Project \S+/, '')
        .trim();
      assert.notEqual(withoutFooter, '', `${name} page ${page.number} holds only a footer`);
      const lastOfSheet = i === pdf.pages.length - 1 || starts[i + 1];
      assert.equal(
        page.text.includes(footerMark),
        lastOfSheet,
        `${name} page ${page.number}: footer ${lastOfSheet ? 'missing' : 'before the sheet ends'}`,
      );
      // A sheet that runs on fills its pages: no page is left with only its head while the rest moves on.
      if (!lastOfSheet)
        assert.ok(
          page.ink.bottom * mmPerPt < 148,
          `${name} page ${page.number} is left half empty before the sheet runs on`,
        );
    });
  }
});

test('the work directory of many workers prints each of its pages as a sheet numbered of the whole', () => {
  for (const [name, pdf] of engines()) {
    const at = pdf.pages.findIndex((p) => docOf(p).endsWith('-A03'));
    const labels = [];
    for (
      let i = at;
      i < pdf.pages.length && (i === at || !opensSheet(pdf.pages[i]) || docOf(pdf.pages[i]).endsWith('-A03'));
      i++
    )
      labels.push(/PAGE \d+ OF \d+/.exec(pdf.pages[i].text)?.[0] ?? 'no page number');
    // Each sheet drawn prints on one page of its own: no row runs onto a page without a title block.
    const drawn = sheets.filter((s) => /^DOC \S+-A03 /.test(s.key)).map((s) => /PAGE \d+ OF \d+/.exec(s.key)[0]);
    assert.ok(drawn.length >= 2, `the directory is drawn on ${drawn.length} sheets`);
    assert.deepEqual(labels, drawn, name);
  }
});

test('sign-off tables stand whole on one page and page images are at most 200 mm high', () => {
  const tables = sheets.flatMap((s) => s.tables);
  assert.ok(tables.length >= 3, 'the fixture prints sign-off tables');
  for (const [name, pdf] of engines()) {
    for (const [first, last] of tables) {
      const page = pdf.pages.find(
        (p) => fold(p.text).includes(fold(first).slice(0, 12)) && fold(p.text).includes(fold(last).slice(0, 12)),
      );
      assert.ok(page, `${name}: the sign-off table from "${first}" to "${last}" is split`);
    }
    const heights = pdf.pages
      .filter((p) => /UPLOADED|CLIENT-/.test(p.text) && p.redRunPt > 100)
      .map((p) => imageHeightMm(p.redRunPt, frameInset));
    assert.ok(heights.length >= 8, `${name}: the fixture prints its page images`);
    for (const h of heights) assert.ok(h <= 200.5 && h >= 195, `${name}: a page image ${h.toFixed(1)} mm high`);
  }
});

/** The pages of each sheet, by the document number its first page opens with. */
function sheetPages(pdf) {
  const bySheet = new Map();
  let doc = '';
  for (const page of pdf.pages) {
    if (opensSheet(page)) doc = /DOC (\S+)/.exec(page.text)[1];
    bySheet.set(doc, [...(bySheet.get(doc) ?? []), page]);
  }
  return bySheet;
}

// Letter-spaced and upper-case texts come out of the PDF with blanks between letters and in capitals.
const fold = (s) => s.replace(/\s+/g, '').toLowerCase();

test('tables that run over pages cut no row and print their head on every page they run over', () => {
  const docs = ['-C03', '-C06'];
  for (const end of docs)
    assert.ok(tableRows.filter((r) => r.doc.endsWith(end)).length >= 10, `the fixture prints a long table in ${end}`);
  for (const [name, pdf] of engines()) {
    const pages = sheetPages(pdf);
    for (const end of docs) {
      const [doc, run] = [...pages].find(([d]) => d.endsWith(end));
      assert.ok(run.length >= 2, `${name}: ${doc} runs over pages`);
      const rows = tableRows.filter((r) => r.doc.endsWith(doc));
      for (const { first, last } of rows) {
        // A row is whole on a page when the first words and the last word of its longest text stand on that page.
        const on = run.filter((p) => fold(p.text).includes(fold(first)) && fold(p.text).includes(fold(last)));
        assert.ok(on.length > 0, `${name}: the ${doc} row of "${first}" to "${last}" is cut across pages`);
      }
      // Both tables' heads name the control measures; every page that holds rows of the table shows it.
      const withRows = run.filter((p) => rows.some((r) => fold(p.text).includes(fold(r.first))));
      assert.ok(withRows.length >= 2, `${name}: ${doc}'s table runs over pages`);
      for (const p of withRows)
        assert.ok(
          fold(p.text).includes('controlmeasures'),
          `${name} page ${p.number}: ${doc}'s table without its head`,
        );
    }
  }
});

test('no text is cut: every controlled sheet prints its label whole', () => {
  const controlled = chromium.pages.filter((p) => opensSheet(p) && /CONTROLL/.test(p.text)).length;
  assert.ok(controlled > 0);
  for (const [name, pdf] of engines()) {
    assert.equal(pdf.pages.filter((p) => /\bCONTROLLED\b/.test(p.text)).length, controlled, name);
    assert.equal(pdf.pages.filter((p) => /\bCONTROLLE\b/.test(p.text)).length, 0, name);
  }
});

test('in the window at its smallest width the title blocks, signatures and toolbar buttons fit', () => {
  assert.deepEqual(windowFaults, []);
});
