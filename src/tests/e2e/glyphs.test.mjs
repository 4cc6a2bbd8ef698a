// The interface's symbols draw as glyphs in the window (WebKitGTK): the help menu's and the outcome marks'
// emoji in colour from the emoji font, the menu's arrow from a text font, none of them as the empty box of a
// character that no font holds. The symbols are read from the page's sources, so the test follows them.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { openRoom, closeRoom, startProgram } from './session.mjs';

const repo = fileURLToPath(new URL('../../../', import.meta.url));
let x;
let home;
before(async () => ({ x, home } = await openRoom('pelverin-glyphs-')));
after(() => closeRoom({ x, home }));

/** The symbols that open the help menu's items and the outcome marks, and the arrow of the menu's button. */
async function symbols() {
  const menu = await readFile(join(repo, 'page/help/HelpMenu.tsx'), 'utf8');
  const marks =
    (await readFile(join(repo, 'page/help/UpdateResultDialog.tsx'), 'utf8')) +
    (await readFile(join(repo, 'page/help/ProblemReportDialog.tsx'), 'utf8'));
  const emoji = new Set([
    ...[...menu.matchAll(/<MenuItem\b.*?\}>(\S+) /g)].map((m) => m[1]),
    ...[...marks.matchAll(/'(\p{Extended_Pictographic}\uFE0F?)'|"(\p{Extended_Pictographic}\uFE0F?)"/gu)].map(
      (m) => m[1] ?? m[2],
    ),
  ]);
  const arrow = /Help (\S)/.exec(menu)[1];
  return { emoji: [...emoji], text: [arrow] };
}

test("the help menu's symbols and the outcome marks draw as glyphs, the emoji in colour", async () => {
  const { emoji, text } = await symbols();
  assert.ok(emoji.length >= 5, `symbols found: ${emoji.join(' ')}`);
  const program = await startProgram(x, {
    dataHome: join(home, 'data'),
    script: `(async () => {
      await document.fonts.ready;
      const font = getComputedStyle(document.body).fontFamily;
      const canvas = document.createElement('canvas');
      canvas.width = 64;
      canvas.height = 64;
      const g = canvas.getContext('2d', { willReadFrequently: true });
      // Draws one symbol in the page's font; answers its pixels, how many are inked and how many coloured.
      const draw = (s) => {
        g.clearRect(0, 0, 64, 64);
        g.fillStyle = '#000';
        g.font = "40px 'Segoe UI', system-ui, -apple-system, sans-serif";
        g.textBaseline = 'middle';
        g.fillText(s, 8, 32);
        const d = g.getImageData(0, 0, 64, 64).data;
        let inked = 0, coloured = 0;
        for (let i = 0; i < d.length; i += 4) {
          if (d[i + 3] < 40) continue;
          inked++;
          if (Math.max(d[i], d[i + 1], d[i + 2]) - Math.min(d[i], d[i + 1], d[i + 2]) > 60) coloured++;
        }
        return { pixels: Array.from(d).join(','), inked, coloured };
      };
      const missing = draw('\\u{10FFFD}').pixels;
      const result = {};
      for (const s of ${JSON.stringify([...emoji, ...text])}) {
        const { pixels, inked, coloured } = draw(s);
        result[s] = { inked, coloured, missingBox: pixels === missing };
      }
      report({ glyphs: result });
    })();`,
  });
  try {
    const glyphs = await program.report('glyphs');
    for (const s of emoji) {
      const g = glyphs[s];
      assert.ok(!g.missingBox && g.inked > 100 && g.coloured > 50, `${s} ${JSON.stringify(g)}`);
    }
    for (const s of text) assert.ok(!glyphs[s].missingBox && glyphs[s].inked > 10, `${s} ${JSON.stringify(glyphs[s])}`);
  } finally {
    await program.stop();
  }
});
