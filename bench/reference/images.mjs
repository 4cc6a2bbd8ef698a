// The reference record's images, drawn in headless Chromium on OffscreenCanvas in a few workers and posted back
// to a small server of this process:
// - scanned A4 pages, 1240 × 1754 JPEG at the program's page quality (0.85), on a paper texture with lines of
//   text-like print, each different (random words, offsets, tilt), so they weigh what real scans weigh;
// - phone photos of documents, 3000 × 4000 (12 MP) JPEG, taken as a page the way the program's intake does it
//   (longer edge reduced to 1700, drawn on white, JPEG 0.85); the first few photos are kept as files too;
// - the logo and the signature as PNG with a transparent ground, at the program's brand-image sizes.
import { createServer } from 'node:http';
import { chromium } from 'playwright-core';
import { chromiumArgs } from '../../e2e/harness.mjs';

// Runs in each worker: draws the jobs it is given and posts every image to the server.
const workerSource = String.raw`
const words = ('the of and to in safety site work contractor shall be all for with on as by personnel equipment ' +
  'risk this that certificate issued valid until date number registration compliance act section holder name ' +
  'medical fitness employee employer competent training assessment inspection signed authorised period').split(' ');
const tiles = {};
// A tile of grain: paper (faint, opaque) or a camera sensor's (stronger, half transparent).
function noise(kind = 'paper') {
  if (tiles[kind]) return tiles[kind];
  const tile = (tiles[kind] = new OffscreenCanvas(512, 512));
  const g = tile.getContext('2d');
  const d = g.createImageData(512, 512);
  for (let i = 0; i < d.data.length; i += 4) {
    const v = kind === 'paper' ? 246 + Math.floor(Math.random() * 6) : Math.floor(Math.random() * 256);
    d.data[i] = v; d.data[i + 1] = v - 2; d.data[i + 2] = v - 7; d.data[i + 3] = kind === 'paper' ? 255 : 28;
  }
  g.putImageData(d, 0, 0);
  return tile;
}
function sentence(min, spread) {
  let line = '';
  const length = min + Math.random() * spread;
  while (line.length < length) line += words[Math.floor(Math.random() * words.length)] + ' ';
  return line;
}
// A scanned page: paper grain, a heading, the job's own lines, then print down the page.
function drawPage(job, W = 1240, H = 1754) {
  const canvas = new OffscreenCanvas(W, H);
  const g = canvas.getContext('2d');
  g.save();
  g.translate(-Math.random() * 512, -Math.random() * 512);
  g.fillStyle = g.createPattern(noise(), 'repeat');
  g.fillRect(0, 0, W + 512, H + 512);
  g.restore();
  g.save();
  g.rotate((Math.random() - 0.5) * 0.012);
  g.fillStyle = '#1b1b28';
  g.font = 'bold 40px serif';
  g.fillText(job.title, 110 + Math.random() * 20, 170);
  g.font = '24px sans-serif';
  let y = 230;
  for (const line of job.lines) { g.fillText(line, 110, y); y += 36; }
  y += 30;
  while (y < H - 150) {
    g.font = (19 + Math.floor(Math.random() * 5)) + 'px serif';
    g.globalAlpha = 0.7 + Math.random() * 0.3;
    g.fillText(sentence(30, 45), 110 + Math.random() * 8, y);
    y += 44 + Math.random() * 10;
    if (Math.random() < 0.15) y += 90;
  }
  g.globalAlpha = 1;
  g.strokeStyle = '#2a3a8a';
  g.lineWidth = 3;
  g.beginPath();
  g.arc(W - 260 + Math.random() * 40, H - 260 + Math.random() * 40, 90, 0, Math.PI * 2);
  g.stroke();
  g.restore();
  return canvas;
}
// A phone photo of a page: the page tilted on a desk, with uneven light.
function drawPhoto(job) {
  const W = 3000, H = 4000;
  const canvas = new OffscreenCanvas(W, H);
  const g = canvas.getContext('2d');
  const desk = g.createLinearGradient(0, 0, W, H);
  desk.addColorStop(0, 'hsl(' + (20 + Math.random() * 20) + ' 35% 38%)');
  desk.addColorStop(1, 'hsl(' + (25 + Math.random() * 20) + ' 30% 22%)');
  g.fillStyle = desk;
  g.fillRect(0, 0, W, H);
  g.globalAlpha = 0.35;
  g.fillStyle = g.createPattern(noise(), 'repeat');
  g.fillRect(0, 0, W, H);
  g.globalAlpha = 1;
  g.save();
  g.translate(W / 2, H / 2);
  g.rotate((Math.random() - 0.5) * 0.12);
  g.drawImage(drawPage(job), -1300, -1840, 2600, 3680);
  g.restore();
  const light = g.createRadialGradient(W * Math.random(), H * Math.random(), 200, W / 2, H / 2, 3200);
  light.addColorStop(0, 'rgba(255,255,240,0.10)');
  light.addColorStop(1, 'rgba(0,0,20,0.30)');
  g.fillStyle = light;
  g.fillRect(0, 0, W, H);
  g.fillStyle = g.createPattern(noise('sensor'), 'repeat');
  g.fillRect(0, 0, W, H);
  return canvas;
}
// The page intake's steps: decode, reduce the longer edge to 1700 at most, draw on white, JPEG 0.85.
async function intake(blob) {
  const bitmap = await createImageBitmap(blob);
  const f = Math.min(1, 1700 / Math.max(bitmap.width, bitmap.height));
  const canvas = new OffscreenCanvas(Math.round(bitmap.width * f), Math.round(bitmap.height * f));
  const g = canvas.getContext('2d');
  g.fillStyle = '#fff';
  g.fillRect(0, 0, canvas.width, canvas.height);
  g.drawImage(bitmap, 0, 0, canvas.width, canvas.height);
  bitmap.close();
  return canvas.convertToBlob({ type: 'image/jpeg', quality: 0.85 });
}
function drawLogo() {
  const canvas = new OffscreenCanvas(900, 300);
  const g = canvas.getContext('2d');
  g.fillStyle = '#b8321f';
  g.beginPath(); g.moveTo(40, 260); g.lineTo(150, 40); g.lineTo(260, 260); g.closePath(); g.fill();
  g.fillStyle = '#f2a900';
  g.beginPath(); g.arc(150, 190, 50 + Math.random() * 5, 0, Math.PI * 2); g.fill();
  g.fillStyle = '#1d2b4f';
  g.font = 'bold 96px sans-serif'; g.fillText('KAROO', 300, 160);
  g.font = '48px sans-serif'; g.fillText('THERMAL SURVEYS', 300, 230);
  return canvas;
}
function drawSignature() {
  const canvas = new OffscreenCanvas(600, 200);
  const g = canvas.getContext('2d');
  g.strokeStyle = '#142066';
  g.lineWidth = 4;
  g.lineCap = 'round';
  g.beginPath();
  g.moveTo(30, 140);
  for (let x = 30; x < 560; x += 35) g.bezierCurveTo(x + 10, 20 + Math.random() * 60, x + 20, 180 - Math.random() * 40, x + 35, 100 + Math.random() * 40);
  g.stroke();
  return canvas;
}
async function make(job) {
  if (job.kind === 'logo') return { image: await drawLogo().convertToBlob({ type: 'image/png' }) };
  if (job.kind === 'signature') return { image: await drawSignature().convertToBlob({ type: 'image/png' }) };
  if (job.kind === 'photo') {
    const photo = await drawPhoto(job).convertToBlob({ type: 'image/jpeg', quality: 0.92 });
    return { image: await intake(photo), photo: job.keepPhoto ? photo : null };
  }
  return { image: await drawPage(job).convertToBlob({ type: 'image/jpeg', quality: 0.85 }) };
}
onmessage = async ({ data: jobs }) => {
  for (const job of jobs) {
    const { image, photo } = await make(job);
    if (photo) await fetch('/photo/' + job.index, { method: 'POST', body: photo });
    await fetch('/image/' + job.index, { method: 'POST', body: image });
  }
  postMessage('done');
};
`;

