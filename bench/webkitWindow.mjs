// Shared steps of the benchmarks in the host's window (the test build, WebKitGTK, under Xvfb): a backup
// restored as a user restores it (the set-up's "Restore a backup", the file chooser, OK to the question, the
// message closed), every window waited for long enough for a loaded machine.
import { startProgram, findWindow, pressKeys as keys } from '../src/tests/e2e/session.mjs';
import { startupFloorPage } from './startupFloor.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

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
 * Restores the backup into a fresh data folder and ends the program once the page has written the record (no
 * write of the record store for two seconds after one that followed the message). Resolves with GTK warnings
 * the program wrote, if any.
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
      let after = 0;
      const alert = window.alert;
      window.alert = (text) => { said = String(text).startsWith('Backup restored'); after = writes.ended; alert(text); };
      report({ 'button-Restore': await buttonAt('Restore a backup') });
      while (!said) await new Promise((r) => setTimeout(r, 100));
      while (!(writes.ended > after && writes.started === writes.ended && now() - writes.lastEndedAt > 2000)) await new Promise((r) => setTimeout(r, 100));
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
const floorStartPage = startupFloorPage(
  "const post = (value) => window.webkit.messageHandlers.floor.postMessage(value); post(JSON.stringify(result)); post('close');",
);

/**
 * The start-up floor in WebKitGTK: bench/host-floor.c (built as host-floor) serving the floor page as the
 * program's origin on the program's storage in that data folder. Resolves with what the page posted.
 */
export async function floorStart(x, dataHome) {
  const { spawn } = await import('node:child_process');
  const { readFileSync, writeFileSync, mkdtempSync, rmSync } = await import('node:fs');
  const { join } = await import('node:path');
  const { tmpdir } = await import('node:os');
  const { fileURLToPath } = await import('node:url');
  const repo = fileURLToPath(new URL('../', import.meta.url));
  const identifier = JSON.parse(readFileSync(join(repo, 'product.json'), 'utf8')).identifier;
  const dir = mkdtempSync(join(tmpdir(), 'pelverin-floor-'));
  const page = join(dir, 'floor.html');
  writeFileSync(page, floorStartPage);
  const dataDir = join(dataHome, identifier);
  const cacheDir = join(dataHome, '..', 'cache', identifier);
  const proc = spawn(join(repo, 'build/host-floor'), ['--app', dataDir, cacheDir, page], {
    env: x.env,
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let out = '';
  let err = '';
  proc.stdout.on('data', (d) => (out += d));
  proc.stderr.on('data', (d) => (err += d));
  const code = await new Promise((resolve) => {
    const timer = setTimeout(() => proc.kill(), windowWait * 5);
    proc.on('exit', (c) => (clearTimeout(timer), resolve(c)));
  });
  rmSync(dir, { recursive: true, force: true });
  const line = out.split('\n').find((l) => l.startsWith('floor: '));
  if (!line) throw new Error(`the start-up floor posted nothing (exit ${code}):\n${out}\n${err}`);
  const posted = JSON.parse(line.slice('floor: '.length));
  if (posted.error) throw new Error(`the start-up floor failed: ${posted.error}`);
  return posted;
}
