// The image intake on real images in Chromium: sizes, JPEG on white for pages, PNG with transparency for the
// logo and signature, and the three refusals with their exact messages.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openShellHarness } from './shell-harness/harness.mjs';

let harness;
let page;
before(async () => {
  harness = await openShellHarness();
  ({ page } = await harness.launch());
});
after(() => harness?.dispose());

/** Runs the intake in the page on an image drawn there: a transparent ground with an opaque red block. */
function intake(width, height, kind, edge) {
  return page.evaluate(
    async ({ width, height, kind, edge }) => {
      const { images } = window.__shell;
      const canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      const ctx = canvas.getContext('2d');
      ctx.fillStyle = '#c00';
      ctx.fillRect(width / 2, 0, width / 2, height);
      const blob = await new Promise((r) => canvas.toBlob(r, 'image/png'));
      const file = new File([blob], 'picked.png', { type: 'image/png' });
      const url = kind === 'page' ? await images.preparePageImage(file) : await images.prepareBrandImage(file, edge);
      const img = new Image();
      img.src = url;
      await img.decode();
      const probe = document.createElement('canvas');
      probe.width = img.naturalWidth;
      probe.height = img.naturalHeight;
      const p = probe.getContext('2d');
      p.drawImage(img, 0, 0);
      const corner = [...p.getImageData(1, 1, 1, 1).data];
      return { type: url.slice(0, url.indexOf(';')), width: img.naturalWidth, height: img.naturalHeight, corner };
    },
    { width, height, kind, edge },
  );
}

test('sizes: reduced to the longer edge, never enlarged', async () => {
  const cases = [
    [3400, 1000, 'page', undefined, 1700, 500],
    [3400, 1000, 'brand', 900, 900, 265],
    [1000, 3400, 'brand', 600, 176, 600],
    [800, 600, 'page', undefined, 800, 600],
    [800, 600, 'brand', 900, 800, 600],
  ];
  for (const [w, h, kind, edge, ew, eh] of cases) {
    const got = await intake(w, h, kind, edge);
    assert.deepEqual([got.width, got.height], [ew, eh], `${w}x${h} as ${kind}`);
  }
});

test('a transparent PNG becomes a JPEG on white as a page and keeps its transparency as the logo', async () => {
  const asPage = await intake(400, 200, 'page');
  assert.equal(asPage.type, 'data:image/jpeg');
  assert.ok(
    asPage.corner.slice(0, 3).every((c) => c >= 250) && asPage.corner[3] === 255,
    `page corner ${asPage.corner}`,
  );
  const asLogo = await intake(400, 200, 'brand', 900);
  assert.equal(asLogo.type, 'data:image/png');
  assert.equal(asLogo.corner[3], 0);
});

test('refusals carry their exact messages', async () => {
  const got = await page.evaluate(async () => {
    const { images } = window.__shell;
    const messageOf = (p) =>
      p.then(
        () => 'accepted',
        (e) => e.message,
      );
    const pdf = new File(['%PDF-1.4\n%...'], 'certificate.pdf', { type: 'application/pdf' });
    const untyped = new File(['x'], 'noname', { type: '' });
    const fake = new File(['this is text, not pixels'], 'photo.png', { type: 'image/png' });
    return {
      pdfPage: await messageOf(images.preparePageImage(pdf)),
      pdfLogo: await messageOf(images.prepareBrandImage(pdf)),
      untypedPage: await messageOf(images.preparePageImage(untyped)),
      fakePage: await messageOf(images.preparePageImage(fake)),
      fakeLogo: await messageOf(images.prepareBrandImage(fake, 600)),
    };
  });
  const long =
    'Only image files (JPG / PNG) are accepted. For PDF certificates, print or export each page as an image first — see Help → Uploading documents.';
  assert.deepEqual(got, {
    pdfPage: long,
    pdfLogo: 'Only image files (JPG / PNG) are accepted.',
    untypedPage: long,
    fakePage: 'The file does not appear to be a valid image.',
    fakeLogo: 'The file does not appear to be a valid image.',
  });
});

test('a phone photo is taken as its EXIF orientation turns it, and a sized SVG is still taken', async () => {
  const got = await page.evaluate(async () => {
    const { images } = window.__shell;
    const sizeOf = async (url) => {
      const img = new Image();
      img.src = url;
      await img.decode();
      return [img.naturalWidth, img.naturalHeight];
    };
    // A landscape JPEG of 400 × 200 whose EXIF says "turn 90° clockwise to show it", as a phone held upright
    // writes it: an APP1 segment with one entry, orientation 6, put right after the start-of-image marker.
    const canvas = document.createElement('canvas');
    canvas.width = 400;
    canvas.height = 200;
    canvas.getContext('2d').fillRect(0, 0, 200, 200);
    const jpeg = new Uint8Array(await (await new Promise((r) => canvas.toBlob(r, 'image/jpeg'))).arrayBuffer());
    // prettier-ignore
    const app1 = [0xff, 0xe1, 0x00, 0x22, 0x45, 0x78, 0x69, 0x66, 0x00, 0x00, 0x4d, 0x4d, 0x00, 0x2a, 0x00, 0x00,
      0x00, 0x08, 0x00, 0x01, 0x01, 0x12, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00];
    const turned = new Uint8Array([...jpeg.slice(0, 2), ...app1, ...jpeg.slice(2)]);
    const photo = new File([turned], 'photo.jpg', { type: 'image/jpeg' });
    const svg = new File(
      ['<svg xmlns="http://www.w3.org/2000/svg" width="300" height="500"><rect width="300" height="500"/></svg>'],
      'drawing.svg',
      { type: 'image/svg+xml' },
    );
    return {
      photo: await sizeOf(await images.preparePageImage(photo)),
      svg: await sizeOf(await images.preparePageImage(svg)),
    };
  });
  assert.deepEqual(got, { photo: [200, 400], svg: [300, 500] });
});