const pageSource = `<!doctype html><title>reference images</title><script>
  window.__run = async (count, workers) => {
    const jobs = await (await fetch('/jobs')).json();
    await Promise.all(Array.from({ length: workers }, (_, w) => new Promise((resolve, reject) => {
      const worker = new Worker('/worker.js');
      worker.onmessage = () => (worker.terminate(), resolve());
      worker.onerror = (e) => reject(new Error(e.message));
      worker.postMessage(jobs.filter((_, i) => i % workers === w));
    })));
    return jobs.length;
  };
</script>`;

const readBody = (request) =>
  new Promise((resolve, reject) => {
    const chunks = [];
    request.on('data', (c) => chunks.push(c));
    request.on('end', () => resolve(Buffer.concat(chunks)));
    request.on('error', reject);
  });

/**
 * Draws the images of the jobs ({ kind: 'page' | 'photo' | 'logo' | 'signature', title, lines, keepPhoto }).
 * Resolves with, in job order, { image: Buffer, photo: Buffer | null }. `onProgress(done, total)` is called as
 * images arrive.
 */
export async function drawImages(jobs, { workers = 4, onProgress = () => {} } = {}) {
  const images = new Array(jobs.length).fill(null);
  const photos = new Array(jobs.length).fill(null);
  let done = 0;
  const server = createServer(async (request, response) => {
    try {
      const [, what, index] = request.url.split('/');
      if (request.method === 'POST') {
        const body = await readBody(request);
        if (what === 'image') {
          images[Number(index)] = body;
          onProgress(++done, jobs.length);
        } else photos[Number(index)] = body;
        response.end('ok');
      } else if (what === 'jobs') {
        response.setHeader('content-type', 'application/json');
        response.end(JSON.stringify(jobs.map((job, i) => ({ ...job, index: i }))));
      } else if (what === 'worker.js') {
        response.setHeader('content-type', 'text/javascript');
        response.end(workerSource);
      } else {
        response.setHeader('content-type', 'text/html');
        response.end(pageSource);
      }
    } catch (error) {
      response.statusCode = 500;
      response.end(String(error));
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: chromiumArgs });
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.evaluate(([count, n]) => window.__run(count, n), [jobs.length, workers]);
    if (errors.length) throw new Error(errors.join('\n'));
  } finally {
    await browser.close();
    await new Promise((resolve) => server.close(resolve));
  }
  const missing = images.filter((b) => !b).length;
  if (missing) throw new Error(`${missing} of ${jobs.length} images were not drawn`);
  return jobs.map((_, i) => ({ image: images[i], photo: photos[i] }));
}
