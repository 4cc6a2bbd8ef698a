// The complete file of each safety file of the reference record of a contractor (bench/reference/) printed by
// both engines in one run, and what each printed compared page by page:
// - the program's window (the host's test build, WebKitGTK, under Xvfb), the record restored as a user restores
//   it: the print button clicked as soon as the complete file opens, as a user may, the save dialog answered at
//   once, and timed from the click to the finished file, with the page's steps in between (from the dialog's
//   answer: its start, the first image handed over, every sheet drawn, every image handed over);
// - the peer, Chromium (the plain-browser fallback) on the same record in the same run: its print button clicked
//   as soon as the complete file opens, timed until print would open (every sheet drawn, every image loaded),
//   then its A4 PDF (page.pdf), timed;
// - the floor, in the same window run: a bare WebKitGTK window (bench/host-floor.c --print) loading a page of
//   as many A4 sheets as the host's PDF has pages, each page image of it drawn as a marker at its pixel size on
//   a sheet of its own with a line of text above and below, and printing it to a PDF file as the program prints
//   its sheets: timed from the start to the printed file, and the print alone;
// - both PDFs read with pdftotext: pages in all, the sheets (a page that opens with a title block begins one)
//   and the pages each takes, pages that hold only a footer (no other text and no image), sheets whose footer is not on their last page, a
//   "CONTROLLED" label cut; and the host's PDF against the JPEG bytes of the page images printed (every one of
//   them in it byte for byte), with the peak memory of the host and its web processes.
// Run: dbus-run-session -- node bench/host-pdf.mjs (it builds the test build first)
//   (goals: the same pages in both engines; the largest file's host PDF ≤ 1.0 × Chromium's time and ≤ 15 s,
//   ≤ 1 s in the page before the first image is handed over, ≤ 1.1 × the JPEG bytes). KEEP=1 keeps the PDFs.
import { execFile, spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync } from 'node:fs';
import { mkdtemp, readFile, readdir, rm, stat, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { startDisplay, startProgram, findWindow, pressKeys as keys, readLines } from '../src/tests/e2e/session.mjs';
import { buildHost, restoreInto, mainWindowName, windowWait } from './webkitWindow.mjs';
import { openRealPage, restoreBackup } from './realPage.mjs';
import { referenceBackup, describe } from './reference/reference.mjs';

const run = promisify(execFile);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const mb = (b) => (b / 1048576).toFixed(1) + ' MB';
const s = (ms) => (ms / 1000).toFixed(1) + ' s';
const printButton = 'Print / Save complete file as PDF →';

const build = buildHost('pelverin-probe', 'host-floor');
const reference = await referenceBackup({ log: (line) => console.log(line) });
for (const line of describe(reference)) console.log(line);
const projects = reference.state.projects.map((p) => ({ id: p.id, name: p.fields.projectName || p.id }));

// In the page, both engines: the safety file chosen in the dashboard's selector, its complete file opened, the
// print button clicked at once; then, once the print is done, what the output printed.
const openAndPrint = (projectId) => `
  const wait = (ms) => new Promise((r) => setTimeout(r, ms));
  const until = async (find, what) => {
    for (let i = 0; i < 6000; i++) { const found = find(); if (found) return found; await wait(100); }
    throw new Error('no ' + what);
  };
  const button = (text) => until(() => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === text && !b.disabled), 'button ' + text);
  (async () => {
    try {
      const select = await until(() => document.querySelector('select[title^="All safety files"]'), 'safety-file selector');
      if (select.value !== ${JSON.stringify(projectId)}) {
        Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(select, ${JSON.stringify(projectId)});
        select.dispatchEvent(new Event('change', { bubbles: true }));
        await until(() => select.value === ${JSON.stringify(projectId)}, 'the safety file chosen');
      }
      (await button('Generate complete file →')).click();
      const print = await button(${JSON.stringify(printButton)});
      window.__clickedAt = performance.now();
      report({ clicked: true });
      print.click();
      const printed = () => window.hostApi ? performance.getEntriesByName('host pdf: done').length > 0 : window.__printAt !== undefined;
      await until(printed, 'print');
      const start = performance.getEntriesByName('host pdf: start')[0]?.startTime ?? 0;
      const marks = performance.getEntriesByType('mark').filter((m) => m.name.startsWith('host pdf: '))
        .map((m) => [m.name.slice(10), Math.round(m.startTime - start)]);
      const srcs = [...document.querySelectorAll('.cert-page[data-image-id]')].map((el) => el.dataset.imageId);
      report({ printed: { marks, prepareMs: (window.__printAt ?? 0) - window.__clickedAt, imageIds: srcs } });
    } catch (e) {
      report({ printed: { error: String((e && e.stack) || e) } });
    }
  })();`;

/** Resident memory of a process and all its descendants, in bytes. */
function treeRss(root) {
  const children = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      children.set(ppid, [...(children.get(ppid) ?? []), Number(name)]);
    } catch {}
  }
  let total = 0;
  const walk = (pid) => {
    try {
      const m = readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmRSS:\s+(\d+) kB/);
      if (m) total += Number(m[1]) * 1024;
    } catch {}
    for (const c of children.get(pid) ?? []) walk(c);
  };
  walk(root);
  return total;
}

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

