// The shell browser tests' and benchmarks' set-up: builds the test-only shell page into a temporary folder, serves
// it on 127.0.0.1 and opens it in Debian's Chromium (flags of the shared harness) on a profile that survives
// relaunches, so that a relaunch reloads the page on the same storage.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { buildTestPage, launchChromium } from '../harness.mjs';
import { serveFolder } from '../../scripts/serve-dist.mjs';

/** Builds the harness page once per process (a few seconds); resolves with its folder. */
export const buildShellHarness = () => buildTestPage('shell-harness');

/**
 * A served harness page; launch() (re)starts the browser on the same profile and waits for the home view.
 * The path blank.html gives an empty page of the same origin: the same storage, without the root.
 */
export async function openShellHarness() {
  const server = await serveFolder(await buildShellHarness(), {
    routes: { '/blank.html': '<!doctype html><title>blank</title>' },
  });
  const url = `${server.url}index.html`;
  const profileDir = await mkdtemp(join(tmpdir(), 'pelverin-shell-'));
  let context = null;
  return {
    url,
    async launch({ waitForHome = true, path = 'index.html' } = {}) {
      if (context) await context.close();
      context = await launchChromium(profileDir, { acceptDownloads: true });
      const page = context.pages()[0] ?? (await context.newPage());
      const errors = [];
      const dialogs = [];
      page.on('pageerror', (e) => errors.push(String(e)));
      page.on('dialog', (d) => {
        dialogs.push({ type: d.type(), message: d.message() });
        void (d.type() === 'confirm' ? d.accept() : d.dismiss());
      });
      await page.goto(new URL(path, url).href);
      if (waitForHome) await page.waitForSelector('[data-home="1"]', { timeout: 120_000 });
      return { page, context, errors, dialogs };
    },
    async dispose() {
      if (context) await context.close();
      await server.close();
      await rm(profileDir, { recursive: true, force: true });
    },
  };
}
