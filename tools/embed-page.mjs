// Build step of the host: takes the built page, compresses it with Brotli, computes the SHA-256 hash source of its
// one inline script, and writes a C++ source with the compressed page, the hash, the security policy, the
// product's values and the icons, for the host binary to carry.
//
//   node tools/embed-page.mjs --page dist/index.html --origin https://x.example --icons icons --out page_asset.cpp
//
// A page built for another server origin (say by a test) carries another policy; the step then builds the page
// again for this origin (npm run build with PELVERIN_SERVER_ORIGIN) before it embeds it.
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { dirname, join } from 'node:path';
import { brotliCompressSync, constants, inflateSync } from 'node:zlib';
import { readProduct, securityPolicy, withScriptHashes, inlineScriptText, scriptHashSource } from './page-security.mjs';
import { metaPolicyText } from './vite-csp-meta.mjs';

function args() {
  const out = {};
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i += 2) out[argv[i].replace(/^--/, '')] = argv[i + 1];
  for (const k of ['page', 'origin', 'icons', 'out']) if (!out[k]) throw new Error(`missing --${k}`);
  return out;
}

/** Decodes an 8-bit RGBA, non-interlaced PNG (the kind tools/make-icons.sh writes) to raw RGBA pixels. */
export function decodePng(bytes) {
  if (bytes.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG file');
  let pos = 8,
    width = 0,
    height = 0;
  const idat = [];
  while (pos < bytes.length) {
    const len = bytes.readUInt32BE(pos);
    const type = bytes.toString('latin1', pos + 4, pos + 8);
    const data = bytes.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[9] !== 6 || data[12] !== 0)
        throw new Error('the icon must be 8-bit RGBA, not interlaced');
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * 4;
  const px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= 4 ? px[y * stride + x - 4] : 0;
      const b = y > 0 ? px[(y - 1) * stride + x] : 0;
      const c = x >= 4 && y > 0 ? px[(y - 1) * stride + x - 4] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c,
          pa = Math.abs(p - a),
          pb = Math.abs(p - b),
          pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      px[y * stride + x] = v & 0xff;
    }
  }
  return { width, height, px };
}

/** Halves a 32 × 32 RGBA image to 16 × 16 by averaging each 2 × 2 block. */
function halve({ width, height, px }) {
  const w = width >> 1,
    h = height >> 1,
    out = Buffer.alloc(w * h * 4);
  for (let y = 0; y < h; y++)
    for (let x = 0; x < w; x++)
      for (let k = 0; k < 4; k++) {
        const at = (yy, xx) => px[(yy * width + xx) * 4 + k];
        out[(y * w + x) * 4 + k] =
          (at(2 * y, 2 * x) + at(2 * y, 2 * x + 1) + at(2 * y + 1, 2 * x) + at(2 * y + 1, 2 * x + 1) + 2) >> 2;
      }
  return out;
}

const cppString = (s) => JSON.stringify(s); // JSON escapes are valid C++ escapes for these texts (no \u)
function cppBytes(name, buf) {
  const lines = [];
  for (let i = 0; i < buf.length; i += 24) lines.push(Array.from(buf.subarray(i, i + 24), (b) => `${b}`).join(','));
  return `extern const unsigned char ${name}[] = {\n${lines.join(',\n')}\n};\nextern const std::size_t ${name}Size = ${buf.length};\n`;
}

/** The built page with its hash, or nothing when its meta element does not carry the policy for the origin. */
function readPage(pagePath, policy) {
  const html = readFileSync(pagePath);
  const text = html.toString('utf8');
  const hash = scriptHashSource(inlineScriptText(text));
  const meta = text.match(/<meta http-equiv="Content-Security-Policy" content="([^"]*)"/i);
  const expected = metaPolicyText(withScriptHashes(policy, [hash]));
  return meta && meta[1].replace(/&quot;/g, '"') === expected ? { html, hash } : null;
}

function main() {
  const a = args();
  const product = readProduct();
  const policy = securityPolicy(a.origin);

  let page = readPage(a.page, policy);
  if (!page) {
    console.log(`${a.page} was built for another policy; building the page for ${a.origin}`);
    execFileSync('npm', ['run', '--silent', 'build'], {
      cwd: fileURLToPath(new URL('../', import.meta.url)),
      env: { ...process.env, PELVERIN_SERVER_ORIGIN: a.origin },
      stdio: 'inherit',
    });
    page = readPage(a.page, policy);
    if (!page) throw new Error(`${a.page} does not carry the policy for ${a.origin}`);
  }
  const { html, hash } = page;
  // WebKit parses a page of ASCII characters one byte a character, but a single character beyond Latin-1
  // anywhere in it makes the parse of the whole 650 kB page two bytes a character, 300 ms slower at start.
  const wide = html.toString('utf8').match(/[^\t\n\r\x20-\x7e]/);
  if (wide)
    throw new Error(
      `${a.page} holds the character ${JSON.stringify(wide[0])} at ${wide.index}: the page must be ASCII (write it as a character reference or a \\u escape)`,
    );

  const compressed = brotliCompressSync(html, {
    params: {
      [constants.BROTLI_PARAM_QUALITY]: 11,
      [constants.BROTLI_PARAM_MODE]: constants.BROTLI_MODE_TEXT,
      [constants.BROTLI_PARAM_SIZE_HINT]: html.length,
    },
  });
  const icon32 = readFileSync(join(a.icons, '32x32.png'));
  const icon128 = readFileSync(join(a.icons, '128x128.png'));
  const small = decodePng(icon32);
  if (small.width !== 32 || small.height !== 32) throw new Error('icons/32x32.png must be 32 × 32');

  const source = `// Generated by tools/embed-page.mjs from ${a.page}; do not edit.
#include <cstddef>
namespace pelverin::generated {
extern const char kProductName[] = ${cppString(product.productName)};
extern const char kProductLine[] = ${cppString(product.productLine)};
extern const char kVersion[] = ${cppString(product.version)};
extern const char kIdentifier[] = ${cppString(product.identifier)};
extern const char kServerOrigin[] = ${cppString(a.origin)};
extern const char kSecurityPolicy[] = ${cppString(policy)};
extern const char kPageScriptHash[] = ${cppString(hash)};
extern const std::size_t kPageSize = ${html.length};
${cppBytes('kPageBrotli', compressed)}${cppBytes('kIcon16Rgba', halve(small))}${cppBytes('kIcon32Png', icon32)}${cppBytes('kIcon128Png', icon128)}}
`;
  mkdirSync(dirname(a.out), { recursive: true });
  writeFileSync(a.out, source);
  console.log(`embedded ${a.page}: ${html.length} bytes, ${compressed.length} compressed, script ${hash}`);
}

main();