/** The SHA-256 of every image pdfimages takes out of the PDF as it is stored (a JPEG's bytes as they are). */
async function imagesIn(pdf, dir) {
  await run('mkdir', ['-p', dir]);
  await run('pdfimages', ['-all', pdf, join(dir, 'img')], { maxBuffer: 1 << 26 });
  const out = new Set();
  for (const n of await readdir(dir)) if (n.endsWith('.jpg')) out.add(sha256(await readFile(join(dir, n))));
  await rm(dir, { recursive: true, force: true });
  return out;
}

const footer = /Uncontrolled copy when printed — verify revision against \S+ Project \S+/;

/**
 * A PDF's pages as the print tests read them: each page's text (blanks folded), grouped into sheets (a page that
 * opens with a title block's document number begins one); pages that hold only a footer; sheets whose footer is
 * not on their last page, or on a page before it; cut "CONTROLLED" labels.
 */
async function readPages(pdf) {
  const { stdout } = await run('pdftotext', ['-layout', pdf, '-'], { maxBuffer: 1 << 30 });
  const pages = stdout.split('\f').map((t) => t.replace(/\s+/g, ' ').trim());
  // A page image's page holds only the footer as text: the pages that show an image are no footer's page.
  const list = await run('pdfimages', ['-list', pdf], { maxBuffer: 1 << 30 });
  const withImage = new Set(
    list.stdout
      .split('\n')
      .slice(2)
      .map((line) => Number(line.trim().split(/\s+/)[0]))
      .filter((n) => n > 0),
  );
  if (pages.at(-1) === '') pages.pop();
  const sheets = [];
  for (const [i, text] of pages.entries()) {
    const opens = /^DOC (\S+) REV /.exec(text);
    if (opens || sheets.length === 0) sheets.push({ doc: opens?.[1] ?? '(none)', first: i + 1, pages: [] });
    sheets.at(-1).pages.push(text);
  }
  return {
    count: pages.length,
    sheets,
    footerOnly: pages.flatMap((t, i) => (t.replace(footer, '').trim() === '' && !withImage.has(i + 1) ? [i + 1] : [])),
    footerAmiss: sheets.filter(
      (sh) => !footer.test(sh.pages.at(-1)) || sh.pages.slice(0, -1).some((t) => footer.test(t)),
    ),
    cutLabels: pages.filter((t) => /\bCONTROLLE\b/.test(t)).length,
  };
}

/** Sheets by document number with the pages each takes, in print order; where the two engines differ. */
function compare(host, chromium) {
  const differences = [];
  const n = Math.max(host.sheets.length, chromium.sheets.length);
  for (let i = 0; i < n; i++) {
    const [h, c] = [host.sheets[i], chromium.sheets[i]];
    if (!h || !c || h.doc !== c.doc || h.pages.length !== c.pages.length)
      differences.push(`${h?.doc ?? '—'} ${h?.pages.length ?? 0} p. / ${c?.doc ?? '—'} ${c?.pages.length ?? 0} p.`);
  }
  return differences;
}

