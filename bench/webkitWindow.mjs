// Shared steps of the benchmarks in the host's window (the test build, WebKitGTK, under Xvfb): the host's
// targets built, a backup restored as a user restores it (the set-up's "Restore a backup", the file chooser, OK
// to the question, the message closed), every window waited for long enough for a loaded machine.
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { cpus, tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startProgram, findWindow, pressKeys as keys } from '../src/tests/e2e/session.mjs';
import { startupFloorPage } from './startupFloor.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const repo = fileURLToPath(new URL('../', import.meta.url));

/**
 * Configures the host's Release build and builds the targets a benchmark runs (the test build, the floor
 * window, …), so that a benchmark runs on a fresh clone; gives the build folder.
 */
export function buildHost(...targets) {
  const build = join(repo, 'build');
  execFileSync('cmake', ['-S', repo, '-B', build, '-DCMAKE_BUILD_TYPE=Release'], { stdio: 'ignore' });
  const jobs = String(Math.min(4, cpus().length));
  execFileSync('cmake', ['--build', build, '-j', jobs, '--target', ...targets], { stdio: 'inherit' });
  return build;
}

export const windowWait = 120_000;
export const mainWindowName = '^Pelverin — Ardensy Edition$';

/** In the page: where a button of that label is, once there (waits up to two minutes). */
export const buttonAtScript = `
  const buttonAt = async (label) => {
    for (let i = 0; i < 1200; i++) {
      const b = [...document.querySelectorAll('button')].find((e) => e.textContent.trim() === label);
      if (b) { const r = b.getBoundingClientRect(); return { x: Math.round(r.x + r.width / 2), y: Math.round(r.y + r.height / 2) }; }
      await new Promise((r) => setTimeout(r, 100));
    }
    return null;
  };
`;

/**
 * Picks the backup file in a program whose page script reports { 'button-Restore': buttonAt('Restore a backup') }
 * (a fresh data folder starts in the first-run set-up, which offers the restore), answers OK to the question and
 * closes the message that follows. `messageWait` is how long the restore may take.
 */
export async function pickBackup(x, program, path, messageWait = 1_800_000) {
  const main = await findWindow(x, mainWindowName, windowWait);
  const at = await program.report('button-Restore', windowWait);
  if (!at) throw new Error('the page shows no "Restore a backup"');
  await x.x('xdotool', 'mousemove', '--window', main, String(at.x), String(at.y), 'click', '1');
  const chooser = await findWindow(x, '^Select File$', windowWait);
  await sleep(300); // a dialog activated in the instant it is mapped gets GTK critical messages
  await keys(x, chooser, 'ctrl+l');
  await x.x('xdotool', 'type', '--delay', '2', path);
  await sleep(300);
  await x.x('xdotool', 'key', 'Return');
  // The question; OK by its own key, a deliberate choice.
  const question = await findWindow(x, '^Pelverin$', windowWait);
  await sleep(300);
  await keys(x, question, 'alt+o');
  // "Backup restored. …": a box of the same name, once the question's own window is gone.
  let message = question;
  for (const end = Date.now() + messageWait; message === question && Date.now() < end; await sleep(100)) {
    message = await findWindow(x, '^Pelverin$', messageWait);
  }
  await sleep(300);
  await keys(x, message, 'Return');
}

/**
 * Restores the backup into a fresh data folder and ends the program once the page has written the record (the
 * restore tells its message once the record is stored; then no write of the record store for two seconds).
 * Resolves with GTK warnings the program wrote, if any.
 */
export async function restoreInto(x, { dataHome, home, path }) {
  const program = await startProgram(x, {
    dataHome,
    env: { HOME: home },
    script: `${buttonAtScript}(async () => {
      const now = () => performance.now();
      const writes = { started: 0, ended: 0, lastEndedAt: 0 };
      const transaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
        const tx = transaction.call(this, stores, mode, ...rest);
        if (this.name === 'pvn-arde-record' && mode === 'readwrite') {
          writes.started++;
          const end = () => { writes.ended++; writes.lastEndedAt = now(); };
          tx.addEventListener('complete', end);
          tx.addEventListener('abort', end);
        }
        return tx;
      };
      let said = false;
      const alert = window.alert;
      window.alert = (text) => { said = String(text).startsWith('Backup restored'); alert(text); };
      report({ 'button-Restore': await buttonAt('Restore a backup') });
      while (!said) await new Promise((r) => setTimeout(r, 100));
      while (!(writes.ended > 0 && writes.started === writes.ended && now() - writes.lastEndedAt > 2000)) await new Promise((r) => setTimeout(r, 100));
      report({ restored: true });
      window.webkit.messageHandlers.probe.postMessage('close');
    })();`,
  });
  await pickBackup(x, program, path);
  await program.report('restored', 1_800_000);
  await program.exited;
  return program.stop().then(
    () => null,
    (e) => e.message,
  );
}

