// The reference record of a contractor, as a backup file the program restores: `referenceBackup(options)` makes
// it (or finds it made) in a cache folder and resolves with its path, its record and what it holds. The cache
// is keyed by the generator's version (the hash of this folder's sources and of the page rules they use), the
// options and the day it was made (expiry dates count from it), so repeated runs on one day are fast.
//
// Run: node bench/reference/reference.mjs [--workers N] [--safety-files N] [--no-company-docs] [--out file.json]
// prints what it made. Cache folder: PELVERIN_REFERENCE_CACHE, else pelverin-reference in the temp folder.
import { createHash } from 'node:crypto';
import { createWriteStream } from 'node:fs';
import { copyFile, mkdir, readFile, readdir, rename, rm, stat, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { loadPageRules } from './rules.mjs';
import { buildRecord, signatureMark } from './record.mjs';
import { drawImages } from './images.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
export const cacheDir = process.env.PELVERIN_REFERENCE_CACHE || join(tmpdir(), 'pelverin-reference');

async function generatorVersion(rulesHash) {
  const hash = createHash('sha256').update(rulesHash);
  for (const name of (await readdir(here)).sort()) {
    if (/\.(mjs|ts)$/.test(name)) hash.update(name).update(await readFile(join(here, name)));
  }
  return hash.digest('hex').slice(0, 12);
}

const mime = (buffer) => (buffer[0] === 0x89 ? 'image/png' : 'image/jpeg');
const dataUrl = (buffer) => `data:${mime(buffer)};base64,${buffer.toString('base64')}`;

async function writeAtomically(path, write) {
  const partial = `${path}.${process.pid}.partial`;
  await write(partial);
  await rename(partial, path);
}

/** Writes the backup file as the program writes it: one JSON object, its images in the store's key order. */
async function writeBackup(path, { state, images, version }) {
  await writeAtomically(
    path,
    (partial) =>
      new Promise((resolve, reject) => {
        const out = createWriteStream(partial);
        out.on('error', reject);
        out.on('finish', resolve);
        out.write(
          `{"app":"pelverin-arde","version":${JSON.stringify(version)},"exportedAt":${JSON.stringify(new Date().toISOString())},"state":${JSON.stringify(state)},"files":{`,
        );
        const ids = [...images.keys()].sort();
        const next = (i) => {
          while (i < ids.length) {
            const ok = out.write(`${i ? ',' : ''}${JSON.stringify(ids[i])}:"${dataUrl(images.get(ids[i]))}"`);
            i++;
            if (!ok) return out.once('drain', () => next(i));
          }
          out.end('}}');
        };
        next(0);
      }),
  );
}

/**
 * The reference backup. Options: `workers` (200), `safetyFiles` (3), `companyDocs` (true), `log` (a function
 * for progress lines; silent by default). Resolves with { path, state, summary, photos }: the backup file,
 * its AppState, the counts and bytes of what was made, and the kept 12 MP photos (paths of JPEG files).
 */
export async function referenceBackup({ workers = 200, safetyFiles = 3, companyDocs = true, log = () => {} } = {}) {
  await mkdir(cacheDir, { recursive: true });
  const { rules, hash } = await loadPageRules(cacheDir);
  const version = await generatorVersion(hash);
  const key = `reference-${version}-w${workers}-s${safetyFiles}-c${companyDocs ? 1 : 0}-${rules.todayIso}`;
  const base = join(cacheDir, key);
  const made = await readFile(`${base}.summary.json`, 'utf8')
    .then(JSON.parse)
    .catch(() => null);
  if (made && (await stat(made.path).catch(() => null))?.size === made.summary.backupBytes) {
    log(`reference record from the cache: ${made.path}`);
    return { ...made, state: JSON.parse(await readFile(`${base}.state.json`, 'utf8')) };
  }

  // Records of other versions of the generator are of no further use, and each weighs hundreds of MB.
  for (const name of await readdir(cacheDir)) {
    if (name.startsWith('reference-') && !name.startsWith(`reference-${version}-`))
      await rm(join(cacheDir, name), { force: true });
  }
  const started = Date.now();
  const { state, jobs, counts } = buildRecord(rules, { workers, safetyFiles, companyDocs });
  log(`drawing ${jobs.length} images in headless Chromium …`);
  let shown = 0;
  const drawn = await drawImages(jobs, {
    onProgress: (done, total) => {
      if (done === total || done - shown >= 250) log(`  ${(shown = done)} of ${total} images`);
    },
  });
  const images = new Map(jobs.map((job, i) => [job.id, drawn[i].image]));
  const signature = dataUrl(images.get(state.company.sigId));
  const record = JSON.parse(JSON.stringify(state).replaceAll(signatureMark, signature));
  const photos = [];
  for (const [i, { photo }] of drawn.entries()) {
    if (!photo) continue;
    const file = `${base}-photo-${photos.length + 1}.jpg`;
    await writeAtomically(file, (partial) => writeFile(partial, photo));
    photos.push({ path: file, bytes: photo.length, pageBytes: drawn[i].image.length });
  }
  const appVersion = JSON.parse(await readFile(join(here, '../../package.json'), 'utf8')).version;
  const path = `${base}.json`;
  await writeBackup(path, { state: record, images, version: appVersion });

  const byKind = {};
  for (const [i, job] of jobs.entries()) {
    const k = (byKind[job.kind] ??= { count: 0, bytes: 0, min: Infinity, max: 0 });
    const size = drawn[i].image.length;
    k.count++;
    k.bytes += size;
    k.min = Math.min(k.min, size);
    k.max = Math.max(k.max, size);
  }
  const distinct = new Set(drawn.map(({ image }) => createHash('sha1').update(image).digest('hex'))).size;
  const summary = {
    ...counts,
    images: jobs.length,
    distinctImages: distinct,
    byKind,
    imageBytes: drawn.reduce((sum, { image }) => sum + image.length, 0),
    stateChars: JSON.stringify(record).length,
    backupBytes: (await stat(path)).size,
    madeInMs: Date.now() - started,
  };
  const result = { path, summary, photos };
  await writeAtomically(`${base}.state.json`, (partial) => writeFile(partial, JSON.stringify(record)));
  await writeAtomically(`${base}.summary.json`, (partial) => writeFile(partial, JSON.stringify(result)));
  return { ...result, state: record };
}

const mb = (bytes) => `${(bytes / 1e6).toFixed(1)} MB`;

/** The lines that say what the reference record holds, counted from what was made. */
export function describe({ path, summary: s, photos }) {
  const kinds = Object.entries(s.byKind)
    .map(
      ([kind, k]) =>
        `${k.count} ${kind} (${mb(k.bytes)}, ${(k.min / 1e3).toFixed(0)}–${(k.max / 1e3).toFixed(0)} KB each)`,
    )
    .join(', ');
  return [
    `reference record: ${path}`,
    `  ${s.workers} workers with ${s.certificates} competency certificates; ${s.companyDocs} company documents; ` +
      `${s.safetyFiles} safety files with ${s.riskRows} risk rows, ${s.savedEdits} saved edits, ${s.clientUploads} client uploads, ` +
      `${s.appointees} appointees; ${s.ownLines} own register lines; ${s.expired} dates lapsed and ${s.expiring} falling due within a month`,
    `  ${s.images} images (${s.distinctImages} distinct), ${mb(s.imageBytes)}: ${kinds}`,
    `  record ${mb(s.stateChars)} of JSON; backup file ${mb(s.backupBytes)}; made in ${(s.madeInMs / 1000).toFixed(0)} s`,
    `  ${photos.length} 12 MP photos kept as files (${photos.map((p) => mb(p.bytes)).join(', ')})`,
  ];
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const args = process.argv.slice(2);
  const value = (name) => {
    const at = args.indexOf(name);
    return at >= 0 ? args[at + 1] : undefined;
  };
  const options = { log: (line) => console.log(line), companyDocs: !args.includes('--no-company-docs') };
  if (value('--workers') !== undefined) options.workers = Number(value('--workers'));
  if (value('--safety-files') !== undefined) options.safetyFiles = Number(value('--safety-files'));
  const made = await referenceBackup(options);
  const out = value('--out');
  if (out) await copyFile(made.path, out);
  for (const line of describe(made)) console.log(line);
  if (out) console.log(`  written to ${out}`);
}
