// The page's record rules (pageRules.ts and what it imports from page/) bundled for node with the project's
// own vite, into the cache folder, and loaded. The bundle's hash is part of the reference record's version,
// so a change to those rules makes a new record.
import { build } from 'vite';
import { createHash } from 'node:crypto';
import { mkdir, readFile, rm } from 'node:fs/promises';
import { join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { pageDefines } from '../../tools/page-defines.mjs';

const entry = fileURLToPath(new URL('./pageRules.ts', import.meta.url));

/** Bundles and imports the rules (the bundle is removed once loaded); resolves with the module and its hash. */
export async function loadPageRules(cacheDir) {
  const outDir = join(cacheDir, `rules-${process.pid}-${Date.now()}`);
  await mkdir(outDir, { recursive: true });
  await build({
    configFile: false,
    logLevel: 'warn',
    define: pageDefines(),
    build: {
      ssr: entry,
      outDir,
      emptyOutDir: true,
      target: 'node20',
      rollupOptions: { output: { format: 'es', entryFileNames: 'rules.mjs' } },
    },
  });
  try {
    const file = join(outDir, 'rules.mjs');
    const hash = createHash('sha256')
      .update(await readFile(file))
      .digest('hex');
    return { rules: await import(pathToFileURL(file).href), hash };
  } finally {
    await rm(outDir, { recursive: true, force: true });
  }
}
