// The host's PDF of the complete file: made from the output screen through the save dialog, every page image
// of JPEG format inside byte for byte, other images without loss, titled and searchable as a client reads it,
// and the same pages as Chromium prints.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { openRoom, closeRoom, startProgram, findWindow, pressKeys, waitFor, removeFolder } from './session.mjs';
import { pdfRecordState, seedAndOpenOutput } from './pdf-record.mjs';
import { launchChromium } from '../../../e2e/harness.mjs';
import { serveDist } from '../../../scripts/serve-dist.mjs';
import { waitForPdf } from './pdf-pages.mjs';

const run = promisify(execFile);
let x;
let home;

before(async () => ({ x, home } = await openRoom('pelverin-pdf-')));
after(() => closeRoom({ x, home }));

/** Page images of each kind the intake can give: colour and grey JPEGs of both orientations, and a PNG. */
async function makeImages(dir) {
  const images = [
    [
      'p1',
      'jpg',
      [
        '-size',
        '1202x1700',
        'gradient:#fff-#9ab',
        '-fill',
        '#c00',
        '-draw',
        'rectangle 60,60 400,300',
        '-quality',
        '85',
      ],
    ],
    ['p2', 'jpg', ['-size', '1600x900', 'plasma:fractal', '-quality', '80']],
    ['p3', 'jpg', ['-size', '900x1300', 'gradient:#fff-#333', '-colorspace', 'Gray', '-quality', '90']],
    [
      'p4',
      'png',
      ['-size', '700x500', 'xc:#f4f4f4', '-fill', '#1F3057', '-draw', 'circle 350,250 350,100', '-depth', '8'],
    ],
    // The company's logo, printed on every sheet.
    ['logo', 'png', ['-size', '300x100', 'xc:#ffffff', '-fill', '#c05a00', '-draw', 'polygon 10,90 50,10 90,90']],
  ];
  const files = {};
  for (const [id, ext, args] of images) {
    const path = join(dir, `${id}.${ext}`);
    await run('convert', [...args, ext === 'png' ? `PNG24:${path}` : path]);
    files[id] = { path, bytes: await readFile(path), mime: ext === 'jpg' ? 'image/jpeg' : 'image/png' };
  }
  return files;
}

const record = pdfRecordState({
  companyDocs: [
    {
      id: 'doc-a06',
      code: 'A06',
      label: 'COIDA letter of good standing',
      pages: ['p1', 'p2'],
      issueDate: '',
      expiryDate: '2031-01-31',
    },
    { id: 'doc-a09', code: 'A09', label: 'CIPC registration', pages: ['p3'], issueDate: '', expiryDate: '' },
  ],
  // The first company page again, and the PNG
  clientPages: ['p4', 'p1'],
});
record.company.logoId = 'logo';

/**
 * Each page's text in the order it is drawn. Line breaks, the gaps of letter-spaced text, the hyphens where
 * a word is broken and ligatures come out differently from each engine, so they are left out.
 */
const pageText = async (pdf) =>
  (await run('pdftotext', ['-raw', pdf, '-'])).stdout
    .split('\f')
    .slice(0, -1)
    .map((p) => p.normalize('NFKC').replace(/[\s\-\u2010]+/g, ''));
const pageCount = async (pdf) => Number((await run('pdfinfo', [pdf])).stdout.match(/Pages:\s+(\d+)/)[1]);