/** The floor page: as many marker sheets as the PDF has pages, its page images at their pixel sizes. */
async function floorPage(pdf) {
  const info = await run('pdfinfo', [pdf]);
  const pages = Number(/^Pages:\s+(\d+)/m.exec(info.stdout)[1]);
  const list = await run('pdfimages', ['-list', pdf], { maxBuffer: 1 << 30 });
  // The page image of each page: its largest image, when that is a scan's size (the logo is on every page).
  const largestOn = new Map();
  for (const cols of list.stdout
    .split('\n')
    .slice(2)
    .map((line) => line.trim().split(/\s+/))) {
    if (cols.length <= 4 || cols[2] !== 'image') continue;
    const [page, width, height] = [Number(cols[0]), Number(cols[3]), Number(cols[4])];
    const kept = largestOn.get(page);
    if (Math.min(width, height) >= 500 && (!kept || kept[0] * kept[1] < width * height))
      largestOn.set(page, [width, height]);
  }
  const sizes = [...largestOn.values()];
  const marker =
    'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAFklEQVQI12P8x/iPgYGBiYGBgYGBAQAYBgIB83g+AgAAAABJRU5ErkJggg==';
  const sheet = (n, body) =>
    `<section><p>DOC F${n} REV 0 — sheet ${n} of ${pages}</p>${body}<p>Uncontrolled copy when printed — floor sheet ${n}</p></section>`;
  const sheets = Array.from({ length: pages }, (_, i) => {
    const size = sizes[i];
    const body = size
      ? `<img src="${marker}" style="width:${size[0]}px;aspect-ratio:${size[0]} / ${size[1]};max-width:100%;max-height:225mm">`
      : '<p>' + 'A line of the sheet’s text, as a register or a master document holds. '.repeat(40) + '</p>';
    return sheet(i + 1, body);
  });
  const html = `<!doctype html><meta charset="utf-8"><style>@page{size:A4;margin:12mm}body{margin:0;font:10pt sans-serif}section{break-after:page}img{display:block;object-fit:fill}</style>${sheets.join('')}`;
  return { html, pages, images: sizes.length };
}

/** The floor window printing that page: ms from its start to the printed file, and the print alone. */
async function floorPrint(x, pdf, dir) {
  const { html, pages, images } = await floorPage(pdf);
  const page = join(dir, 'floor.html');
  const out = join(dir, 'floor.pdf');
  await writeFile(page, html);
  const env = { ...x.env, XDG_DATA_HOME: join(dir, 'floor-data'), XDG_CACHE_HOME: join(dir, 'floor-cache') };
  const started = Date.now();
  const proc = spawn(join(build, 'host-floor'), ['--print', page, out], { env, stdio: ['ignore', 'pipe', 'ignore'] });
  const printMs = await new Promise((resolve, reject) => {
    readLines(proc.stdout, (line) => {
      const m = /^printed (\d+)/.exec(line);
      if (m) resolve(Number(m[1]));
    });
    proc.on('exit', (code) => reject(new Error(`host-floor ended (${code}) without printing`)));
  });
  const ms = Date.now() - started;
  await new Promise((resolve) => (proc.exitCode === null ? proc.on('exit', resolve) : resolve()));
  const printed = Number(/^Pages:\s+(\d+)/m.exec((await run('pdfinfo', [out])).stdout)[1]);
  await rm(out, { force: true });
  return { ms, printMs, pages, printed, images };
}

