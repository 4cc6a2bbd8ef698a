// The window on screens of other sizes and scales: on 1920 × 1080 at scale 2 (960 × 540 logical pixels) the
// window fits the screen, and the set-up wizard's second step, scrolled with the mouse wheel, brings its Next
// button into sight, where a click takes it; on a screen with room for the 1024 × 700 minimum (2560 × 1600 at
// scale 2) that minimum holds. Set PELVERIN_FIT_SHOTS to a folder to keep a screenshot of each screen.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import {
  openRoom,
  closeRoom,
  startProgram,
  findWindow,
  pressKeys,
  waitFor,
  haveDisplayTools,
  probeBinary,
} from './session.mjs';

const title = '^Pelverin — Ardensy Edition$';

// Walks the set-up wizard to its second step; then F2 reports where its Next button is drawn and what step the
// wizard shows, F3 what step it shows.
const script = String.raw`
(async () => {
  const wait = async (check) => {
    for (let k = 0; k < 1200 && !check(); k++) await new Promise((r) => setTimeout(r, 50));
    return check();
  };
  const type = async (label, text) => {
    // A field is named by its own aria-label or by the caption it is labelled by.
    const name = (input) =>
      input.getAttribute('aria-label') ??
      (input.getAttribute('aria-labelledby') ?? '').split(' ').map((id) => document.getElementById(id)?.textContent.trim() ?? '').join(' ');
    const input = await wait(() => [...document.querySelectorAll('input')].find((i) => name(i) === label));
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, text);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  };
  const button = (text) => [...document.querySelectorAll('dialog button')].find((b) => b.textContent.trim() === text && !b.disabled);
  const step = () => /step (\d) of 3/.exec(document.querySelector('dialog[data-overlay]')?.textContent ?? '')?.[1];
  await type('Registered company name', 'Fit Test (Pty) Ltd');
  (await wait(() => button('Next'))).click();
  await wait(() => step() === '2');
  await type('Full name', 'Ann Smith');
  const view = await hostApi.invoke('webviewGetPosition', {});
  document.addEventListener('keyup', (event) => {
    if (event.key === 'F2') {
      const r = button('Next').getBoundingClientRect();
      report({ next: { x: r.x, y: r.y, width: r.width, height: r.height, view, scale: devicePixelRatio, innerHeight, step: step() } });
    }
    if (event.key === 'F3') report({ stepNow: step() });
  });
  report({ ready: { step: step() } });
})().catch((e) => report({ ready: { failed: String(e) } }));
`;

/** The window's frame (its content and the window manager's title bar and borders) on the screen, in pixels. */
async function frameOf(x, id) {
  const info = await x.x('xwininfo', '-id', id);
  const n = (re) => Number(info.match(re)[1]);
  const [left, right, top, bottom] = (await x.x('xprop', '-id', id, '_NET_FRAME_EXTENTS'))
    .match(/= (.*)/)?.[1]
    .split(',')
    .map(Number) ?? [0, 0, 0, 0];
  const content = {
    x: n(/Absolute upper-left X: +(-?\d+)/),
    y: n(/Absolute upper-left Y: +(-?\d+)/),
    width: n(/Width: (\d+)/),
    height: n(/Height: (\d+)/),
  };
  return {
    content,
    frame: {
      x: content.x - left,
      y: content.y - top,
      width: content.width + left + right,
      height: content.height + top + bottom,
    },
  };
}

const inside = ({ x, y, width, height }, screen) =>
  x >= 0 && y >= 0 && x + width <= screen.width && y + height <= screen.height;

const cases = [
  { screen: { width: 1920, height: 1080 }, fits: true },
  { screen: { width: 2560, height: 1600 }, fits: false },
];