test("the complete file saved as PDF in the host holds every JPEG unchanged, the PNG without loss, searchable text under the file's name, and Chromium's pages", async () => {
  const out = await mkdtemp(join(tmpdir(), 'pelverin-pdf-out-'));
  const images = await makeImages(out);
  const dataUrls = Object.fromEntries(
    Object.entries(images).map(([id, f]) => [id, `data:${f.mime};base64,${f.bytes.toString('base64')}`]),
  );
  const makeRecord = `async () => (${JSON.stringify({ state: record, files: dataUrls })})`;
  const program = await startProgram(x, {
    dataHome: join(home, 'save'),
    env: { HOME: out },
    script: seedAndOpenOutput(makeRecord),
  });
  const pdf = join(out, 'KTS Substation survey.pdf');
  try {
    const printed = await program.report('output', 60000);
    // The save dialog proposes the safety file's name in the home folder.
    await pressKeys(x, await findWindow(x, '^Save File$'), 'Return');
    // The PDF is written beside its name and renamed to it once whole.
    await waitFor(() => existsSync(pdf), {
      timeout: 120000,
      what: `the PDF ${pdf}`,
      detail: () => `${program.lines.join('\n')}\n${program.stderr()}`,
    });
    // A client reads it as a document of its own: titled with the safety file's name, made by the product, its
    // text searchable for every document it holds, letter by letter ("fi" and "ff" are never one character).
    const info = (await run('pdfinfo', [pdf])).stdout;
    assert.match(info, /^Title: +KTS Substation survey$/m);
    assert.match(info, /^Producer: +Pelverin — Ardensy Edition$/m);
    assert.match(info, /^Creator: +Pelverin — Ardensy Edition$/m);
    const text = (await run('pdftotext', [pdf, '-'])).stdout;
    assert.deepEqual(text.match(/[\uFB00-\uFB06]/g) ?? [], [], 'ligature characters in the text');
    const searchable = text.replace(/[\s\-\u2010]+/g, '').toLowerCase();
    assert.ok(printed.titles.length >= 6, `the documents printed: ${printed.titles.join(', ')}`);
    for (const title of printed.titles)
      assert.ok(
        searchable.includes(title.replace(/[\s\-\u2010]+/g, '').toLowerCase()),
        `"${title}" is not found in the PDF's text`,
      );
    // The sheets' own words where a face would join "fi": the acknowledgement's "file", the index's "final".
    for (const word of ['file', 'final']) assert.ok(text.includes(word), `"${word}" is not in the text`);
    // Only the finished file is left in the folder.
    assert.deepEqual(
      (await readdir(out)).filter((n) => n.endsWith('.part')),
      [],
    );

    // Every DCT stream is one of the uploaded JPEGs byte for byte, and each of them is there.
    const extracted = join(out, 'extracted');
    await run('mkdir', ['-p', extracted]);
    await run('pdfimages', ['-all', pdf, join(extracted, 'img')]);
    const names = (await readdir(extracted)).sort();
    // Each page image printed is drawn where it is printed (the first company page twice), and the logo on every
    // sheet; the file holds each of them once, and no other image.
    const shown = (await run('pdfimages', ['-list', pdf])).stdout
      .split('\n')
      .slice(2)
      .filter((line) => line.trim() !== '')
      .map((line) => line.trim().split(/\s+/));
    const objects = new Set(shown.map((column) => column[10]));
    assert.equal(names.length, shown.length);
    assert.ok(shown.length > printed.images + 1, `the logo is drawn on ${shown.length - printed.images} sheets`);
    assert.equal(objects.size, 4 + 1, `the images in the file: ${[...objects].join(', ')}`);
    const jpegs = await Promise.all(names.filter((n) => n.endsWith('.jpg')).map((n) => readFile(join(extracted, n))));
    for (const id of ['p1', 'p2', 'p3'])
      assert.ok(
        jpegs.some((j) => j.equals(images[id].bytes)),
        `${id} is not in the PDF as it was uploaded`,
      );
    for (const j of jpegs)
      assert.ok(
        ['p1', 'p2', 'p3'].some((id) => j.equals(images[id].bytes)),
        'a JPEG in the PDF is none of the uploads',
      );
    // The PNG's pixels are the upload's, exactly.
    const pngs = names.filter((n) => n.endsWith('.png'));
    const sameAsUpload = [];
    for (const n of pngs) {
      const { stdout, stderr } = await run('compare', [
        '-metric',
        'AE',
        join(extracted, n),
        images.p4.path,
        'null:',
      ]).catch((e) => e);
      sameAsUpload.push(`${stdout}${stderr}`.trim() === '0');
    }
    assert.ok(sameAsUpload.includes(true), 'the PNG page is not in the PDF without loss');
    const logoSame = await Promise.all(
      pngs.map((n) =>
        run('compare', ['-metric', 'AE', join(extracted, n), images.logo.path, 'null:'])
          .catch((e) => e)
          .then(({ stdout, stderr }) => `${stdout}${stderr}`.trim() === '0'),
      ),
    );
    assert.equal(logoSame.filter(Boolean).length, shown.length - printed.images, 'a logo drawn is not the logo');

    // Chromium's PDF of the same record: the same pages with the same text.
    const server = await serveDist();
    const profile = await mkdtemp(join(tmpdir(), 'pelverin-pdf-chromium-'));
    const context = await launchChromium(profile);
    try {
      const page = await context.newPage();
      await page.exposeFunction('__report', () => {});
      const reported = new Promise((resolve) => page.on('console', (m) => m.text().startsWith('report ') && resolve()));
      await page.addInitScript(() => {
        window.webkit = { messageHandlers: { probe: { postMessage: (t) => console.log('report ' + t) } } };
      });
      // The browser's print is left to page.pdf below.
      await page.addInitScript(() => {
        window.print = () => {};
      });
      await page.goto(`${server.url}index.html`);
      await page.evaluate(
        `const report = (value) => window.webkit.messageHandlers.probe.postMessage(JSON.stringify(value));\n${seedAndOpenOutput(makeRecord)}`,
      );
      await page.waitForEvent('load', { timeout: 30000 });
      await page.evaluate(
        `const report = (value) => window.webkit.messageHandlers.probe.postMessage(JSON.stringify(value));\n${seedAndOpenOutput(makeRecord)}`,
      );
      await reported;
      await page.evaluate(() =>
        Promise.all(Array.from(document.images).map((img) => ((img.loading = 'eager'), img.decode().catch(() => {})))),
      );
      const chromiumPdf = join(out, 'chromium.pdf');
      await writeFile(chromiumPdf, await page.pdf({ format: 'A4', printBackground: true }));
      assert.equal(await pageCount(pdf), await pageCount(chromiumPdf));
      assert.deepEqual(await pageText(pdf), await pageText(chromiumPdf));
    } finally {
      await context.close();
      await server.close();
      await rm(profile, { recursive: true, force: true });
    }
  } finally {
    await program.stop();
    if (!process.env.KEEP) await removeFolder(out);
    else console.log('kept', out);
  }
});