const x = await startDisplay();
const home = await mkdtemp(join(tmpdir(), 'pelverin-bench-pdf-'));
const results = [];
try {
  const dataHome = join(home, 'data');
  const restoring = await restoreInto(x, { dataHome, home, path: reference.path });
  if (restoring) console.log(`note: ${restoring}`);

  // ---- the program's window: each safety file's host PDF -------------------------------------------------
  for (const project of projects) {
    const program = await startProgram(x, { dataHome, env: { HOME: home }, script: openAndPrint(project.id) });
    try {
      await findWindow(x, mainWindowName, windowWait);
      await program.report('clicked', 1_800_000);
      const clicked = Date.now();
      const before = new Set((await readdir(home)).filter((n) => n.endsWith('.pdf')));
      const dialog = await findWindow(x, '^Save File$', windowWait);
      const dialogMs = Date.now() - clicked;
      let peak = treeRss(program.proc.pid);
      await keys(x, dialog, 'Return');
      const answered = Date.now();
      let file = null;
      while (!file) {
        if (Date.now() - answered > 1_800_000) throw new Error('no PDF after 30 minutes');
        peak = Math.max(peak, treeRss(program.proc.pid));
        file = (await readdir(home)).find((n) => n.endsWith('.pdf') && !before.has(n)) ?? null;
        if (!file) await sleep(100);
      }
      const ms = Date.now() - answered;
      const printed = await program.report('printed', 300_000);
      if (printed.error) throw new Error(printed.error);
      const pdf = join(home, `host-${project.id}.pdf`);
      await run('mv', [join(home, file), pdf]);
      // "PDF saved: …" closes with the program.
      results.push({ project, host: { pdf, dialogMs, ms, peak, ...printed } });
    } finally {
      await program.stop().catch((e) => console.log(`note: ${e.message}`));
    }
    const last = results.at(-1);
    if (last?.project === project) {
      last.floor = await floorPrint(x, last.host.pdf, home);
      // Said at once as well, so that a failure further on loses no figure.
      const h = last.host;
      console.log(
        `window, "${project.name}": click to file ${s(h.dialogMs + h.ms)}; page's steps (ms): ${h.marks.map(([name, at]) => `${name} ${at}`).join(', ')}; floor ${s(last.floor.ms)} (WebKit's print ${s(last.floor.printMs)}, ${last.floor.pages} sheets)`,
      );
    }
  }
} finally {
  await x.stop();
}

// ---- Chromium on the same record: the peer -------------------------------------------------------------------
const real = await openRealPage();
try {
  const stubPrint = () => {
    window.print = () => {
      window.__printAt = performance.now();
    };
  };
  const first = await real.launch('index.html', { init: stubPrint });
  await restoreBackup(first, reference.path);
  for (const result of results) {
    const { page } = await real.launch('index.html', { init: stubPrint });
    const reports = [];
    page.on('console', (m) => m.text().startsWith('report ') && reports.push(JSON.parse(m.text().slice(7))));
    await page.evaluate(
      `const report = (value) => console.log('report ' + JSON.stringify(value));\n${openAndPrint(result.project.id)}`,
    );
    await page.waitForFunction(() => window.__printAt !== undefined, null, { timeout: 1_800_000, polling: 100 });
    const started = Date.now();
    const pdf = join(home, `chromium-${result.project.id}.pdf`);
    await writeFile(pdf, await page.pdf({ format: 'A4', printBackground: true, timeout: 0 }));
    const pdfMs = Date.now() - started;
    while (!reports.some((r) => r.printed)) await sleep(100);
    const printed = reports.find((r) => r.printed).printed;
    if (printed.error) throw new Error(printed.error);
    // The JPEG bytes of the page images printed, read from the store the output read them from.
    const jpegs = await page.evaluate(async (ids) => {
      const db = await new Promise((res, rej) => {
        const r = indexedDB.open('pvn-arde-files');
        r.onsuccess = () => res(r.result);
        r.onerror = () => rej(r.error);
      });
      const store = db.transaction('files').objectStore('files');
      const get = (id) =>
        new Promise((res) => {
          const r = store.get(id);
          r.onsuccess = () => res(r.result);
          r.onerror = () => res(null);
        });
      const out = [];
      for (const id of ids) {
        const url = await get(id);
        if (typeof url === 'string' && url.startsWith('data:image/jpeg;base64,')) out.push(url.slice(23));
      }
      db.close();
      return out;
    }, result.host.imageIds);
    const bytes = jpegs.map((b64) => Buffer.from(b64, 'base64'));
    result.jpeg = {
      count: bytes.length,
      bytes: bytes.reduce((sum, b) => sum + b.length, 0),
      hashes: new Set(bytes.map(sha256)),
    };
    result.chromium = { pdf, prepareMs: printed.prepareMs, pdfMs };
  }
} finally {
  await real.dispose();
}

