// Benchmark of the host's PDF of the complete file against Chromium's PDF of the same record, in one run. The
// record is the output test page's 55-document safety file with its page images (A4-shaped JPEGs of 1202 × 1700,
// quality 0.85), drawn in the page and stored the way the program keeps them; BENCH_PAGES scales the number of
// page images (400 by default; 2000 for the large file). Prints the time from accepting the save dialog to the
// finished file, the PDF's size against the JPEG bytes of the page images printed, whether every one of them is
// in the PDF byte for byte, and the peak memory of the host and its web processes; then Chromium's figures for
// the same record (loading the images as its print button does, and page.pdf).
//   node bench/host-pdf.mjs      (targets: ≤ 15 s and ≤ 1.0 × Chromium's time, ≤ 1 s in the page before the first image
//   is handed over, ≤ 1.1 ×, ≤ 1.5 GB)
import { execFile, execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { mkdtemp, readFile, readdir, rm, stat, writeFile } from 'node:fs/promises';
import { cpus, tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { startDisplay, startProgram, findWindow, pressKeys as keys } from '../src/tests/e2e/session.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
import { seedAndOpenOutput } from '../src/tests/e2e/pdf-record.mjs';
import { launchChromium } from '../e2e/harness.mjs';
import { serveDist } from '../scripts/serve-dist.mjs';

const run = promisify(execFile);
const repo = fileURLToPath(new URL('../', import.meta.url));
const pages = Number(process.env.BENCH_PAGES ?? 400);
execFileSync('cmake', ['-S', repo, '-B', join(repo, 'build'), '-DCMAKE_BUILD_TYPE=Release'], { stdio: 'ignore' });
execFileSync(
  'cmake',
  ['--build', join(repo, 'build'), '-j', String(Math.min(4, cpus().length)), '--target', 'pelverin-probe'],
  { stdio: 'inherit' },
);

// In the page: the record of the output test page scaled to `pages` page images, on the register the program
// stored at its first start, with the images drawn as JPEGs.
const makeRecord = `async () => {
  const pages = ${pages};
  const scale = pages / 400;
  const stored = await storedMembers();
  const register = stored.register;
  const canvas = document.createElement('canvas');
  canvas.width = 1202;
  canvas.height = 1700;
  const g = canvas.getContext('2d');
  const files = {};
  const draw = (caption) => {
    g.fillStyle = '#fff';
    g.fillRect(0, 0, canvas.width, canvas.height);
    g.fillStyle = '#1B2530';
    g.font = 'bold 64px sans-serif';
    g.fillText(caption, 90, 180);
    let seed = caption.length * 7919;
    for (let y = 280; y < 1600; y += 46) {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      g.fillStyle = '#5B6B7A';
      g.fillRect(90, y, 500 + (seed % 520), 14);
    }
    g.strokeStyle = '#C00000';
    g.lineWidth = 6;
    g.strokeRect(40, 40, canvas.width - 80, canvas.height - 80);
    return canvas.toDataURL('image/jpeg', 0.85);
  };
  const images = (prefix, n) => Array.from({ length: n }, (_, i) => {
    const id = prefix + '-' + (i + 1);
    files[id] = draw(prefix + ' page ' + (i + 1));
    return id;
  });
  const companyCodes = register.filter((e) => e.kind === 'bind' && e.source === 'company').map((e) => e.code);
  const companyDocs = companyCodes.map((code) => ({ id: 'doc-' + code, code, label: code + ' company document',
    pages: images('doc-' + code, Math.round(20 * scale)), issueDate: '', expiryDate: '2031-01-31' }));
  const people = Array.from({ length: Math.round(20 * scale) }, (_, w) => ({
    id: 'w-' + w, name: 'Worker ' + (w + 1), idNumber: '90010150090' + w, designation: 'Technician', phone: '',
    idPages: images('id-' + w, 1), medicalPages: images('med-' + w, 2), medicalExpiry: '2030-06-30',
    certs: [0, 1].map((c) => ({ id: 'c-' + w + '-' + c, label: 'Certificate ' + (c + 1), pages: images('cert-' + w + '-' + c, 3), expiry: '2030-06-30' })),
  }));
  const client = Math.round(30 * scale);
  const state = {
    ...stored,
    company: { ...stored.company, name: 'Karoo Thermal Surveys', short: 'KTS', prefix: 'KTS', ceoName: 'Anna Mokoena' },
    companyDocs, people,
    projects: [{ id: 'pr-1', createdAt: '2026-01-05',
      fields: { projectNo: 'P-2041', projectName: 'Substation survey', clientCompany: 'Eskara Grid', fileDate: '2026-02-01' },
      selectedDocIds: register.filter((e) => e.kind !== 'client').slice(0, 55).map((e) => e.id),
      appointees: {}, personnelIds: [], overrides: {},
      clientUploads: { A10: { pages: images('client-A10', client) }, A11: { pages: images('client-A11', client) } } }],
    activeProjectId: 'pr-1',
  };
  return { state, files };
}`;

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

async function sha256sOf(dir) {
  const out = new Set();
  for (const n of await readdir(dir))
    if (n.endsWith('.jpg'))
      out.add(
        createHash('sha256')
          .update(await readFile(join(dir, n)))
          .digest('hex'),
      );
  return out;
}

const mb = (b) => (b / 1048576).toFixed(1) + ' MB';
const x = await startDisplay();
const home = await mkdtemp(join(tmpdir(), 'pelverin-bench-pdf-'));
try {
  // ---- the host -------------------------------------------------------------------------------------------
  // Once the PDF is made, the page reports the marks of its steps (see hostPdf.tsx).
  const marksScript = `
  (async () => {
    const done = () => performance.getEntriesByName('host pdf: done').length > 0;
    while (!done()) await new Promise((r) => setTimeout(r, 100));
    const start = performance.getEntriesByName('host pdf: start')[0].startTime;
    report({ pdfMarks: performance.getEntriesByType('mark').filter((m) => m.name.startsWith('host pdf: '))
      .map((m) => [m.name.slice(10), Math.round(m.startTime - start)]) });
  })();`;
  const program = await startProgram(x, {
    dataHome: join(home, 'data'),
    env: { HOME: home },
    script: seedAndOpenOutput(makeRecord, undefined, { clickAtOnce: true }) + marksScript,
  });
  const pdf = join(home, 'KTS Substation survey.pdf');
  let host;
  try {
    // The page clicks the print button as soon as the complete file opens, as a user may, and reports it.
    await program.report('clicked', 900_000);
    const clicked = Date.now();
    const dialog = await findWindow(x, '^Save File$', 120_000);
    const dialogMs = Date.now() - clicked;
    let peak = treeRss(program.proc.pid);
    await keys(x, dialog, 'Return');
    const started = Date.now();
    while (!existsSync(pdf)) {
      if (Date.now() - started > 1_800_000) throw new Error('no PDF after 30 minutes');
      peak = Math.max(peak, treeRss(program.proc.pid));
      await sleep(100);
    }
    const ms = Date.now() - started;
    const marks = await program.report('pdfMarks', 60_000);
    const printed = await program.report('output', 120_000);
    const extracted = join(home, 'extracted');
    await run('mkdir', ['-p', extracted]);
    await run('pdfimages', ['-all', pdf, join(extracted, 'img')], { maxBuffer: 1 << 26 });
    const inPdf = await sha256sOf(extracted);
    const list = (await run('pdfimages', ['-list', pdf], { maxBuffer: 1 << 26 })).stdout
      .split('\n')
      .slice(2)
      .filter(Boolean);
    const pdfPages = Number((await run('pdfinfo', [pdf])).stdout.match(/Pages:\s+(\d+)/)[1]);
    host = {
      ms,
      dialogMs,
      marks,
      bytes: (await stat(pdf)).size,
      peak,
      pages: pdfPages,
      printed,
      images: list.length,
      dct: list.filter((l) => / jpeg /.test(l)).length,
      allPresent: printed.hashes.every((h) => inPdf.has(h)),
    };
    await rm(extracted, { recursive: true, force: true });
  } finally {
    await program.stop();
  }
  console.log(
    `record: ${host.printed.images} page images printed (${host.printed.hashes.length} distinct), ${mb(host.printed.jpegBytes)} of JPEG bytes`,
  );
  console.log(
    `host PDF: ${host.pages} pages, ${host.images} images of which ${host.dct} DCT; every printed JPEG present byte for byte: ${host.allPresent}`,
  );
  console.log(
    `host PDF: time from the click to the save dialog ${(host.dialogMs / 1000).toFixed(1)} s; from the dialog's answer to the finished file: ${(host.ms / 1000).toFixed(1)} s; click to file ${((host.dialogMs + host.ms) / 1000).toFixed(1)} s   (target ≤ 15 s)`,
  );
  console.log(
    `host PDF: the page's steps from the dialog's answer (ms): ${host.marks.map(([name, at]) => `${name} ${at}`).join(', ')}`,
  );
  console.log(
    `host PDF: size ${mb(host.bytes)} = ${(host.bytes / host.printed.jpegBytes).toFixed(3)} × the JPEG bytes printed   (target ≤ 1.1×)`,
  );
  console.log(`host PDF: peak memory of the host and its web processes: ${mb(host.peak)}   (target ≤ 1536 MB)`);

  // HOST_ONLY=1: the host's figures alone (for the large file)
  if (!process.env.HOST_ONLY) await chromiumFigures(host);
} finally {
  await x.stop();
  // KEEP=1 keeps both PDFs for a look.
  if (process.env.KEEP) console.log('kept', home);
  else await rm(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
}

// ---- Chromium, the same record --------------------------------------------------------------------------------
async function chromiumFigures(host) {
  const server = await serveDist();
  const profile = await mkdtemp(join(tmpdir(), 'pelverin-bench-pdf-chromium-'));
  const context = await launchChromium(profile);
  try {
    const page = await context.newPage();
    await page.addInitScript(() => {
      window.webkit = { messageHandlers: { probe: { postMessage: (t) => console.log('report ' + t) } } };
      window.print = () => {
        window.__printAt = performance.now();
      };
    });
    let reported;
    const output = new Promise((resolve) => {
      reported = resolve;
    });
    page.on('console', (m) => m.text().startsWith('report {"clicked"') && reported());
    // The print button clicked as soon as the complete file opens, as in the host.
    const script = `const report = (value) => window.webkit.messageHandlers.probe.postMessage(JSON.stringify(value));\n${seedAndOpenOutput(makeRecord, undefined, { clickAtOnce: true })}`;
    await page.goto(`${server.url}index.html`);
    await page.evaluate(script);
    await page.waitForEvent('load', { timeout: 900_000 });
    await page.evaluate(script);
    await output;
    // The print button was clicked: it draws every sheet and loads every image, then calls print.
    const clickAt = await page.evaluate(() => window.__clickedAt);
    await page.waitForFunction(() => window.__printAt !== undefined, null, { timeout: 900_000, polling: 100 });
    const prepareMs = (await page.evaluate(() => window.__printAt)) - clickAt;
    const started = Date.now();
    const chromiumPdf = join(home, 'chromium.pdf');
    await writeFile(chromiumPdf, await page.pdf({ format: 'A4', printBackground: true, timeout: 0 }));
    const pdfMs = Date.now() - started;
    const bytes = (await stat(chromiumPdf)).size;
    const chromiumPages = Number((await run('pdfinfo', [chromiumPdf])).stdout.match(/Pages:\s+(\d+)/)[1]);
    const total = pdfMs + Math.max(0, prepareMs);
    console.log(
      `Chromium PDF: ${chromiumPages} pages; images loaded for print ${(prepareMs / 1000).toFixed(1)} s + page.pdf ${(pdfMs / 1000).toFixed(1)} s = ${(total / 1000).toFixed(1)} s; size ${mb(bytes)} = ${(bytes / host.printed.jpegBytes).toFixed(3)} ×`,
    );
    console.log(
      `host time / Chromium time (click to file): ${((host.dialogMs + host.ms) / total).toFixed(2)}   (target ≤ 1.0)`,
    );
  } finally {
    await context.close();
    await server.close();
    await rm(profile, { recursive: true, force: true });
  }
}
