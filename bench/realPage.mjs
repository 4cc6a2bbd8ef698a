// Shared set-up of the benchmarks that run the real built page (dist/): served on 127.0.0.1 with an empty page
// of the same origin beside it, opened in a freshly launched Debian Chromium on a profile that keeps its
// storage between launches; a record is brought in as a user brings it, through the dashboard's Restore of a
// backup file (the reference record, bench/reference/).
import { mkdtemp, rm } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from '../e2e/harness.mjs';
import { serveFolder } from '../scripts/serve-dist.mjs';

const dist = fileURLToPath(new URL('../dist/', import.meta.url));

export const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
export const pct = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor((xs.length * p) / 100))];

/** The served page; `routes` adds fixed pages of the same origin (floors). */
export async function openRealPage(routes = {}) {
  if (!existsSync(join(dist, 'index.html'))) throw new Error('Build the page first: npm run build');
  const server = await serveFolder(dist, {
    routes: { '/blank.html': '<!doctype html><title>blank</title>', ...routes },
  });
  const profileDir = await mkdtemp(join(tmpdir(), 'pelverin-bench-'));
  let context = null;
  return {
    url: server.url,
    profileDir,
    /**
     * A freshly launched browser on the same profile, opening the path. The restore's question is answered
     * OK, every other box dismissed; `messages` collects their texts.
     */
    async launch(path = 'index.html', { init } = {}) {
      if (context) await context.close();
      context = await launchChromium(profileDir, { viewport: { width: 1440, height: 900 } });
      const page = context.pages()[0] ?? (await context.newPage());
      await page.addInitScript(watchRecordWrites);
      if (init) await page.addInitScript(init);
      const errors = [];
      const messages = [];
      page.on('pageerror', (e) => errors.push(String(e)));
      page.on('dialog', (d) => {
        messages.push(d.message());
        void (d.type() === 'confirm' && d.message().startsWith('Restoring replaces') ? d.accept() : d.dismiss());
      });
      await page.goto(new URL(path, server.url).href);
      return { page, context, errors, messages };
    },
    /** The renderer processes' resident memory (the largest), in MB. */
    async rendererMemoryMb() {
      const { execFileSync } = await import('node:child_process');
      const out = execFileSync('ps', ['-eo', 'pid,rss,args'], { encoding: 'utf8' });
      const sizes = out
        .split('\n')
        .filter((l) => l.includes('--type=renderer') && l.includes(profileDir))
        .map((l) => Number(l.trim().split(/\s+/)[1]) / 1024);
      // Renderers name their profile only through the parent; fall back to every renderer of this run.
      if (sizes.length) return Math.max(...sizes);
      const all = out
        .split('\n')
        .filter((l) => l.includes('--type=renderer'))
        .map((l) => Number(l.trim().split(/\s+/)[1]) / 1024);
      return Math.max(...all);
    },
    async dispose() {
      if (context) await context.close();
      await server.close();
      await rm(profileDir, { recursive: true, force: true });
    },
  };
}

// Counts the record store's write transactions of the page, so that a caller can wait until its writes are done.
function watchRecordWrites() {
  const writes = (window.__recordWrites = { started: 0, ended: 0, lastEndedAt: 0, atMessage: -1, messageAt: 0 });
  const alert = window.alert;
  window.alert = function (text, ...rest) {
    if (String(text).startsWith('Backup restored')) {
      writes.atMessage = writes.ended;
      writes.messageAt = performance.now();
    }
    return alert.call(this, text, ...rest);
  };
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
    const tx = transaction.call(this, stores, mode, ...rest);
    if (this.name === 'pvn-arde-record' && mode === 'readwrite') {
      writes.started++;
      const end = () => {
        writes.ended++;
        writes.lastEndedAt = performance.now();
      };
      tx.addEventListener('complete', end);
      tx.addEventListener('abort', end);
    }
    return tx;
  };
}

/**
 * Restores the backup file at `path` through the dashboard's Restore, as a user picks it, and waits until the
 * page says it is restored and has written the record (the restore tells its message once the record is stored;
 * a write may still follow it: none under way, and none for two seconds after the message and the last write).
 * Resolves with the milliseconds from the pick to the message.
 */
export async function restoreBackup({ page, messages }, path, timeout = 900_000) {
  await page.waitForSelector('[data-restore-input]', { state: 'attached', timeout: 120_000 });
  const seen = messages.length;
  const picked = Date.now();
  await page.setInputFiles('[data-restore-input]', path);
  const until = picked + timeout;
  let said = null;
  while (!said) {
    said = messages
      .slice(seen)
      .find((m) => m.startsWith('Backup restored') || m.startsWith('Could not') || m.startsWith('This is not'));
    if (Date.now() > until) throw new Error(`no message of the restore within ${timeout} ms`);
    if (!said) await new Promise((r) => setTimeout(r, 100));
  }
  const restoredMs = Date.now() - picked;
  if (!said.startsWith('Backup restored')) throw new Error(`the restore said: ${said}`);
  await page.waitForFunction(
    () => {
      const w = window.__recordWrites;
      return (
        w.atMessage >= 0 &&
        w.ended > 0 &&
        w.started === w.ended &&
        performance.now() - Math.max(w.lastEndedAt, w.messageAt) > 2000
      );
    },
    null,
    { timeout, polling: 200 },
  );
  return restoredMs;
}
