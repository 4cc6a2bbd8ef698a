// Shared set-up of the benchmarks that run the real built page (dist/): served on 127.0.0.1 with an empty page
// of the same origin beside it, opened in a freshly launched Debian Chromium on a profile that keeps its
// storage between launches; records and images are put into the stores as the page keeps them.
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
  const server = await serveFolder(dist, { routes: { '/blank.html': '<!doctype html><title>blank</title>', ...routes } });
  const profileDir = await mkdtemp(join(tmpdir(), 'pelverin-bench-'));
  let context = null;
  return {
    url: server.url,
    profileDir,
    /** A freshly launched browser on the same profile, opening the path. */
    async launch(path = 'index.html', { init } = {}) {
      if (context) await context.close();
      context = await launchChromium(profileDir, { viewport: { width: 1440, height: 900 } });
      const page = context.pages()[0] ?? (await context.newPage());
      if (init) await page.addInitScript(init);
      const errors = [];
      page.on('pageerror', (e) => errors.push(String(e)));
      page.on('dialog', (d) => void d.dismiss());
      await page.goto(new URL(path, server.url).href);
      return { page, context, errors };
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
      const all = out.split('\n').filter((l) => l.includes('--type=renderer')).map((l) => Number(l.trim().split(/\s+/)[1]) / 1024);
      return Math.max(...all);
    },
    async dispose() {
      if (context) await context.close();
      await server.close();
      await rm(profileDir, { recursive: true, force: true });
    },
  };
}

/**
 * Runs in a page of the origin: replaces both stores' contents with the record (in the record store's parts)
 * and `imageCount` images of about `imageChars` characters each. Returns the image ids.
 */
export async function seedStores({ record, imageCount = 0, imageChars = 200_000, jpeg = null }) {
  const open = (name, version, upgrade) =>
    new Promise((resolve, reject) => {
      const r = indexedDB.open(name, version);
      r.onupgradeneeded = () => upgrade(r.result);
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
  const done = (tx) => new Promise((resolve, reject) => {
    tx.oncomplete = resolve;
    tx.onabort = () => reject(tx.error);
  });
  const files = await open('pvn-arde-files', 1, (db) => db.createObjectStore('files'));
  await done((() => { const tx = files.transaction('files', 'readwrite'); tx.objectStore('files').clear(); return tx; })());
  const b64 = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
  const ids = [];
  for (let start = 0; start < imageCount; start += 50) {
    const tx = files.transaction('files', 'readwrite');
    for (let i = start; i < Math.min(imageCount, start + 50); i++) {
      let body = '';
      if (jpeg) body = jpeg;
      else {
        const chunk = Array.from({ length: 1000 }, () => b64[(Math.random() * 64) | 0]).join('');
        while (body.length < imageChars) body += chunk;
        body = 'data:image/jpeg;base64,' + body;
      }
      const id = 'fbench' + i.toString(36).padStart(4, '0');
      ids.push(id);
      tx.objectStore('files').put(body, id);
    }
    await done(tx);
  }
  files.close();
  const db = await open('pvn-arde-record', 1, (d) => {
    d.createObjectStore('parts');
    d.createObjectStore('aside');
  });
  const tx = db.transaction('parts', 'readwrite');
  const parts = tx.objectStore('parts');
  parts.clear();
  const { projects, ...members } = typeof record === 'function' ? record(ids) : record;
  const keys = projects.map((p) => 'project:' + p.id);
  projects.forEach((p, i) => parts.put(p, keys[i]));
  parts.put({ members, projects: keys }, 'main');
  await done(tx);
  db.close();
  return ids;
}

/** A plain record for the benchmarks: a completed company and the projects (start-up rebuilds the register). */
export function benchRecord(projects) {
  return {
    company: { completed: true, name: 'Bench Co', short: 'BC', prefix: 'BC', regionalContacts: [], logoId: '', sigId: '' },
    companyDocs: [],
    people: [],
    register: [],
    projects,
    activeProjectId: projects[0]?.id ?? null,
    registerRev: '01',
  };
}
