// The output browser tests' and benchmark's set-up: builds the test-only output page into a temporary folder,
// serves it on 127.0.0.1 and opens it in Debian's Chromium with the flags of the shared harness.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { buildTestPage, launchChromium } from '../harness.mjs';
import { serveFolder } from '../../scripts/serve-dist.mjs';

/** Builds the harness page once per process (a few seconds); resolves with its folder. */
export const buildHarness = () => buildTestPage('output-harness');

/** A served harness and a browser; open(query) loads the page and waits until the fixture is drawn. */
export async function openHarness() {
  const server = await serveFolder(await buildHarness());
  const base = `${server.url}index.html`;
  const profileDir = await mkdtemp(join(tmpdir(), 'pelverin-output-'));
  const context = await launchChromium(profileDir);
  return {
    context,
    /** Opens the harness with the given address query; returns the page, its script errors and its figures. */
    async open(query = '') {
      const page = await context.newPage();
      const errors = [];
      const requests = [];
      page.on('pageerror', (e) => errors.push(String(e)));
      page.on('request', (r) => requests.push(r.url()));
      await page.goto(`${base}?${query}`, { waitUntil: 'commit' });
      await page.waitForSelector('body[data-ready="1"]', { timeout: 120_000 });
      const figures = await page.evaluate(() => window.__harness);
      return { page, errors, requests, figures };
    },
    async close() {
      await context.close();
      await server.close();
      await rm(profileDir, { recursive: true, force: true });
    },
  };
}
