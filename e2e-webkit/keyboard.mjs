// Using the window by keyboard alone, and checking a screen with axe-core: the helpers of the tests that walk
// the program without the mouse. Keys go to whatever has the focus, as a user's keyboard sends them.
import { Key } from './harness.mjs';
import { axeSource, checkInPage, countsLine, setColourPairs } from '../e2e/axe.mjs';

/** Presses the keys (or types the text) into whatever has the focus. */
export async function press(app, ...keys) {
  await app.driver
    .actions({ async: true })
    .sendKeys(...keys)
    .perform();
}

/** Shift+Tab: one control back. */
export async function pressBack(app) {
  await app.driver.actions({ async: true }).keyDown(Key.SHIFT).sendKeys(Key.TAB).keyUp(Key.SHIFT).perform();
}

/**
 * The name a user hears for the focused control: the text of the elements that label it (aria-labelledby),
 * else its aria-label, else its placeholder, else its text; the empty text when nothing has the focus.
 */
export function focusedName(app) {
  return app.run(() => {
    const at = document.activeElement;
    if (!at || at === document.body) return '';
    const labelledBy = (at.getAttribute('aria-labelledby') ?? '')
      .split(/\s+/)
      .map((id) => document.getElementById(id)?.textContent ?? '')
      .join(' ')
      .trim();
    return (labelledBy || at.getAttribute('aria-label') || at.getAttribute('placeholder') || at.textContent || '')
      .replace(/\s+/g, ' ')
      .trim();
  });
}

const named = (name, wanted) => (wanted instanceof RegExp ? wanted.test(name) : name === wanted);

/**
 * Presses Tab (Shift+Tab with `back`) until the focused control has the name (a text it equals, or a regular
 * expression). Fails with the names passed on the way when it never comes.
 */
export async function tabTo(app, wanted, { back = false, limit = 150 } = {}) {
  const seen = [];
  for (let k = 0; k <= limit; k++) {
    const name = await focusedName(app);
    if (named(name, wanted)) return;
    seen.push(name);
    if (back) await pressBack(app);
    else await press(app, Key.TAB);
  }
  throw new Error(`Tab never reached "${wanted}"; it passed:\n${seen.slice(-60).join('\n')}`);
}

/** Waits until the focused control has the name. */
export async function waitFocus(app, wanted, timeout = 10000) {
  let name = '';
  try {
    await app.driver.wait(async () => named((name = await focusedName(app)), wanted), timeout);
  } catch {
    throw new Error(`the focus never came to "${wanted}"; it is on "${name}"`);
  }
}

/** Every axe count printed so far, by screen: the figures of the run. */
export const axeCounts = [];

/**
 * Runs axe-core on the page as it is now (see e2e/axe.mjs), prints the count of findings of every impact for
 * the screen and resolves with the critical and serious findings that are faults.
 */
export async function axeFaults(app, screen) {
  if ((await app.run(() => typeof window.axe)) !== 'object') await app.driver.executeScript(await axeSource());
  const result = await app.run(checkInPage, setColourPairs);
  axeCounts.push({ screen, ...result.counts });
  console.log(countsLine('WebKitGTK', screen, result));
  return result.faults;
}