// The start-up floor's page, reporting through the bare window's message handler.
const floorStartPage = (drawn) =>
  startupFloorPage(
    "const post = (value) => window.webkit.messageHandlers.floor.postMessage(value); post(JSON.stringify(result)); post('close');",
    drawn,
  );

export const floorWindowName = '^Pelverin floor$';

/**
 * How the benchmarks that time keys run both windows, the program's and the floor's. Under Xvfb there is no
 * GPU: WebKit's default (DMA-BUF) renderer then draws every frame through software GL and copies it to the X
 * server, which keeps the server and the window's process so busy that a key waits 100–1,300 ms to be
 * delivered, in a bare field as much as in the program (measured: a field beside 163 tiles, keys 14–116 ms with
 * it, 12–26 ms without). A user's display has a GPU; so the windows use the renderer that draws into shared
 * memory, unless BENCH_DMABUF=1 asks for the default.
 */
export const keyTimingEnv = process.env.BENCH_DMABUF === '1' ? {} : { WEBKIT_DISABLE_DMABUF_RENDERER: '1' };
export const keyTimingNote =
  process.env.BENCH_DMABUF === '1'
    ? "WebKit's default DMA-BUF renderer (software GL under Xvfb)"
    : "WebKit's shared-memory renderer (WEBKIT_DISABLE_DMABUF_RENDERER=1; BENCH_DMABUF=1 for the default)";

/**
 * A floor window: bench/host-floor.c (built as host-floor), a bare WebKitGTK window serving `pageText` as the
 * program's origin (app://localhost/index.html) on the program's storage in that data folder, so that the page
 * reads the program's stores. What the page posts to `window.webkit.messageHandlers.floor` arrives as lines;
 * `report(key)` waits for a posted JSON object that has the key (as the probe's `report` does). The page ends
 * the window by posting 'close'.
 */
