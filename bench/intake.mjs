// Image intake benchmark in Chromium: the 12 MP phone photos of the reference record (bench/reference/, 3000 ×
// 4000 JPEG) taken as document pages by the page's own intake, against the floor measured in the same page on
// the same files: the same result (the photo reduced to 1700 on its longer edge, on white, drawn with the
// intake's high-quality smoothing, as a JPEG data URL at the program's quality) made the plainest ways a page can
// make it (decode through an image element, through createImageBitmap, and through createImageBitmap resizing
// while it decodes); in each run the fastest of them is the floor. The same ways drawing with the engine's
// default smoothing (a cheaper filter, which aliases fine print in a scan reduced this much) are shown beside it.
// Alternating order, medians of several runs.
// Run: node bench/intake.mjs
import { readFile } from 'node:fs/promises';
import { openShellHarness } from '../e2e/shell-harness/harness.mjs';
import { median } from './realPage.mjs';
import { referenceBackup } from './reference/reference.mjs';

const runs = Number(process.env.BENCH_RUNS ?? 7);
const reference = await referenceBackup({ log: (line) => console.log(line) });
if (!reference.photos.length) throw new Error('the reference record kept no 12 MP photo');
const photos = await Promise.all(reference.photos.map(async (p) => (await readFile(p.path)).toString('base64')));

const harness = await openShellHarness();
try {
  const { page } = await harness.launch();
  const figures = await page.evaluate(
    async ([photos, runs]) => {
      const files = photos.map((b64, i) => {
        const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
        return new File([bytes], `photo-${i + 1}.jpg`, { type: 'image/jpeg' });
      });
      const { preparePageImage, scaledSize, pageImageEdge, pageImageQuality } = window.__shell.images;
      const encode = (source, width, height, smoothing) => {
        const canvas = document.createElement('canvas');
        const size = scaledSize(width, height, pageImageEdge);
        canvas.width = size.width;
        canvas.height = size.height;
        const c = canvas.getContext('2d');
        c.fillStyle = '#fff';
        c.fillRect(0, 0, size.width, size.height);
        if (smoothing === 'high') {
          c.imageSmoothingEnabled = true;
          c.imageSmoothingQuality = 'high';
        }
        c.drawImage(source, 0, 0, size.width, size.height);
        return canvas.toDataURL('image/jpeg', pageImageQuality);
      };
      const ways = (smoothing) => ({
        'image element': async (file) => {
          const url = URL.createObjectURL(file);
          const image = new Image();
          image.src = url;
          await image.decode();
          const out = encode(image, image.naturalWidth, image.naturalHeight, smoothing);
          URL.revokeObjectURL(url);
          return out;
        },
        createImageBitmap: async (file) => {
          const bitmap = await createImageBitmap(file);
          const out = encode(bitmap, bitmap.width, bitmap.height, smoothing);
          bitmap.close();
          return out;
        },
        'createImageBitmap, resized while decoding': async (file) => {
          const probe = await createImageBitmap(file);
          const { width, height } = scaledSize(probe.width, probe.height, pageImageEdge);
          probe.close();
          const bitmap = await createImageBitmap(file, {
            resizeWidth: width,
            resizeHeight: height,
            resizeQuality: 'high',
          });
          const out = encode(bitmap, width, height, smoothing);
          bitmap.close();
          return out;
        },
      });
      const floors = ways('high');
      const plainFloors = ways('default');
      const time = async (f) => {
        const t = performance.now();
        const out = await f();
        return { ms: performance.now() - t, chars: out.length };
      };
      // Once each beforehand, so that no run pays for a first decode of the code paths.
      await preparePageImage(files[0]);
      for (const floor of [...Object.values(floors), ...Object.values(plainFloors)]) await floor(files[0]);
      const intake = [];
      const floor = [];
      const plainFloor = [];
      const fastest = {};
      for (let i = 0; i < runs; i++) {
        const file = files[i % files.length];
        const fastestOf = async (ways) => {
          let best = null;
          for (const [name, f] of Object.entries(ways)) {
            const t = await time(() => f(file));
            if (!best || t.ms < best.ms) best = { ...t, name };
          }
          return best;
        };
        const measureFloor = async () => {
          const best = await fastestOf(floors);
          fastest[best.name] = (fastest[best.name] ?? 0) + 1;
          floor.push(best.ms);
          plainFloor.push((await fastestOf(plainFloors)).ms);
        };
        const measureIntake = async () => intake.push((await time(() => preparePageImage(file))).ms);
        if (i % 2) {
          await measureFloor();
          await measureIntake();
        } else {
          await measureIntake();
          await measureFloor();
        }
      }
      return { intake, floor, plainFloor, fastest, bytes: files.map((f) => f.size) };
    },
    [photos, runs],
  );
  const i = median(figures.intake);
  const f = median(figures.floor);
  const plain = median(figures.plainFloor);
  const sizes = figures.bytes.map((b) => (b / 1e6).toFixed(1)).join(', ');
  console.log(
    `${figures.bytes.length} 12 MP photos (${sizes} MB JPEG) taken as document pages, median of ${runs} runs:`,
  );
  console.log(
    `  intake ${i.toFixed(0)} ms; floor (the fastest plain way in each run: ${Object.entries(figures.fastest)
      .map(([n, c]) => `${n} ${c}×`)
      .join(', ')}) ${f.toFixed(0)} ms; ratio ${(i / f).toFixed(2)} (target ≤ 1.2)`,
  );
  console.log(
    `  the same ways with the engine's default smoothing: fastest ${plain.toFixed(0)} ms; intake / that ${(i / plain).toFixed(2)}`,
  );
} finally {
  await harness.dispose();
}
