// Shared set-up of the browser tests in the product's own engine: the host's test build (build/pelverin-probe)
// on a private X server, driven through WebKitWebDriver by selenium-webdriver. The window shows the page from
// app://localhost with its real scheme, policy and bridge; each test file keeps its own data folder, which
// survives restarts of the program until dispose().
import { spawn } from 'node:child_process';
import { mkdtemp, mkdir, writeFile } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Builder, By, Key, until } from 'selenium-webdriver';
import {
  startDisplay,
  findWindow,
  answerWindow,
  choosePath,
  probeBinary,
  readLines,
  removeFolder,
  waitFor,
  slowStart,
} from '../src/tests/e2e/session.mjs';

export { By, Key, waitFor, slowStart };
export const appUrl = 'app://localhost/index.html';
const title = 'Pelverin — Ardensy Edition';

/** A TCP port nobody listens on at the moment of asking. */
function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

/** Starts WebKitWebDriver on a free port with the given environment; resolves once it answers. */
async function startDriver(env) {
  const port = await freePort();
  const proc = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: ['ignore', 'pipe', 'pipe'] });
  const lines = [];
  let stderr = '';
  readLines(proc.stdout, (line) => lines.push(line));
  proc.stderr.on('data', (d) => (stderr += d));
  const exited = new Promise((resolve) => proc.on('exit', resolve));
  const url = `http://127.0.0.1:${port}`;
  await waitFor(
    async () => {
      if (proc.exitCode !== null) throw new Error(`WebKitWebDriver ended as it started:\n${stderr}`);
      return fetch(`${url}/status`).then(
        (r) => r.ok,
        () => false,
      ); // refused while it is not listening yet
    },
    { what: `WebKitWebDriver to answer on port ${port}`, interval: 50, detail: () => stderr },
  );
  return {
    url,
    lines,
    stderr: () => stderr,
    async stop() {
      if (proc.exitCode === null && proc.signalCode === null) proc.kill();
      await exited;
    },
  };
}

/** An XPath string literal for any text, quotes included. */
function xpathLiteral(text) {
  if (!text.includes('"')) return `"${text}"`;
  if (!text.includes("'")) return `'${text}'`;
  return `concat(${text
    .split('"')
    .map((part) => `"${part}"`)
    .join(`, '"', `)})`;
}

/**
 * The elements the locator finds now. WebKitWebDriver refuses a query whose element went away while it answered
 * (a page drawing or changing under it): that query is asked again.
 */
async function findNow(driver, locator) {
  let found;
  await waitFor(
    async () => {
      try {
        found = await driver.findElements(locator);
        return true;
      } catch (err) {
        if (err.name !== 'StaleElementReferenceError') throw err;
        return false;
      }
    },
    { timeout: 10000, interval: 25, what: `an answer to ${locator} while the page changes under it` },
  );
  return found;
}

/** Whether the element is shown; one that went away since it was found is not. */
const displayed = (element) => element.isDisplayed().catch(() => false);

const matches = (text, wanted) => (wanted instanceof RegExp ? wanted.test(text) : text.includes(wanted));

/**
 * Opens the window's world for one test file: an X server, a data folder and a WebDriver server whose program
 * stores its data there. launch() starts (or restarts) the program and hands back the window's helpers. With
 * `pdf`, the page's print goes to that PDF file without the print dialog (the test build's print to file); with
 * `startScript`, that script runs at the start of every page load, before the page's own; `env` adds to the
 * program's environment.
 */
export async function openWindow({ pdf, startScript, env: extraEnv = {} } = {}) {
  const x = await startDisplay();
  const home = await mkdtemp(join(tmpdir(), 'pelverin-webkit-'));
  const files = join(home, 'files');
  await mkdir(files);
  // The web view's storage lives in $XDG_DATA_HOME/<identifier>: a folder of its own per test file.
  const env = {
    ...x.env,
    HOME: home,
    XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'),
    XDG_CONFIG_HOME: join(home, 'config'),
    ...extraEnv,
  };
  if (pdf) env.PELVERIN_PROBE_PDF = pdf;
  if (startScript) {
    env.PELVERIN_PROBE_START_SCRIPT = join(home, 'start.js');
    await writeFile(env.PELVERIN_PROBE_START_SCRIPT, startScript);
  }
  const server = await startDriver(env);
  let driver = null;

  async function quit() {
    if (!driver) return;
    const d = driver;
    driver = null;
    await d.quit().catch(() => {});
  }

  return {
    x,
    /** A folder for the files a test writes or picks (backups). */
    files,
    /** What the program wrote on standard output so far: the probe's lines and the page's console. */
    output: () => server.lines,
    /** What the program and the driver wrote on standard error so far. */
    stderr: () => server.stderr(),
    /** Resolves with the first output line that matches, waiting for it up to timeout ms. */
    waitForOutput(pattern, timeout = slowStart) {
      return waitFor(() => server.lines.find((l) => pattern.test(l)), {
        timeout,
        what: `an output line matching ${pattern}`,
        detail: () => server.lines.join('\n'),
      });
    },
    /** Script errors the page reported on its console. */
    scriptErrors: () =>
      server
        .stderr()
        .split('\n')
        .filter((l) => /CONSOLE JS ERROR/.test(l)),
    /** Starts the program (ending a running one first, which lets its page unload) and waits for the page. */
    async launch() {
      await quit();
      driver = await new Builder()
        .usingServer(server.url)
        .withCapabilities({
          browserName: 'pelverin',
          'webkitgtk:browserOptions': { binary: probeBinary, args: ['--automation'] },
        })
        .build();
      await driver.wait(until.elementLocated(By.css('#root *')), slowStart);
      return windowHelpers(driver, x);
    },
    /** Ends the program the way a session ends: the page unloads and the window closes. */
    quit,
    async dispose() {
      await quit();
      await server.stop();
      await x.stop();
      await removeFolder(home);
    },
  };
}