// ---- what both printed ----------------------------------------------------------------------------------------
let largest = null;
for (const r of results) {
  const [host, chromium] = await Promise.all([readPages(r.host.pdf), readPages(r.chromium.pdf)]);
  const inPdf = await imagesIn(r.host.pdf, join(home, `images-${r.project.id}`));
  const missing = [...r.jpeg.hashes].filter((h) => !inPdf.has(h)).length;
  const hostBytes = (await stat(r.host.pdf)).size;
  const differences = compare(host, chromium);
  const marks = new Map(r.host.marks);
  const hostMs = r.host.dialogMs + r.host.ms;
  const chromiumMs = Math.max(0, r.chromium.prepareMs) + r.chromium.pdfMs;
  console.log(
    `safety file "${r.project.name}": ${r.jpeg.count} page images printed (${r.jpeg.hashes.size} distinct, ${mb(r.jpeg.bytes)} of JPEG)`,
  );
  for (const [name, read] of [
    ['window (WebKitGTK)', host],
    ['Chromium', chromium],
  ])
    console.log(
      `  ${name}: ${read.count} pages, ${read.sheets.length} sheets; pages with only a footer: ${read.footerOnly.length ? read.footerOnly.join(', ') : 'none'}; sheets whose footer is not on their last page: ${read.footerAmiss.length ? read.footerAmiss.map((sh) => sh.doc).join(', ') : 'none'}; cut labels: ${read.cutLabels}`,
    );
  console.log(
    `  sheets whose document or page count differ between the engines: ${differences.length ? differences.slice(0, 12).join('; ') + (differences.length > 12 ? ` … (${differences.length})` : '') : 'none'}`,
  );
  console.log(
    `  host PDF: click to the save dialog ${s(r.host.dialogMs)}, the dialog's answer to the finished file ${s(r.host.ms)}: click to file ${s(hostMs)}; page's steps from the answer (ms): ${r.host.marks.map(([name, at]) => `${name} ${at}`).join(', ')}`,
  );
  console.log(
    `  host PDF: ${mb(hostBytes)} = ${(hostBytes / r.jpeg.bytes).toFixed(3)} × the JPEG bytes printed (goal ≤ 1.1); printed JPEGs missing from it byte for byte: ${missing}; peak memory of the host and its web processes ${mb(r.host.peak)}`,
  );
  const f = r.floor;
  console.log(
    `  floor (a bare window printing ${f.pages} marker sheets, ${f.images} of them with a page image; it printed ${f.printed} pages): start to printed file ${s(f.ms)}, WebKit's print ${s(f.printMs)}; host / floor ${(hostMs / f.ms).toFixed(2)}`,
  );
  console.log(
    `  Chromium (the peer, not a floor): print button to print ${s(r.chromium.prepareMs)} + page.pdf ${s(r.chromium.pdfMs)} = ${s(chromiumMs)}; host / Chromium ${(hostMs / chromiumMs).toFixed(2)} (goal ≤ 1.0)`,
  );
  if (!largest || r.jpeg.count > largest.images)
    largest = {
      name: r.project.name,
      images: r.jpeg.count,
      hostMs,
      chromiumMs,
      floorMs: r.floor.ms,
      before: marks.get('handover begins'),
    };
}
console.log(
  `largest safety file "${largest.name}" (${largest.images} page images): host ${s(largest.hostMs)} (goal ≤ 15 s), ${(largest.hostMs / largest.chromiumMs).toFixed(2)} × Chromium's ${s(largest.chromiumMs)} (goal ≤ 1.0), ${(largest.hostMs / largest.floorMs).toFixed(2)} × the floor's ${s(largest.floorMs)}; the page's work before the first image is handed over ${largest.before ?? '—'} ms (goal ≤ 1,000)`,
);
if (process.env.KEEP) console.log('kept', home);
else await rm(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
