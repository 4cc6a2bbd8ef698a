// Shared set-up of the window tests: a private X server (Xvfb) with a window manager, and the test build of the
// program (build/pelverin-probe) whose probe reports on standard output and runs a script in the page.
import { spawn, execFile } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const repo = fileURLToPath(new URL('../../../', import.meta.url));
export const probeBinary = process.env.PELVERIN_PROBE_BINARY || join(repo, 'build/pelverin-probe');
const execFileP = promisify(execFile);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/**
 * How long a first wait for a window or a page may take: a program starting on a loaded machine can need tens
 * of seconds before its window shows. Later waits use it too; it only costs time when something is wrong.
 */
export const slowStart = 60000;

/**
 * Asks the condition every `interval` ms until it gives a truthy value and resolves with that value. Fails after
 * `timeout` ms with a message naming `what` was awaited (and `detail()`, when given, to show what there was).
 */
export async function waitFor(condition, { timeout = slowStart, what = 'a condition', interval = 100, detail } = {}) {
  // The monotonic clock: the wall clock may be stepped while a test waits (a machine setting its time).
  const until = performance.now() + timeout;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (performance.now() > until) {
      const more = detail ? `\n${await detail()}` : '';
      throw new Error(`waited ${timeout} ms in vain for ${what}${more}`);
    }
    await sleep(interval);
  }
}

/** The promise's value, or, when it has not settled within `ms`, what `late()` gives (or throws). */
async function within(promise, ms, late) {
  const timedOut = Symbol('timed out');
  let timer;
  const timeout = new Promise((resolve) => (timer = setTimeout(resolve, ms, timedOut)));
  const first = await Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
  return first === timedOut ? late() : first;
}

/**
 * Sends the process SIGTERM and waits until it has ended, killing it when it has not ended within `grace` ms. A
 * test file's process only ends once every process it started is gone, so nothing started may outlive its test.
 */
async function endProcess(proc, grace = 10000) {
  if (proc.exitCode !== null || proc.signalCode !== null) return;
  const ended = new Promise((resolve) => proc.once('exit', resolve));
  proc.kill();
  await within(ended, grace, () => {
    proc.kill('SIGKILL');
    return ended;
  });
}

