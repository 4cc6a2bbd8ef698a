// Image intake benchmark in Chromium: a 12 MP photo (4000 × 3000 JPEG) taken as a document page by the page's
// own intake, against the floor measured in the same page: decoding the same file, drawing it reduced on a
// canvas and encoding that as JPEG. Alternating order, medians of several runs.
// Run: node bench/intake.mjs
import { openShellHarness } from '../e2e/shell-harness/harness.mjs';
import { median } from './realPage.mjs';

const runs = Number(process.env.BENCH_RUNS ?? 7);
const harness = await openShellHarness();
try {
  const { page } = await harness.launch();
  const figures = await page.evaluate(async (runs) => {
    const source = document.createElement('canvas');
    source.width = 4000;
    source.height = 3000;
    const g = source.getContext('2d');
    for (let i = 0; i < 6000; i++) {
      g.fillStyle = `hsl(${(i * 37) % 360} 60% ${30 + (i % 50)}%)`;
      g.fillRect((i * 997) % 4000, (i * 613) % 3000, 60 + (i % 90), 20 + (i % 60));
    }
    const blob = await new Promise((resolve) => source.toBlob(resolve, 'image/jpeg', 0.92));
    const file = new File([blob], 'photo.jpg', { type: 'image/jpeg' });
    const { preparePageImage, scaledSize } = window.__shell.images;
    const floor = async () => {
      const url = URL.createObjectURL(file);
      const image = new Image();
      image.src = url;
      await image.decode();
      const size = scaledSize(image.naturalWidth, image.naturalHeight, 1700);
      const canvas = document.createElement('canvas');
      canvas.width = size.width;
      canvas.height = size.height;
      const c = canvas.getContext('2d');
      c.fillStyle = '#fff';
      c.fillRect(0, 0, size.width, size.height);
      c.drawImage(image, 0, 0, size.width, size.height);
      const out = canvas.toDataURL('image/jpeg', 0.85);
      URL.revokeObjectURL(url);
      return out.length;
    };
    const time = async (f) => {
      const t = performance.now();
      await f();
      return performance.now() - t;
    };
    await floor();
    await preparePageImage(file);
    const intake = [];
    const floors = [];
    for (let i = 0; i < runs; i++) {
      if (i % 2) {
        floors.push(await time(floor));
        intake.push(await time(() => preparePageImage(file)));
      } else {
        intake.push(await time(() => preparePageImage(file)));
        floors.push(await time(floor));
      }
    }
    return { intake, floors, bytes: file.size };
  }, runs);
  const i = median(figures.intake);
  const f = median(figures.floors);
  console.log(`12 MP photo (${(figures.bytes / 1e6).toFixed(1)} MB JPEG) as a document page, median of ${runs}:`);
  console.log(`  intake ${i.toFixed(0)} ms against the floor (decode, draw, encode on a canvas) ${f.toFixed(0)} ms: ${(i / f).toFixed(2)}× (target ≤ 1.2×)`);
} finally {
  await harness.dispose();
}