function windowHelpers(driver, x) {
  const shotFolder = process.env.PELVERIN_WEBKIT_SHOTS;
  const app = {
    driver,
    /** The visible text of the first element matching the selector (the whole page by default). */
    text: (selector = 'body') => driver.findElement(By.css(selector)).getText(),
    /** Waits until the page's visible text matches (a string it contains, or a regular expression). */
    async waitText(wanted, timeout = slowStart) {
      let last = '';
      try {
        await driver.wait(async () => matches((last = await app.text()), wanted), timeout);
      } catch {
        throw new Error(`the page never showed ${wanted}; it shows:\n${last.slice(0, 2000)}`);
      }
    },
    /**
     * The sheets of the output on screen, once all of them are drawn: the output draws them a few at a time and
     * is marked busy until the last one is in.
     */
    async sheets() {
      const drawn = async () =>
        await app.run(
          () =>
            document.querySelector('section.sheet') !== null &&
            document.querySelector('.output-shell[aria-busy]') === null,
        );
      await waitFor(drawn, { what: 'the output to draw all its sheets', interval: 200 });
      return findNow(driver, By.css('section.sheet'));
    },
    /** Every element the CSS selector finds now. */
    all(css) {
      return findNow(driver, By.css(css));
    },
    /** True when a displayed element's text contains the text. */
    async shows(text) {
      const found = await findNow(driver, By.xpath(`//*[text()[contains(., ${xpathLiteral(text)})]]`));
      for (const e of found) if (await displayed(e)) return true;
      return false;
    },
    /**
     * The displayed element a user would click for the text: a button (or link) whose text is exactly it, then
     * one whose text contains it, then any element whose own text contains it.
     */
    async find(text, { timeout = slowStart } = {}) {
      const t = xpathLiteral(text);
      const clickable = `(self::button or self::a or @role='button' or self::summary)`;
      const queries = [
        `//*[${clickable} and normalize-space(.)=${t}]`,
        `//*[${clickable} and contains(normalize-space(.), ${t})]`,
        `//*[text()[contains(., ${t})]]`,
      ];
      let found = null;
      await driver
        .wait(async () => {
          for (const q of queries)
            for (const e of await findNow(driver, By.xpath(q))) if (await displayed(e)) return (found = e);
          return false;
        }, timeout)
        .catch(() => {});
      if (!found) {
        await app.screenshot(`not-found-${Date.now()}`);
        throw new Error(`nothing shown to click for "${text}"`);
      }
      return found;
    },
    /** Clicks what shows the text, as a user does (scrolled into view; refused when something covers it). */
    async click(text, options) {
      const target = await app.find(text, options);
      // Brought into sight first and left there until it has stopped moving, as a user sees it before
      // clicking: a part of the page out of view may be skipped by layout, and is sized and placed only once
      // it has come near and been drawn.
      await driver.executeAsyncScript(
        `const [el, done] = arguments;
        let last = '';
        const settle = (framesLeft) => {
          el.scrollIntoView({ block: 'nearest' });
          const box = el.getBoundingClientRect();
          const now = [box.x, box.y, box.width, box.height].join();
          if ((now === last && box.width > 0) || framesLeft === 0) return done();
          last = now;
          requestAnimationFrame(() => requestAnimationFrame(() => settle(framesLeft - 1)));
        };
        settle(20);`,
        target,
      );
      await target.click();
    },
    /** The input or text area with the placeholder (or one it begins), else the one its label names. */
    async field(name) {
      const p = xpathLiteral(name);
      const exact = `//*[(self::input or self::textarea) and @placeholder=${p}]`;
      const byPlaceholder = `//*[(self::input or self::textarea) and contains(@placeholder, ${p})]`;
      const byLabel =
        `//label[contains(normalize-space(.), ${p})]//*[self::input or self::textarea or self::select]` +
        ` | //label[contains(normalize-space(.), ${p})]/following-sibling::*[1][self::input or self::textarea or self::select]`;
      let found = null;
      await driver
        .wait(async () => {
          for (const q of [exact, byPlaceholder, byLabel])
            for (const e of await findNow(driver, By.xpath(q))) if (await displayed(e)) return (found = e);
          return false;
        }, slowStart)
        .catch(() => {});
      if (!found) throw new Error(`no field "${name}" shown`);
      return found;
    },
    /** Replaces the field's text by typing, key by key, as a user does. */
    async type(name, text) {
      const field = typeof name === 'string' ? await app.field(name) : name;
      await field.click();
      await field.sendKeys(Key.chord(Key.CONTROL, 'a'), Key.BACK_SPACE);
      if (text) await field.sendKeys(text);
    },
    /**
     * Picks files for the file input that the button with the text opens (the input just before it, or the one
     * the selector names). Under automation the engine hands WebDriver's files to the page in place of its
     * file chooser, so this is the picker's path.
     */
    async upload(text, paths, { input } = {}) {
      const target = input
        ? await driver.findElement(By.css(input))
        : await (await app.find(text)).findElement(By.xpath('preceding-sibling::input[@type="file"][1]'));
      await target.sendKeys(paths.join('\n'));
    },
    /**
     * Enters a date (YYYY-MM-DD) into a date field. A native date input takes it the way its calendar pop-up
     * hands it over, the whole value at once (this engine's empty date input reads no typed digits); any other
     * field has it typed in, key by key, and is then left with Tab.
     */
    async pickDate(field, iso) {
      const element = typeof field === 'string' ? await app.field(field) : field;
      if ((await element.getAttribute('type')) !== 'date') {
        await app.type(element, iso);
        await element.sendKeys(Key.TAB);
        return;
      }
      await driver.executeScript(
        `const [input, value] = arguments;
         Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, value);
         input.dispatchEvent(new Event('input', { bubbles: true }));
         input.dispatchEvent(new Event('change', { bubbles: true }));`,
        element,
        iso,
      );
    },
    /** The field's current value. */
    value: async (name) => (await app.field(name)).getAttribute('value'),
    /** Runs a script in the page (a function or its body) and returns its result; promises are awaited. */
    run(script, ...args) {
      const body = typeof script === 'function' ? `return (${script}).apply(null, arguments)` : script;
      return driver.executeScript(body, ...args);
    },
    /** The window's content as a PNG buffer; kept under $PELVERIN_WEBKIT_SHOTS/<name>.png when that is set. */
    async screenshot(name) {
      const png = Buffer.from(await driver.takeScreenshot(), 'base64');
      if (shotFolder && name) {
        await mkdir(shotFolder, { recursive: true });
        await writeFile(join(shotFolder, `${name}.png`), png);
      }
      return png;
    },
    /** The whole X screen (the window with its native boxes and dialogs), kept like screenshot(). */
    async screenshotScreen(name) {
      if (!shotFolder) return;
      await mkdir(shotFolder, { recursive: true });
      await x.x('import', '-window', 'root', join(shotFolder, `${name}.png`));
    },
    /**
     * Presses the keys in the host's native box (its window is named after the product) and waits until it has
     * closed, so that the next box answered is never this one on its way out.
     */
    async answerBox(...keyNames) {
      await answerWindow(x, '^Pelverin$', ...keyNames);
    },
    /**
     * Chooses OK in the host's native question box by its access key (Alt+O), whichever button Enter would
     * choose (a question that deletes, replaces or reverts data answers Cancel to Enter), and waits until it has
     * closed.
     */
    async answerOk() {
      await answerWindow(x, '^Pelverin$', 'alt+o');
    },
    /** Types a path into the native file dialog of that title, accepts it and waits until the dialog has closed. */
    async chooseFile(dialogTitle, path) {
      await choosePath(x, dialogTitle, path);
    },
    /** The X window id of the program's main window. */
    mainWindow: () => findWindow(x, `^${title}$`),
  };
  return app;
}

/** What the shared roads and checks drive in the window (click, type, upload, waitText, until, run). */
export function windowUi(app) {
  return {
    click: (text) => app.click(text),
    type: (field, text) => app.type(field, text),
    upload: (button, paths) => app.upload(button, paths),
    waitText: (text) => app.waitText(text),
    until: (condition, what) => waitFor(() => app.run(condition), { what }),
    run: (script, arg) => app.run(script, arg),
  };
}
