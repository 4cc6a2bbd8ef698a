// Benchmark of the complete output: a 55-document safety file with 400 bound page images (JPEG, 1202 × 1700,
// quality 0.85). Prints the time to render the output view, the time to make its A4 PDF, and the PDF's size
// against the sum of the page JPEGs. Run: node bench/output.mjs   (targets: render ≤ 2 s, PDF ≤ 15 s, ≤ 1.1×)
import { buildHarness, openHarness } from '../e2e/output-harness/harness.mjs';

const runCount = Number(process.env.BENCH_RUNS ?? 3);
await buildHarness();
const harness = await openHarness();
try {
  const runs = [];
  for (let i = 0; i < runCount; i++) {
    const { page, errors, figures } = await harness.open('fixture=bench');
    if (errors.length || figures.error) throw new Error(errors.concat(figures.error ?? []).join('\n'));
    // The print button first loads every lazily loaded page image; the dialog itself is replaced by a mark.
    await page.evaluate(() => { window.print = () => { window.__printAt = performance.now(); }; });
    const clickAt = await page.evaluate(() => performance.now());
    await page.click('text=Print / Save complete file as PDF →');
    await page.waitForFunction(() => window.__printAt !== undefined, null, { timeout: 120_000 });
    const prepareMs = (await page.evaluate(() => window.__printAt)) - clickAt;
    const started = Date.now();
    const pdf = await page.pdf({ format: 'A4', printBackground: true });
    runs.push({ ...figures, prepareMs, pdfMs: Date.now() - started, pdfBytes: pdf.length });
    await page.close();
  }
  const median = (key) => runs.map((r) => r[key]).sort((a, b) => a - b)[Math.floor(runs.length / 2)];
  const { sheets, jpegBytes } = runs[0];
  const mb = (bytes) => (bytes / 1048576).toFixed(1) + ' MB';
  console.log(`sheets: ${sheets}, page images: 400, sum of page JPEGs: ${mb(jpegBytes)}`);
  console.log(`render (React commit of the output view's first sheets), median of ${runs.length}: ${median('renderMs').toFixed(0)} ms`);
  console.log(`render to first paint of the view, median of ${runs.length}:       ${median('paintMs').toFixed(0)} ms   (target ≤ 2000 ms)`);
  console.log(`render until every sheet is drawn, median of ${runs.length}:         ${median('drawnMs').toFixed(0)} ms`);
  console.log(`render until the images in view are decoded, median of ${runs.length}:      ${median('imagesMs').toFixed(0)} ms`);
  console.log(`print button until the dialog opens (all images loaded): ${median('prepareMs').toFixed(0)} ms`);
  console.log(`PDF (page.pdf, A4, backgrounds), median of ${runs.length}:          ${median('pdfMs')} ms   (target ≤ 15000 ms)`);
  console.log(`PDF size: ${mb(median('pdfBytes'))} = ${(median('pdfBytes') / jpegBytes).toFixed(3)} × the page JPEGs   (target ≤ 1.1×)`);
} finally {
  await harness.close();
}
