// The perception road in the program's window at one window size: the main road walked once, and at each of its
// stops a screenshot compared with its reference image and the screen's fonts and cut texts checked. The page's
// clock starts on a fixed day in a fixed zone, so that the screens show the same dates on every run.
import { openWindow, waitFor, windowUi } from './harness.mjs';
import { makeScan } from './steps.mjs';
import { compareScreenshot } from './screenshots.mjs';
import { walkRoad } from '../e2e/perception-road.mjs';
import {
  fixedClock,
  perceptionFaults,
  settled,
  stillScreen,
  themeFontStacks,
  today,
  zone,
} from '../e2e/perception.mjs';

/**
 * Walks the road in a window of the size given ({ width, height }) and resolves with what was found at its
 * stops: screenshot mismatches, texts in no theme font and cut texts, each a list of lines naming the stop.
 */
export async function walkInWindow({ width, height }) {
  const size = `${width}x${height}`;
  const found = { screenshots: [], fonts: [], cuts: [] };
  const window = await openWindow({
    startScript: `(${fixedClock})(${today});`,
    env: { TZ: zone },
  });
  try {
    const app = await window.launch();
    await window.x.x('xdotool', 'windowsize', '--sync', await app.mainWindow(), String(width), String(height));
    await waitFor(() => app.run((w, h) => innerWidth === w && innerHeight === h, width, height), {
      what: `the page to be ${size}`,
    });
    const stacks = themeFontStacks();
    const pages = [
      await makeScan(window.files, 'portrait.jpg', { width: 1240, height: 1754, frame: true }),
      await makeScan(window.files, 'landscape.jpg', { width: 1754, height: 1240, colour: 'wheat', frame: true }),
    ];
    const ui = windowUi(app);
    const look = async (stop, typed) => {
      await app.run(stillScreen);
      await app.run(settled);
      const mismatch = await compareScreenshot(size, stop, await app.screenshot());
      if (mismatch) found.screenshots.push(`[${size}] ${mismatch}`);
      const { fonts, cuts } = await app.run(perceptionFaults, { stacks, typed });
      found.fonts.push(...fonts.map((f) => `[${size}] ${stop}: ${f}`));
      found.cuts.push(...cuts.map((f) => `[${size}] ${stop}: ${f}`));
    };
    await walkRoad(ui, look, { pages });
    const errors = window.scriptErrors();
    if (errors.length) throw new Error(`the page reported script errors:\n${errors.join('\n')}`);
  } finally {
    await window.dispose();
  }
  return found;
}
