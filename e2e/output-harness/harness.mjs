// The output browser tests' and benchmark's set-up: builds the test-only output page into e2e/artifacts/,
// serves it on 127.0.0.1 and opens it in Debian's Chromium with the flags of the shared harness.
import { chromium } from 'playwright-core';
import { createServer } from 'node:http';
import { readFile, mkdtemp, rm } from 'node:fs/promises';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { tmpdir } from 'node:os';
import { join, normalize, sep, extname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromiumArgs } from '../harness.mjs';

const run = promisify(execFile);
const repo = fileURLToPath(new URL('../../', import.meta.url));
const outDir = fileURLToPath(new URL('../artifacts/output-harness/', import.meta.url));
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css' };

/** Builds the harness page (a few seconds). */
export async function buildHarness() {
  await run('npx', ['vite', 'build', '--config', 'e2e/output-harness/vite.config.mjs'], { cwd: repo, maxBuffer: 1 << 24 });
}

function serve() {
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url ?? '/', 'http://127.0.0.1').pathname);
    const file = normalize(join(outDir, path === '/' ? 'index.html' : path));
    if (!file.startsWith(outDir.endsWith(sep) ? outDir : outDir + sep)) return void res.writeHead(403).end();
    let body;
    try {
      body = await readFile(file);
    } catch {
      return void res.writeHead(404).end();
    }
    res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' }).end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

/** A served harness and a browser; open(query) loads the page and waits until the fixture is drawn. */
export async function openHarness() {
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}/index.html`;
  const profileDir = await mkdtemp(join(tmpdir(), 'pelverin-output-'));
  const context = await chromium.launchPersistentContext(profileDir, {
    executablePath: '/usr/bin/chromium', headless: true, args: chromiumArgs, viewport: { width: 1280, height: 900 },
  });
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
      await new Promise((r) => server.close(r));
      await rm(profileDir, { recursive: true, force: true });
    },
  };
}
