// Host benchmark (not part of the tests): cold start to page loaded, against a bare WebKitGTK window that loads
// the same page from a file (bench/host-floor.c); the stripped program's size; the per-request decode time.
//   node bench/host-bench.mjs [runs]
import { spawn, execFileSync } from 'node:child_process';
import { mkdtemp, rm, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startDisplay } from '../src/tests/e2e/session.mjs';
import { buildHost } from './webkitWindow.mjs';

const repo = fileURLToPath(new URL('../', import.meta.url));
const runs = Number(process.argv[2] || 9);
const build = buildHost('pelverin', 'pelverin-probe', 'host-floor', 'host-decode-bench');

/** Milliseconds from spawning the program to the output line that says the page has loaded. */
async function timeToReady(x, binary, args, readyPattern) {
  const home = await mkdtemp(join(tmpdir(), 'pelverin-bench-'));
  const env = { ...x.env, XDG_DATA_HOME: join(home, 'data'), XDG_CACHE_HOME: join(home, 'cache'), HOME: home };
  const start = process.hrtime.bigint();
  const proc = spawn(binary, args, { env, stdio: ['ignore', 'pipe', 'ignore'] });
  const ms = await new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error(`${binary} did not get ready`)), 30000);
    proc.stdout.on('data', (d) => {
      out += d;
      if (readyPattern.test(out)) {
        clearTimeout(timer);
        resolve(Number(process.hrtime.bigint() - start) / 1e6);
      }
    });
  });
  proc.kill();
  await new Promise((r) => proc.on('exit', r));
  await rm(home, { recursive: true, force: true });
  return ms;
}

const median = (a) => [...a].sort((p, q) => p - q)[Math.floor(a.length / 2)];

const x = await startDisplay();
try {
  const host = [],
    floor = [];
  await timeToReady(x, join(build, 'pelverin-probe'), [], /probe: loaded/); // warm the file cache once
  for (let i = 0; i < runs; i++) {
    host.push(await timeToReady(x, join(build, 'pelverin-probe'), [], /probe: loaded app:\/\/localhost\/index\.html/));
    floor.push(await timeToReady(x, join(build, 'host-floor'), [join(repo, 'dist/index.html')], /ready/));
  }
  const h = median(host),
    f = median(floor);
  console.log(
    `cold start to page loaded (median of ${runs}): host ${h.toFixed(0)} ms, bare WebKitGTK floor ${f.toFixed(0)} ms, ratio ${(h / f).toFixed(2)} (target <= 1.2)`,
  );
} finally {
  await x.stop();
}

const stripped = join(tmpdir(), `pelverin-stripped-${process.pid}`);
execFileSync('strip', ['-o', stripped, join(build, 'pelverin')]);
const size = (await stat(stripped)).size;
await rm(stripped);
console.log(`stripped program: ${(size / 1e6).toFixed(2)} MB (${size} bytes; target <= 4 MB)`);
console.log(execFileSync(join(build, 'host-decode-bench'), { encoding: 'utf8' }).trim() + ' (target < 5 ms)');