export async function startFloor(x, dataHome, pageText, env = {}) {
  const identifier = JSON.parse(readFileSync(join(repo, 'product.json'), 'utf8')).identifier;
  const dir = mkdtempSync(join(tmpdir(), 'pelverin-floor-'));
  const page = join(dir, 'floor.html');
  writeFileSync(page, pageText);
  const dataDir = join(dataHome, identifier);
  const cacheDir = join(dataHome, '..', 'cache', identifier);
  const proc = spawn(join(repo, 'build/host-floor'), ['--app', dataDir, cacheDir, page], {
    env: { ...x.env, ...env },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const lines = [];
  const waiters = [];
  let err = '';
  let buffered = '';
  proc.stdout.on('data', (d) => {
    buffered += d;
    for (let at = buffered.indexOf('\n'); at >= 0; at = buffered.indexOf('\n')) {
      const line = buffered.slice(0, at);
      buffered = buffered.slice(at + 1);
      if (!line.startsWith('floor: ')) continue;
      lines.push(line.slice('floor: '.length));
      for (const w of [...waiters]) w();
    }
  });
  proc.stderr.on('data', (d) => (err += d));
  const exited = new Promise((resolve) => proc.on('exit', (code) => resolve(code)));
  void exited.then(() => {
    rmSync(dir, { recursive: true, force: true });
    for (const w of [...waiters]) w();
  });
  const find = (key) => {
    for (const line of lines) {
      if (!line.startsWith(`{"${key}":`)) continue;
      return { found: true, value: JSON.parse(line)[key] };
    }
    return { found: false };
  };
  return {
    lines,
    exited,
    /** The value posted under the key, waiting for it (up to `timeout` ms). */
    report(key, timeout = windowWait) {
      return new Promise((resolve, reject) => {
        const check = () => {
          const { found, value } = find(key);
          if (found) return done(() => resolve(value));
          if (proc.exitCode !== null || proc.signalCode !== null)
            done(() => reject(new Error(`the floor window ended without "${key}":\n${lines.join('\n')}\n${err}`)));
        };
        const timer = setTimeout(
          () => done(() => reject(new Error(`the floor posted no "${key}" within ${timeout} ms:\n${err}`))),
          timeout,
        );
        const done = (then) => {
          clearTimeout(timer);
          waiters.splice(waiters.indexOf(check), 1);
          then();
        };
        waiters.push(check);
        check();
      });
    },
    async stop() {
      if (proc.exitCode === null && proc.signalCode === null) proc.kill();
      await exited;
    },
  };
}

/**
 * The start-up floor in WebKitGTK: the floor page of bench/startupFloor.mjs in a floor window on the
 * program's storage in that data folder, with `env` added to its environment; with `drawn`, the page that shows
 * the program's own dashboard HTML after the reads. Resolves with what the page posted.
 */
export async function floorStart(x, dataHome, env = {}, drawn = null) {
  const floor = await startFloor(x, dataHome, floorStartPage(drawn), env);
  const timer = setTimeout(() => floor.stop(), windowWait * 5);
  const code = await floor.exited;
  clearTimeout(timer);
  if (floor.lines.length === 0) throw new Error(`the start-up floor posted nothing (exit ${code})`);
  const posted = JSON.parse(floor.lines[0]);
  if (posted.error) throw new Error(`the start-up floor failed: ${posted.error}`);
  return posted;
}

const wall = () => performance.timeOrigin + performance.now();

/**
 * Keys sent to the focused window of the display by one xdotool that reads its commands from standard input:
 * a key reaches the window a millisecond or two after `key` is called. (A fresh xdotool per key spends tens to
 * hundreds of milliseconds starting up and asking the server before it sends anything on a loaded machine;
 * counted as part of each key, that made even a bare field look slow.) `key` gives the wall-clock time it sent
 * the key, to set against the wall-clock time the page reports for the frame painted after it.
 */
export function keySender(x) {
  const proc = spawn('xdotool', ['-'], { env: x.env, stdio: ['pipe', 'ignore', 'ignore'] });
  const exited = new Promise((resolve) => proc.on('exit', resolve));
  return {
    /** Sends an xdotool command (a click, say); gives the time it was sent. */
    command(text) {
      const at = wall();
      proc.stdin.write(`${text}\n`);
      return at;
    },
    key(name) {
      return this.command(`key --delay 0 ${name}`);
    },
    /** Sends the keys at a steady pace (`everyMs` apart); gives the time each was sent. */
    async keys(names, everyMs) {
      const sent = [];
      const start = wall();
      for (let i = 0; i < names.length; i++) {
        const due = start + i * everyMs;
        while (wall() < due) await sleep(Math.max(1, due - wall()));
        sent.push(this.key(names[i]));
      }
      return sent;
    },
    async close() {
      proc.stdin.end();
      await exited;
    },
  };
}

/**
 * In a page (the program's or a floor's): `paintedAfterKeys()` collects, for every key pressed from then on,
 * the wall-clock time of the frame painted after it ("painted": a requestAnimationFrame, then a message
 * posted from it, which runs once that frame is drawn); `afterPaint()` resolves with the time of the next one.
 */
export const paintedKeysScript = `
  const wall = () => performance.timeOrigin + performance.now();
  const afterPaint = () => new Promise((resolve) => requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve(wall());
    channel.port2.postMessage(0);
  }));
  let keyFrames = [];
  window.addEventListener('keydown', () => {
    const frames = keyFrames;
    void afterPaint().then((at) => frames.push(at));
  }, true);
  /** From now on, the painted frames of the keys; resolves with their times once \`count\` have been painted. */
  const paintedAfterKeys = (count, ms = 300000) => {
    const frames = (keyFrames = []);
    return new Promise((resolve, reject) => {
      const end = Date.now() + ms;
      const check = () => {
        if (frames.length >= count) resolve(frames.slice(0, count));
        else if (Date.now() > end) reject(new Error('keys not painted: ' + frames.length + ' of ' + count));
        else setTimeout(check, 50);
      };
      check();
    });
  };
`;
