// The shell browser tests' and benchmarks' set-up: builds the test-only shell page into a temporary folder, serves
// it on 127.0.0.1 and opens it in Debian's Chromium (flags of the shared harness) on a profile that survives
// relaunches, so that a relaunch reloads the page on the same storage.
import { chromium } from 'playwright-core';
import { createServer } from 'node:http';
import { readFile, mkdtemp, rm } from 'node:fs/promises';
import { rmSync } from 'node:fs';
import { build } from 'vite';
import { tmpdir } from 'node:os';
import { join, normalize, sep, extname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromiumArgs } from '../harness.mjs';

const configFile = fileURLToPath(new URL('./vite.config.mjs', import.meta.url));
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css' };

let built = null;
/**
 * Builds the harness page once per process (a few seconds) into a folder of its own, so that test files run in
 * parallel processes never build over each other.
 */
export function buildShellHarness() {
  built ??= (async () => {
    const outDir = await mkdtemp(join(tmpdir(), 'pelverin-shell-page-'));
    await build({ configFile, logLevel: 'warn', build: { outDir, emptyOutDir: true } });
    process.once('exit', () => rmSync(outDir, { recursive: true, force: true }));
    return outDir;
  })();
  return built;
}

function serve(outDir) {
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url ?? '/', 'http://127.0.0.1').pathname);
    if (path === '/blank.html') return void res.writeHead(200, { 'Content-Type': types['.html'] }).end('<!doctype html><title>blank</title>');
    const file = normalize(join(outDir, path === '/' ? 'index.html' : path));
    if (!file.startsWith(outDir.endsWith(sep) ? outDir : outDir + sep)) return void res.writeHead(403).end();
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' }).end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

/**
 * A served harness page; launch() (re)starts the browser on the same profile and waits for the home view.
 * The path blank.html gives an empty page of the same origin: the same storage, without the root.
 */
export async function openShellHarness() {
  const server = await serve(await buildShellHarness());
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const profileDir = await mkdtemp(join(tmpdir(), 'pelverin-shell-'));
  let context = null;
  return {
    url,
    async launch({ waitForHome = true, path = 'index.html' } = {}) {
      if (context) await context.close();
      context = await chromium.launchPersistentContext(profileDir, {
        executablePath: '/usr/bin/chromium', headless: true, args: chromiumArgs, viewport: { width: 1280, height: 900 },
        acceptDownloads: true,
      });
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
      await new Promise((r) => server.close(r));
      await rm(profileDir, { recursive: true, force: true });
    },
  };
}
