// Shared set-up of the browser tests: the built page served on 127.0.0.1 and Debian's Chromium driven by
// playwright-core, each browser with a fresh profile folder of its own.
import { chromium } from 'playwright-core';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serveDist } from '../scripts/serve-dist.mjs';

export const chromiumArgs = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

/** A served page and a browser profile that survives relaunches until dispose(). */
export async function openSession() {
  const server = await serveDist();
  const profileDir = await mkdtemp(join(tmpdir(), 'pelverin-e2e-'));
  let context = null;
  const session = {
    url: server.url + 'index.html',
    profileDir,
    /** Starts (or restarts) the browser on the same profile and opens the page. */
    async launch() {
      if (context) await context.close();
      context = await chromium.launchPersistentContext(profileDir, {
        executablePath: '/usr/bin/chromium',
        headless: true,
        args: chromiumArgs,
        viewport: { width: 1440, height: 900 },
      });
      const page = context.pages()[0] ?? (await context.newPage());
      const errors = [];
      page.on('pageerror', (e) => errors.push(String(e)));
      await page.goto(session.url);
      return { page, context, errors };
    },
    async dispose() {
      if (context) await context.close();
      await server.close();
      await rm(profileDir, { recursive: true, force: true });
    },
  };
  return session;
}
