// A data folder on a full or read-only disk, and a backup onto a disk that fills up: the host and the page say
// which folder and what is wrong with it. Small tmpfs mounts stand in for the disks, so these tests need root.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { mkdir, open, readdir } from 'node:fs/promises';
import { join } from 'node:path';
import { openRoom, closeRoom, startProgram, choosePath } from './session.mjs';

const run = promisify(execFile);
let x;
let home;
const mounts = [];

/** A tmpfs of the size at a new folder under the room; removed again after the tests. */
async function mountDisk(name, size) {
  const at = join(home, name);
  await mkdir(at, { recursive: true });
  await run('mount', ['-t', 'tmpfs', '-o', `size=${size}`, 'tmpfs', at]);
  mounts.push(at);
  return at;
}

/** Writes zeros into a file on the disk until it is full. */
async function fill(folder) {
  const file = await open(join(folder, 'filler'), 'w');
  const chunk = Buffer.alloc(64 * 1024);
  try {
    for (;;) await file.write(chunk);
  } catch (e) {
    if (e.code !== 'ENOSPC') throw e;
  } finally {
    await file.close();
  }
}

let canMount = false;
before(async () => {
  ({ x, home } = await openRoom('pelverin-disks-'));
  canMount = await mountDisk('probe-mount', '64k').then(
    () => true,
    () => false,
  );
});
after(async () => {
  for (const at of mounts.reverse()) await run('umount', [at]).catch(() => run('umount', ['-l', at]).catch(() => {}));
  await closeRoom({ x, home });
});

test('the data folder on a full disk and on a read-only disk: hostStorageStatus and the page name the folder and the cause', async (t) => {
  if (!canMount) return t.skip('mounting a tmpfs needs root');
  const cases = [
    {
      name: 'full',
      prepare: (dataHome) => fill(dataHome),
      expected: { full: true, readOnly: false },
      said: (folder) =>
        `The disk that holds this program's data is full (${folder}). The data stored there could not be read`,
    },
    {
      name: 'read-only',
      prepare: async (dataHome) => {
        await mkdir(join(dataHome, 'com.pelverin.ardensy'));
        await run('mount', ['-o', 'remount,ro', dataHome]);
      },
      expected: { full: false, readOnly: true },
      said: (folder) =>
        `The folder that holds this program's data is read-only (${folder}). The data stored there could not be read`,
    },
    { name: 'room', prepare: async () => {}, expected: { full: false, readOnly: false } },
  ];
  for (const c of cases) {
    const dataHome = await mountDisk(`data-${c.name}`, '8m');
    await c.prepare(dataHome);
    // What the page says at start is reported instead of shown; its offer of a backup is declined.
    const program = await startProgram(x, {
      dataHome,
      script: `window.alert = (text) => report({ said: String(text) });
        window.confirm = (text) => { report({ said: String(text) }); return false; };
        hostApi.invoke('hostStorageStatus', {}).then((status) => report({ status }), (e) => report({ status: String(e) }));`,
    });
    try {
      const folder = join(dataHome, 'com.pelverin.ardensy');
      assert.deepEqual(await program.report('status', 60000), { folder, ...c.expected }, c.name);
      if (c.said) assert.ok((await program.report('said', 60000)).startsWith(c.said(folder)), c.name);
    } finally {
      await program.stop();
    }
  }
});

test('a large backup onto a disk that fills up fails with the reason that the disk is full, and leaves no file', async (t) => {
  if (!canMount) return t.skip('mounting a tmpfs needs root');
  const disk = await mountDisk('backup-disk', '2m');
  const target = join(disk, 'backup.json');
  const program = await startProgram(x, {
    dataHome: join(home, 'backup-data'),
    script: `(async () => {
      const path = await hostApi.dialog.hostChooseSavePath({ defaultPath: 'backup.json', filters: [{ name: 'JSON', extensions: ['json'] }] });
      // Over a megabyte: the text goes as a blob of the page that the window downloads beside the target.
      const outcome = await hostApi.file.hostWriteTextFile(path, '{"pad":"' + 'x'.repeat(3000000) + '"}').then(() => 'written', (e) => e);
      report({ outcome });
    })();`,
  });
  try {
    await choosePath(x, 'Save File', target);
    assert.equal(await program.report('outcome', 60000), `Failed to write the file ${target}: the disk is full`);
    assert.deepEqual(await readdir(disk), []);
  } finally {
    await program.stop();
  }
});
