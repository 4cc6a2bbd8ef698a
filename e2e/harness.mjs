// Shared set-up of the browser tests and benchmarks: pages served on 127.0.0.1, Debian's Chromium driven by
// playwright-core with a fresh profile folder of its own, and the test-only pages built from e2e/<name>/.
import { chromium } from 'playwright-core';
import { build } from 'vite';
import react from '@vitejs/plugin-react';
import { mkdtemp, rm } from 'node:fs/promises';
import { rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serveDist } from '../scripts/serve-dist.mjs';
import { pageDefines } from '../tools/page-defines.mjs';
import { waitFor } from '../src/tests/e2e/session.mjs';

export const chromiumArgs = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

/** Debian's Chromium on a profile folder that keeps its storage until the folder is removed. */
export function launchChromium(profileDir, options = {}) {
  return chromium.launchPersistentContext(profileDir, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: chromiumArgs,
    viewport: { width: 1280, height: 900 },
    ...options,
  });
}

/**
 * Opens the served page in Chromium on a fresh profile that is removed when the test ends. With a state, the
 * stored record of an earlier version is seeded before the first load only (a reload keeps what the page
 * wrote). `prepare` may set the context up (routes) before the page loads. Resolves with the page, its context
 * and the page errors seen.
 */
export async function openSeededPage(t, url, state, { viewport, prepare } = {}) {
  const profile = await mkdtemp(join(tmpdir(), 'pelverin-page-'));
  const context = await launchChromium(profile, viewport ? { viewport } : {});
  t.after(async () => {
    await context.close();
    await rm(profile, { recursive: true, force: true });
  });
  if (state) {
    await context.addInitScript((text) => {
      if (!sessionStorage.getItem('seeded')) {
        sessionStorage.setItem('seeded', '1');
        localStorage.setItem('pvn-arde-state-v1', text);
      }
    }, JSON.stringify(state));
  }
  await prepare?.(context);
  const page = context.pages()[0] ?? (await context.newPage());
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(url);
  return { page, context, errors };
}

const testPages = new Map();
/**
 * Builds the test-only page of e2e/<name>/ (its index.html and main.tsx) once per process into a folder of its
 * own, so that test files running in parallel processes never build over each other. Resolves with the folder.
 */
export function buildTestPage(name) {
  if (!testPages.has(name)) {
    testPages.set(
      name,
      (async () => {
        const outDir = await mkdtemp(join(tmpdir(), `pelverin-${name}-`));
        await build({
          configFile: false,
          root: fileURLToPath(new URL(`./${name}/`, import.meta.url)),
          base: './',
          logLevel: 'warn',
          plugins: [react()],
          define: pageDefines(),
          build: { outDir, emptyOutDir: true, target: 'es2022', reportCompressedSize: false },
        });
        process.once('exit', () => rmSync(outDir, { recursive: true, force: true }));
        return outDir;
      })(),
    );
  }
  return testPages.get(name);
}

/** The built page (dist/) served, and a browser profile that survives relaunches until dispose(). */
export async function openSession() {
  const server = await serveDist();
  const profileDir = await mkdtemp(join(tmpdir(), 'pelverin-e2e-'));
  let context = null;
  const session = {
    url: server.url + 'index.html',
    profileDir,
    /**
     * Starts (or restarts) the browser on the same profile and opens the page: at 1440 × 900 unless `viewport`
     * says otherwise, with `initScript` run before the page's scripts and `timezoneId` as the browser's zone.
     */
    async launch({ viewport = { width: 1440, height: 900 }, initScript, timezoneId } = {}) {
      if (context) await context.close();
      context = await launchChromium(profileDir, { viewport, ...(timezoneId ? { timezoneId } : {}) });
      if (initScript) await context.addInitScript(initScript);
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

/** Brings the record (and its images) in through the dashboard's Restore, as a user picks a backup file. */
export async function restoreRecord(page, state, files = {}) {
  const backup = JSON.stringify({
    app: 'pelverin-arde',
    version: '6.3.3',
    exportedAt: new Date().toISOString(),
    state,
    files,
  });
  await page.waitForSelector('[data-restore-input]', { state: 'attached' });
  await page.setInputFiles('[data-restore-input]', {
    name: 'backup.json',
    mimeType: 'application/json',
    buffer: Buffer.from(backup),
  });
}

const timeout = 60000;

const escaped = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

/**
 * What the shared roads and checks drive in the page (click, type, upload, waitText, until, run), the way the
 * window's harness does it: by the texts a user reads.
 */
export function pageUi(page) {
  const firstShown = async (locator) => {
    for (const candidate of await locator.all()) if (await candidate.isVisible()) return candidate;
    return null;
  };
  const clickable = page.locator('button, a, [role=button], [role=menuitem], summary');
  const find = (text) =>
    waitFor(
      async () =>
        (await firstShown(clickable.filter({ hasText: new RegExp(`^\\s*${escaped(text)}\\s*$`) }))) ??
        (await firstShown(clickable.filter({ hasText: new RegExp(escaped(text)) }))) ??
        (await firstShown(page.getByText(text))),
      { timeout, what: `something shown to click for "${text}"` },
    );
  const field = (name) =>
    waitFor(
      async () =>
        (await firstShown(page.getByPlaceholder(name, { exact: true }))) ??
        (await firstShown(page.getByPlaceholder(name))) ??
        (await firstShown(page.getByLabel(name))),
      { timeout, what: `a field "${name}"` },
    );
  return {
    click: async (text) => (await find(text)).click(),
    type: async (name, text) => (await field(name)).fill(text),
    upload: async (button, paths) =>
      (await find(button)).locator('xpath=preceding-sibling::input[@type="file"][1]').setInputFiles(paths),
    waitText: (text) =>
      page
        .waitForFunction((wanted) => document.body.innerText.includes(wanted), text, { timeout })
        .catch((err) => Promise.reject(new Error(`the page never showed "${text}": ${err.message}`))),
    until: (condition, what) =>
      page
        .waitForFunction(condition, null, { timeout })
        .catch((err) => Promise.reject(new Error(`waited in vain for ${what}: ${err.message}`))),
    run: (script, arg) => page.evaluate(script, arg),
  };
}
