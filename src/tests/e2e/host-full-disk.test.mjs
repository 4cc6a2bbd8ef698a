// A data folder on a full or read-only disk, a backup onto a disk that fills up, and the data and cache folders
// on one disk that is or becomes full: the host and the page say which folder and what is wrong with it, and the
// page keeps running with what was typed. Small tmpfs mounts stand in for the disks, so these tests need root.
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

test('data and cache on one small disk, full at start or filling up while the window is open: the page lives, keeps what is typed and says that the disk is full', async (t) => {
  if (!canMount) return t.skip('mounting a tmpfs needs root');
  const typed = 'Typed on a full disk';
  const cases = [
    {
      name: 'full at start',
      fullAtStart: true,
      said: (folder) =>
        `The disk that holds this program's data is full (${folder}). The data stored there could not be read`,
    },
    {
      name: 'fills up',
      fullAtStart: false,
      said: (folder) => `The disk that holds this program's data is full (${folder}). Your changes are not being saved`,
    },
  ];
  for (const c of cases) {
    const disk = await mountDisk(`one-disk-${c.name.replace(/ /g, '-')}`, '8m');
    // As in a home folder: the program's data and cache folders side by side on that disk.
    const dataHome = join(disk, 'data');
    if (c.fullAtStart) await fill(disk);
    const program = await startProgram(x, {
      dataHome,
      script: `
      const wait = async (find) => {
        for (let i = 0; i < 600; i++) {
          const found = await find();
          if (found) return found;
          await new Promise((r) => setTimeout(r, 100));
        }
        throw new Error('waited in vain');
      };
      const button = (text) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim().startsWith(text) && !b.disabled);
      const type = (input, text) => {
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, text);
        input.dispatchEvent(new Event('input', { bubbles: true }));
      };
      const wizardName = () => document.querySelector('input[placeholder="e.g. ABC Contractors (Pty) Ltd"]');
      let said = false;
      window.alert = (text) => { said = true; report({ said: String(text) }); };
      window.confirm = (text) => { said = true; report({ said: String(text) }); return false; };
      (async () => {
        let field;
        if (${c.fullAtStart}) {
          field = await wait(wizardName);
        } else {
          // The first-run set-up is stored while there is room; then the test fills the disk.
          type(await wait(wizardName), 'Room Left');
          (await wait(() => button('Next'))).click();
          type(await wait(() => document.querySelector('input[placeholder="e.g. Thabo Mokoena"]')), 'Ann Smith');
          (await wait(() => button('Next'))).click();
          (await wait(() => button('Finish setup'))).click();
          report({ seeded: await window.pelverinCloseFlush() });
          await wait(() => hostApi.invoke('hostStorageStatus', {}).then((s) => s.full));
          (await wait(() => button('Company'))).click();
          const label = await wait(() => [...document.querySelectorAll('label')].find((l) => l.textContent.startsWith('Registered company name')));
          field = label.querySelector('input');
        }
        type(field, ${JSON.stringify(typed)});
        await wait(() => said);
        // Some seconds of drawing on the full disk, then what the field shows.
        await new Promise((r) => setTimeout(r, 3000));
        await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
        report({ kept: field.isConnected ? field.value : 'the field is gone' });
      })().catch((e) => report({ kept: String(e) }));`,
    });
    try {
      if (!c.fullAtStart) {
        assert.equal(await program.report('seeded', 60000), true, c.name);
        await fill(disk);
      }
      const folder = join(dataHome, 'com.pelverin.ardensy');
      assert.ok((await program.report('said', 60000)).startsWith(c.said(folder)), c.name);
      assert.equal(await program.report('kept', 60000), typed, c.name);
      // One page throughout: its web process never ended and it was never loaded again.
      assert.deepEqual(
        program.lines.filter((l) => /^probe: (loaded|web process)/.test(l)),
        ['probe: loaded app://localhost/index.html'],
        c.name,
      );
    } finally {
      await program.stop();
    }
  }
});