/** Starts Xvfb on a free display (1920 × 1080 unless `screen` says another size, "WIDTHxHEIGHT") and openbox on it. */
export async function startDisplay({ screen = '1920x1080' } = {}) {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${screen}x24`, '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
  });
  const named = new Promise((resolve, reject) => {
    let text = '';
    xvfb.stdio[3].on('data', (d) => {
      text += d;
      if (text.includes('\n')) resolve(':' + text.trim());
    });
    xvfb.on('exit', (code) => reject(new Error(`Xvfb ended (${code})`)));
  });
  const display = await within(named, slowStart, () => {
    throw new Error(`Xvfb named no display within ${slowStart} ms`);
  }).catch(async (err) => {
    await endProcess(xvfb);
    throw err;
  });
  const env = { ...process.env, DISPLAY: display, NO_AT_BRIDGE: '1', GDK_BACKEND: 'x11' };
  delete env.WAYLAND_DISPLAY;
  // A window manager that ends before it has taken the display (it can lose a race with the new server on a
  // busy machine) is started again.
  let stopped = false;
  let wm = null;
  const startWindowManager = () => {
    if (stopped) return;
    wm = spawn('openbox', ['--sm-disable'], { env, stdio: 'ignore' });
    wm.on('exit', () => {
      if (!stopped) setTimeout(startWindowManager, 200);
    });
  };
  startWindowManager();
  const x = {
    display,
    env,
    /**
     * Runs an X tool (xdotool, xwininfo, xprop, import) on this display. A tool that does not end in time (one
     * waiting on a server or a window that never answers) is killed, and the call fails naming it.
     */
    async x(tool, ...args) {
      const { stdout } = await execFileP(tool, args, { env, timeout: slowStart, killSignal: 'SIGKILL' });
      return stdout;
    },
    /** Ends the window manager and the server, and waits until both are gone. */
    async stop() {
      stopped = true;
      await Promise.all([endProcess(wm), endProcess(xvfb)]);
    },
  };
  // Windows mapped before the window manager runs would go unmanaged (no frame, no focus): wait until it has
  // announced itself on the root window.
  try {
    await waitFor(
      () =>
        x.x('xprop', '-root', '_NET_SUPPORTING_WM_CHECK').then(
          (out) => /window id/.test(out),
          () => false,
        ),
      { what: `the window manager on ${display}` },
    );
  } catch (err) {
    await x.stop();
    throw err;
  }
  return x;
}

/**
 * A display (of the screen size given, see startDisplay) and a fresh temporary folder for one test file's
 * programs; `closeRoom` ends and removes both.
 */
export async function openRoom(prefix, display = {}) {
  const x = await startDisplay(display);
  const home = await mkdtemp(join(tmpdir(), prefix));
  return { x, home };
}

export async function closeRoom({ x, home } = {}) {
  await x?.stop();
  if (home) await removeFolder(home);
}

/** Removes a folder and everything in it, retrying while a program that just ended still holds files there. */
export const removeFolder = (dir) => rm(dir, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });

/** Calls onLine with each whole line the stream writes. */
export function readLines(stream, onLine) {
  let buffered = '';
  stream.on('data', (d) => {
    buffered += d;
    let at;
    while ((at = buffered.indexOf('\n')) >= 0) {
      const line = buffered.slice(0, at);
      buffered = buffered.slice(at + 1);
      onLine(line);
    }
  });
}

/**
 * For a probe script: `coverLayer(background)` waits for the first start's set-up wizard, a modal dialog that
 * lies over the page and makes the rest of it inert, then opens a modal dialog of its own over the whole window
 * after it, so that what a test shows or places in that layer lies on top and takes input. Resolves with it.
 */
export const coverLayerScript = `
  const coverLayer = async (background) => {
    for (let i = 0; i < 600 && !document.querySelector('dialog[data-overlay]'); i++) await new Promise((r) => setTimeout(r, 100));
    const layer = document.createElement('dialog');
    layer.style.cssText = 'position:fixed;inset:0;width:auto;height:auto;max-width:none;max-height:none;margin:0;padding:0;border:0;background:' + background;
    document.body.append(layer);
    layer.showModal();
    return layer;
  };
`;

/**
 * Starts the program with a probe script, a data home and an optional PDF target. Returns the process, its
 * output lines, waitForOutput(pattern) for a line and report(key) for what the page reported.
 */
export async function startProgram(x, { script = '', dataHome, pdf, env: extraEnv = {}, binary = probeBinary } = {}) {
  const dir = await mkdtemp(join(tmpdir(), 'pelverin-probe-'));
  const scriptPath = join(dir, 'probe.js');
  const prelude = `const report = (value) => window.webkit.messageHandlers.probe.postMessage(JSON.stringify(value));\n`;
  await writeFile(scriptPath, prelude + script);
  const env = {
    ...x.env,
    XDG_DATA_HOME: dataHome,
    XDG_CACHE_HOME: join(dataHome, '..', 'cache'),
    PELVERIN_PROBE_SCRIPT: scriptPath,
    ...extraEnv,
  };
  if (pdf) env.PELVERIN_PROBE_PDF = pdf;
  // In a process group of its own: its engine's processes share its output, and are ended with it if they stay.
  const proc = spawn(binary, [], { env, stdio: ['ignore', 'pipe', 'pipe'], detached: true });
  // Once the program and every process holding its output have ended.
  const closed = new Promise((resolve) => proc.once('close', resolve));
  const lines = [];
  const waiters = [];
  let stderr = '';
  readLines(proc.stdout, (line) => {
    lines.push(line);
    for (const w of [...waiters]) if (w.pattern.test(line)) w.resolve(line);
  });
  proc.stderr.on('data', (d) => (stderr += d));
  const exited = new Promise((resolve) => proc.on('exit', (code, signal) => resolve({ code, signal })));
  const program = {
    proc,
    lines,
    exited,
    stderr: () => stderr,
    /** Resolves with the first output line that matches, waiting for it up to timeout ms. */
    waitForOutput(pattern, timeout = slowStart) {
      const seen = lines.find((l) => pattern.test(l));
      if (seen) return Promise.resolve(seen);
      return new Promise((resolve, reject) => {
        const w = {
          pattern,
          resolve: (l) => {
            clearTimeout(timer);
            waiters.splice(waiters.indexOf(w), 1);
            resolve(l);
          },
        };
        const timer = setTimeout(() => {
          waiters.splice(waiters.indexOf(w), 1);
          reject(
            new Error(`no line matching ${pattern} within ${timeout} ms; output:\n${lines.join('\n')}\n${stderr}`),
          );
        }, timeout);
        waiters.push(w);
      });
    },
    /** The value of the first report whose JSON has the key, waiting for it. */
    async report(key, timeout) {
      const line = await program.waitForOutput(new RegExp(`^probe: message \\{"${key}":`), timeout);
      return JSON.parse(line.slice('probe: message '.length))[key];
    },
    /** Resolves with how the program ended, waiting for it up to timeout ms. */
    waitForExit(timeout = slowStart) {
      return within(exited, timeout, () => {
        throw new Error(`the program did not end within ${timeout} ms; output:\n${lines.join('\n')}`);
      });
    },
    /**
     * Ends the program; fails when its standard error holds a GTK warning or critical message. Its engine's
     * processes are given time to finish writing the stored data, and killed when they have not ended by then.
     */
    async stop() {
      await endProcess(proc);
      await within(closed, 15000, () => {
        try {
          process.kill(-proc.pid, 'SIGKILL');
        } catch {
          // the group has ended meanwhile
        }
        return closed;
      });
      await removeFolder(dir);
      const gtkWarnings = stderr.split('\n').filter((l) => /Gtk-(CRITICAL|WARNING)/.test(l));
      if (gtkWarnings.length) throw new Error(`the program wrote GTK warnings:\n${gtkWarnings.join('\n')}`);
    },
  };
  return program;
}

/** The X window ids of the visible windows whose name matches the regular expression, now. */
export async function visibleWindows(x, nameRegex) {
  // xdotool exits non-zero while nothing matches
  const out = await x.x('xdotool', 'search', '--onlyvisible', '--name', nameRegex).catch(() => '');
  return out.trim().split('\n').filter(Boolean);
}

/**
 * The X window id of the first visible window whose name matches the regular expression, waiting for it. GTK
 * may show a dialog's window and replace it by a new one a moment later (a new X window under the same name):
 * a window counts once it is still shown at a second look, so that keys never go to one on its way out.
 */
export async function findWindow(x, nameRegex, timeout = slowStart) {
  let seen = new Set();
  return waitFor(
    async () => {
      const shown = await visibleWindows(x, nameRegex);
      const settled = shown.find((id) => seen.has(id));
      seen = new Set(shown);
      return settled;
    },
    { timeout, interval: 150, what: `a window named ${nameRegex}` },
  );
}

/** The X window id of a shown pop-up menu (the menu bar's, a popped-up or a context menu), waiting for one. */
export async function findMenu(x, timeout = slowStart) {
  const menu = async () => {
    for (const id of await visibleWindows(x, '.')) {
      const type = await x.x('xprop', '-id', id, '_NET_WM_WINDOW_TYPE').catch(() => '');
      if (/_NET_WM_WINDOW_TYPE_(POPUP|DROPDOWN)_MENU/.test(type)) return id;
    }
    return null;
  };
  return waitFor(menu, { timeout, what: 'a menu to open' });
}

/** Waits until the window is no longer shown (closed or hidden). */
export async function waitForClosed(x, windowId, timeout = slowStart) {
  await waitFor(
    async () => {
      const info = await x.x('xwininfo', '-id', windowId).catch(() => 'gone');
      return info === 'gone' || !/Map State: IsViewable/.test(info);
    },
    { timeout, what: `window ${windowId} to close` },
  );
}

/** Focuses the window and types the keys into it. */
export async function pressKeys(x, windowId, ...keyNames) {
  await x.x('xdotool', 'windowactivate', '--sync', windowId);
  await x.x('xdotool', 'key', '--clearmodifiers', ...keyNames);
}

/**
 * Answers the box or dialog named by the regular expression with the keys and waits until it has closed, so that
 * the next box found is never this one on its way out. Resolves with the window id it answered.
 */
export async function answerWindow(x, nameRegex, ...keyNames) {
  for (;;) {
    const id = await findWindow(x, nameRegex);
    try {
      await pressKeys(x, id, ...keyNames);
    } catch (err) {
      // Replaced between the look and the keys: answer the window that took its place.
      if (!/BadWindow/.test(String(err.message))) throw err;
      continue;
    }
    await waitForClosed(x, id);
    return id;
  }
}

/**
 * Replaces the name in the open file dialog by typing the path. The dialog completes a typed name on its own
 * time and nothing on the display shows when it has done so: a short pause lets it settle before the next key.
 */
export async function typePath(x, dialogId, path) {
  await pressKeys(x, dialogId, 'ctrl+a');
  await x.x('xdotool', 'type', '--delay', '5', path);
  await sleep(300);
}

/**
 * Presses Escape in the dialog until it has closed: while the dialog's name entry shows its completion list, the
 * first Escape closes only that list, and the list may show a moment after the key that opened it.
 */
export async function dismissDialog(x, dialogId) {
  const open = async () => (await visibleWindows(x, '.')).includes(dialogId);
  await waitFor(
    async () => {
      if (await open()) await pressKeys(x, dialogId, 'Escape').catch(() => {});
      return !(await open());
    },
    { what: `dialog ${dialogId} to close on Escape`, interval: 500 },
  );
}

/** Types the path into the file dialog of that title, accepts it and waits until the dialog has closed. */
export async function choosePath(x, dialogTitle, path) {
  const id = await findWindow(x, `^${dialogTitle}$`);
  await typePath(x, id, path);
  await x.x('xdotool', 'key', 'Return');
  await waitForClosed(x, id);
}

export const haveDisplayTools = ['Xvfb', 'openbox', 'xdotool', 'xwininfo', 'xprop'].every((t) =>
  ['/usr/bin/', '/usr/local/bin/'].some((d) => existsSync(d + t)),
);