for (const { screen, fits } of cases) {
  test(
    fits
      ? `on ${screen.width} × ${screen.height} at scale 2 the window fits the screen and set-up step 2's Next is reached by scrolling`
      : `on ${screen.width} × ${screen.height} at scale 2 the window keeps its 1024 × 700 minimum and fits the screen`,
    { skip: !haveDisplayTools || !existsSync(probeBinary) },
    async () => {
      const room = await openRoom('pelverin-fit-', { screen: `${screen.width}x${screen.height}` });
      const { x, home } = room;
      const program = await startProgram(x, { script, dataHome: join(home, 'data'), env: { GDK_SCALE: '2' } });
      try {
        const id = await findWindow(x, title);
        assert.deepEqual(await program.report('ready'), { step: '2' });
        // The window manager has framed the window, and the window has been fitted into the screen.
        const placed = await waitFor(
          async () => {
            const g = await frameOf(x, id);
            return inside(g.frame, screen) && g;
          },
          { what: 'the window to lie inside the screen', detail: async () => JSON.stringify(await frameOf(x, id)) },
        );
        const hints = await x.x('xprop', '-id', id, 'WM_NORMAL_HINTS');
        const [minWidth, minHeight] = hints
          .match(/minimum size: (\d+) by (\d+)/)
          .slice(1)
          .map(Number);
        if (fits) {
          // The minimum and the window itself fit inside the screen, the frame included.
          assert.ok(minWidth <= screen.width && minHeight < screen.height, hints);
          assert.ok(placed.content.height < 1400, JSON.stringify(placed));
        } else {
          // 1024 × 700 logical pixels at scale 2.
          assert.deepEqual([minWidth, minHeight], [2048, 1400], hints);
          assert.ok(placed.content.width >= 2048 && placed.content.height >= 1400, JSON.stringify(placed));
        }
        if (process.env.PELVERIN_FIT_SHOTS) {
          await mkdir(process.env.PELVERIN_FIT_SHOTS, { recursive: true });
          await x.x('import', '-window', 'root', join(process.env.PELVERIN_FIT_SHOTS, `fit-${screen.width}.png`));
        }
        if (!fits) return;

        // The wheel scrolls the wizard until its Next button is drawn inside the screen; a click there takes it.
        const where = async () => {
          await pressKeys(x, id, 'F2');
          const line = await program.waitForOutput(/^probe: message \{"next":/);
          program.lines.splice(program.lines.indexOf(line), 1);
          const r = JSON.parse(line.slice('probe: message '.length)).next;
          const g = await frameOf(x, id);
          return {
            x: Math.round(g.content.x + (r.view.x + r.x + r.width / 2) * r.scale),
            y: Math.round(g.content.y + (r.view.y + r.y + r.height / 2) * r.scale),
            visible: r.y >= 0 && r.y + r.height <= r.innerHeight,
            step: r.step,
          };
        };
        let next = await where();
        for (let k = 0; k < 40 && !(next.visible && next.y < screen.height); k++) {
          await x.x('xdotool', 'mousemove', String(placed.content.x + 100), String(placed.content.y + 200));
          await x.x('xdotool', 'click', '--repeat', '3', '5');
          next = await where();
        }
        assert.ok(next.visible && next.y < screen.height, `Next is not in sight: ${JSON.stringify(next)}`);
        if (process.env.PELVERIN_FIT_SHOTS)
          await x.x('import', '-window', 'root', join(process.env.PELVERIN_FIT_SHOTS, 'fit-step2-scrolled.png'));
        await x.x('xdotool', 'mousemove', String(next.x), String(next.y), 'click', '1');
        await waitFor(
          async () => {
            await pressKeys(x, id, 'F3');
            const line = await program.waitForOutput(/^probe: message \{"stepNow":/);
            program.lines.splice(program.lines.indexOf(line), 1);
            return JSON.parse(line.slice('probe: message '.length)).stepNow === '3';
          },
          { what: 'the wizard to show step 3 after the click on Next', interval: 300 },
        );
      } finally {
        await program.stop();
        await closeRoom(room);
      }
    },
  );
}
