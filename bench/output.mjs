// Benchmark of the complete output, on the real page (dist/) in Chromium with the reference record of a
// contractor (bench/reference/) brought in through Restore: the complete file of its first safety file (every
// worker on site, every company document, the client uploads and the uploaded method statement).
// - the program: "Generate complete file" to the first painted frame of the output, and until every sheet is
//   drawn; the print button until print would open (every page image loaded); the A4 PDF (page.pdf), its time
//   and size against the JPEG bytes of the page images printed;
// - the floor, a page of the same origin in the same browser: A4 sheets with the output's page images (read
//   from the image store) one to a sheet and the output's text on the others. First as many sheets and images
//   as the output had at its first paint, read and laid out, to the painted frame; then the rest laid out, and
//   (timed again) every image loaded; its A4 PDF the same way.
// Every count is taken from what the output showed. Run: npm run build && node bench/output.mjs
import { openRealPage, restoreBackup } from './realPage.mjs';
import { referenceBackup } from './reference/reference.mjs';

const afterPaint = `const afterPaint = () => new Promise((resolve) => requestAnimationFrame(() => {
  const channel = new MessageChannel();
  channel.port1.onmessage = () => resolve(performance.now());
  channel.port2.postMessage(0);
}));`;

const floorPage = `<!doctype html><title>floor</title><style>
  @page { size: A4; margin: 0; }
  body { margin: 0; font: 11px sans-serif; }
  section { width: 210mm; height: 297mm; box-sizing: border-box; padding: 12mm; overflow: hidden; break-after: page; text-align: center; }
  section p { text-align: left; white-space: pre-wrap; margin: 0; }
  img { max-width: 100%; max-height: 225mm; }
</style><body><script>
  ${afterPaint}
  const request = (r) => new Promise((resolve, reject) => { r.onsuccess = () => resolve(r.result); r.onerror = () => reject(r.error); });
  const read = async (ids) => {
    const db = await new Promise((resolve, reject) => {
      const r = indexedDB.open('pvn-arde-files');
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    const store = db.transaction('files').objectStore('files');
    const images = await Promise.all(ids.map((id) => request(store.get(id))));
    db.close();
    return images;
  };
  const shown = [];
  const addSheets = (images, texts) => {
    for (const src of images) {
      const sheet = document.createElement('section');
      const image = new Image();
      image.loading = 'lazy';
      image.decoding = 'async';
      image.src = src;
      sheet.append(image);
      shown.push(image);
      document.body.append(sheet);
    }
    for (const text of texts) {
      const sheet = document.createElement('section');
      const p = document.createElement('p');
      p.textContent = text;
      sheet.append(p);
      document.body.append(sheet);
    }
  };
  // The first sheets, as many and with as many images as the output had at its first paint.
  window.__first = async (ids, texts) => {
    const start = performance.now();
    addSheets(await read(ids), texts);
    return (await afterPaint()) - start;
  };
  // The other sheets, their images lazily loaded as in the output.
  window.__rest = async (ids, texts) => {
    addSheets(await read(ids), texts);
    await afterPaint();
  };
  // Every image loaded, as before print.
  window.__load = async () => {
    const start = performance.now();
    const loaded = (image) => new Promise((resolve) => {
      if (image.complete && image.naturalWidth > 0) return resolve();
      image.addEventListener('load', resolve, { once: true });
      image.addEventListener('error', resolve, { once: true });
    });
    for (const image of shown) image.loading = 'eager';
    await Promise.all(shown.map(loaded));
    const loadedMs = (await afterPaint()) - start;
    return { loadedMs, sheets: document.querySelectorAll('section').length, images: shown.filter((i) => i.naturalWidth > 0).length };
  };
</script>`;