test("paper printing sends the PDF's pages to the printer with every uploaded JPEG unchanged", async () => {
  const out = await mkdtemp(join(tmpdir(), 'pelverin-pdf-paper-'));
  const images = await makeImages(out);
  const dataUrls = Object.fromEntries(
    Object.entries(images).map(([id, f]) => [id, `data:${f.mime};base64,${f.bytes.toString('base64')}`]),
  );
  const makeRecord = `async () => (${JSON.stringify({ state: record, files: dataUrls })})`;
  const paper = join(out, 'paper.pdf');
  const program = await startProgram(x, {
    dataHome: join(home, 'paper'),
    env: { HOME: out, PELVERIN_PROBE_PAPER: paper },
    script: seedAndOpenOutput(makeRecord, 'Print on paper…'),
  });
  try {
    const printed = await program.report('output', 60000);
    // The export is written while it is printed: wait until it reads as a whole PDF.
    await waitForPdf(paper, 120000);
    const list = (await run('pdfimages', ['-list', paper])).stdout.split('\n').slice(2).filter(Boolean);
    // The page images, and the 300 × 100 logo of every sheet.
    const logos = list.filter((l) => /^\s*\d+\s+\d+\s+image\s+300\s+100\s/.test(l));
    assert.ok(logos.length > 1);
    assert.equal(list.length - logos.length, printed.images);
    assert.equal(list.filter((l) => / jpeg /.test(l)).length, 4, list.join('\n'));
    const extracted = join(out, 'extracted');
    await run('mkdir', ['-p', extracted]);
    await run('pdfimages', ['-j', paper, join(extracted, 'img')]);
    const jpegs = await Promise.all(
      (await readdir(extracted)).filter((n) => n.endsWith('.jpg')).map((n) => readFile(join(extracted, n))),
    );
    for (const id of ['p1', 'p2', 'p3'])
      assert.ok(
        jpegs.some((j) => j.equals(images[id].bytes)),
        `${id} is not on paper as it was uploaded`,
      );
    assert.ok((await pageCount(paper)) > 4);
    // The dialog names the file after the safety file, with one extension.
    const dialog = program.lines.find((l) => l.startsWith('probe: print dialog '));
    assert.match(dialog, /\/KTS%20Substation%20survey\.pdf$/);
  } finally {
    await program.stop();
    await removeFolder(out);
  }
});

test('the host takes page images only for the PDF being made, by its token, and refuses what is no image', async () => {
  const program = await startProgram(x, {
    dataHome: join(home, 'upload'),
    script: `(async () => {
      const send = async (query, body, method = 'POST') => {
        const r = await fetch('/pdf-image?' + query, method === 'POST' ? { method, body } : { method });
        return [r.status, await r.text()];
      };
      const jpeg = new Uint8Array([0xff, 0xd8, 0xff, 0xc0, 0, 17, 8, 0, 20, 0, 10, 3, 1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1, 0xff, 0xd9]);
      const before = await send('job=&id=1', jpeg);
      const { token } = await hostApi.invoke('hostPdfBegin', {});
      report({ upload: {
        before,
        wrongToken: await send('job=' + token.replace(/./, (c) => (c === '0' ? '1' : '0')) + '&id=1', jpeg),
        get: await send('job=' + token + '&id=1', null, 'GET'),
        badNumber: await send('job=' + token + '&id=0', jpeg),
        notAnImage: await send('job=' + token + '&id=2', new Uint8Array([1, 2, 3])),
        taken: await send('job=' + token + '&id=3', jpeg),
      } });
    })();`,
  });
  try {
    const r = await program.report('upload');
    for (const key of ['before', 'wrongToken', 'get', 'badNumber', 'notAnImage'])
      assert.equal(r[key][0], 400, `${key}: ${r[key]}`);
    assert.match(r.notAnImage[1], /Page image 2 could not be read as an image/);
    assert.deepEqual(r.taken, [200, '{"width":10,"height":20}']);
  } finally {
    await program.stop();
  }
});