const reference = await referenceBackup({ log: (line) => console.log(line) });
const site = await openRealPage({ '/floor-output.html': floorPage });
let program;
let floor;
try {
  await restoreBackup(await site.launch('index.html'), reference.path);
  const { page, context, errors } = await site.launch('index.html');
  await page.waitForSelector('button:has-text("Generate complete file")', { timeout: 300_000 });
  await page.evaluate(`(() => {
    ${afterPaint}
    window.print = () => (window.__printAt = performance.now());
    document.addEventListener('click', () => (window.__clickAt = performance.now()), true);
    new MutationObserver((_, observer) => {
      const shell = document.querySelector('.output-shell');
      if (!shell) return;
      observer.disconnect();
      void afterPaint().then((t) => {
        window.__paintAt = t;
        window.__atPaint = {
          sheets: shell.querySelectorAll('section.sheet').length,
          images: shell.querySelectorAll('.cert-page img').length,
          imageSheets: [...shell.querySelectorAll('section.sheet')].filter((s) => s.querySelector('.cert-page img')).length,
        };
      });
      const drawn = () => (shell.getAttribute('aria-busy') ? setTimeout(drawn, 10) : (window.__drawnAt = performance.now()));
      drawn();
    }).observe(document, { childList: true, subtree: true });
  })()`);
  await page.click('button:has-text("Generate complete file")');
  await page.waitForFunction(() => window.__paintAt !== undefined && window.__drawnAt !== undefined, null, {
    timeout: 600_000,
    polling: 100,
  });
  const shown = await page.evaluate(() => ({
    paintMs: window.__paintAt - window.__clickAt,
    drawnMs: window.__drawnAt - window.__clickAt,
    atPaint: window.__atPaint,
  }));
  await page.click('button:has-text("Print / Save complete file as PDF")');
  await page.waitForFunction(() => window.__printAt !== undefined, null, { timeout: 900_000, polling: 100 });
  // From the print button's click (the click listener takes its moment again).
  const printMs = await page.evaluate(() => window.__printAt - window.__clickAt);
  // What the output holds, and (untimed) the store ids of its page images, for the floor to read the same.
  const held = await page.evaluate(async () => {
    const images = [...document.querySelectorAll('.output-shell .cert-page img')];
    const loaded = images.filter((i) => i.complete && i.naturalWidth > 0).length;
    const srcs = images.map((i) => i.getAttribute('src'));
    const jpegBytes = srcs.reduce((sum, src) => {
      const b64 = src.slice(src.indexOf(',') + 1);
      return sum + Math.floor((b64.length * 3) / 4) - (b64.endsWith('==') ? 2 : b64.endsWith('=') ? 1 : 0);
    }, 0);
    const byValue = new Map(srcs.map((src, i) => [src, i]));
    const ids = new Array(srcs.length).fill(null);
    const db = await new Promise((resolve) => {
      const r = indexedDB.open('pvn-arde-files');
      r.onsuccess = () => resolve(r.result);
    });
    await new Promise((resolve) => {
      const cursor = db.transaction('files').objectStore('files').openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) return resolve();
        if (byValue.has(c.value)) ids[byValue.get(c.value)] = String(c.key);
        c.continue();
      };
    });
    db.close();
    const sheets = [...document.querySelectorAll('.output-shell section.sheet')];
    const texts = sheets.filter((s) => !s.querySelector('.cert-page img')).map((s) => s.innerText);
    return { images: images.length, loaded, jpegBytes, ids: ids.filter(Boolean), sheets: sheets.length, texts };
  });
  let started = Date.now();
  const pdf = await page.pdf({ format: 'A4', printBackground: true });
  program = { ...shown, printMs, pdfMs: Date.now() - started, pdfBytes: pdf.length, ...held };
  if (errors.length) throw new Error(errors.join('\n'));

  const floorTab = await context.newPage();
  await floorTab.goto(new URL('floor-output.html', site.url).href);
  const { images: firstImages, sheets: firstSheets, imageSheets } = shown.atPaint;
  const firstTexts = held.texts.slice(0, firstSheets - imageSheets);
  const paintMs = await floorTab.evaluate(
    ([ids, texts]) => window.__first(ids, texts),
    [held.ids.slice(0, firstImages), firstTexts],
  );
  await floorTab.evaluate(
    ([ids, texts]) => window.__rest(ids, texts),
    [held.ids.slice(firstImages), held.texts.slice(firstTexts.length)],
  );
  const built = { paintMs, ...(await floorTab.evaluate(() => window.__load())) };
  started = Date.now();
  const floorPdf = await floorTab.pdf({ format: 'A4', printBackground: true });
  floor = { ...built, pdfMs: Date.now() - started, pdfBytes: floorPdf.length };
} finally {
  await site.dispose();
}

const mb = (bytes) => `${(bytes / 1e6).toFixed(1)} MB`;
const ratio = (a, b) => (a / b).toFixed(2);
const p = program;
const f = floor;
console.log(
  `complete file of the reference record's first safety file: ${p.sheets} sheets, ${p.images} page images (${mb(p.jpegBytes)} of JPEG), ${p.loaded} of them loaded at print`,
);
console.log(
  `  first paint after the click: program ${p.paintMs.toFixed(0)} ms with ${p.atPaint.sheets} sheets and ${p.atPaint.images} page images in the page (target ≤ 2000); floor, as many sheets and the same images read and laid out, ${f.paintMs.toFixed(0)} ms; ratio ${ratio(p.paintMs, f.paintMs)}`,
);
console.log(`  every sheet drawn: program ${p.drawnMs.toFixed(0)} ms after the click`);
console.log(
  `  print button until print opens (every image loaded): program ${p.printMs.toFixed(0)} ms; floor (${f.sheets} sheets, ${f.images} images), from every sheet laid out until every image is loaded, ${f.loadedMs.toFixed(0)} ms; ratio ${ratio(p.printMs, f.loadedMs)}`,
);
console.log(
  `  PDF (page.pdf, A4): program ${p.pdfMs} ms, floor ${f.pdfMs} ms, ratio ${ratio(p.pdfMs, f.pdfMs)}; size program ${mb(p.pdfBytes)} = ${ratio(p.pdfBytes, p.jpegBytes)} × the page JPEGs (target ≤ 1.1), floor ${mb(f.pdfBytes)} = ${ratio(f.pdfBytes, p.jpegBytes)} ×`,
);
