// Backups of several megabytes through the real window: the dashboard's Backup saved through the save dialog
// arrives byte for byte; a large write that is refused or fails leaves no file and says why; and no download
// reaches the disk unless the host was asked to save it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { mkdtemp, mkdir, readFile, readdir } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { openRoom, closeRoom, removeFolder, startProgram, answerWindow, choosePath } from './session.mjs';

let x;
let home;

before(async () => ({ x, home } = await openRoom('pelverin-backup-home-')));
after(() => closeRoom({ x, home }));

/** Types the path into the open save dialog and accepts it. */
const answerSaveDialog = (path) => choosePath(x, 'Save File', path);

/** Every file name under the folder, its subfolders' too. */
async function allNames(folder) {
  return (await readdir(folder, { recursive: true })).map(String);
}

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

test("the dashboard's Backup of several megabytes of images is saved through the save dialog byte for byte", async () => {
  const dataHome = join(home, 'data');
  const imageCount = 4;
  // Images of about a megabyte each, and a record with text outside ASCII.
  const seeding = await startProgram(x, {
    dataHome,
    script: `(async () => {
      localStorage.setItem('pvn-arde-state-v1', JSON.stringify({ company: { name: 'Caf\\u00e9 \\u{1F600} "Bouw" Co', completed: true }, register: [] }));
      const db = await new Promise((resolve, reject) => {
        const r = indexedDB.open('pvn-arde-files', 1);
        r.onupgradeneeded = () => r.result.createObjectStore('files');
        r.onsuccess = () => resolve(r.result);
        r.onerror = () => reject(r.error);
      });
      const random = new Uint8Array(750000);
      for (let at = 0; at < random.length; at += 65536) crypto.getRandomValues(random.subarray(at, at + 65536));
      let binary = '';
      for (let at = 0; at < random.length; at += 8192) binary += String.fromCharCode(...random.subarray(at, at + 8192));
      const body = btoa(binary);
      const images = {};
      for (let i = 0; i < ${imageCount}; i++) images['scan-' + i] = 'data:image/jpeg;base64,' + String(i).padStart(4, '0') + body.slice(4);
      await new Promise((resolve, reject) => {
        const t = db.transaction('files', 'readwrite');
        for (const [id, value] of Object.entries(images)) t.objectStore('files').put(value, id);
        t.oncomplete = resolve;
        t.onerror = () => reject(t.error);
      });
      db.close();
      report({ seeded: Object.fromEntries(Object.entries(images).map(([id, v]) => [id, v.length])) });
    })();`,
  });
  const seeded = await seeding.report('seeded', 60000);
  await seeding.stop();

  const out = await mkdtemp(join(tmpdir(), 'pelverin-large-backup-'));
  const target = join(out, 'large-backup.json');
  // The page's own blob of the backup (the largest it makes: the blobs of its parts are in it), as the page made
  // it, and the message the page shows once it is saved.
  const program = await startProgram(x, {
    dataHome,
    env: { HOME: out },
    script: `(async () => {
      const PageBlob = Blob;
      let largest = null;
      window.Blob = function Blob(parts, options) {
        const blob = new PageBlob(parts, options);
        if (!largest || blob.size > largest.size) largest = blob;
        return blob;
      };
      window.Blob.prototype = PageBlob.prototype;
      const alert = window.alert;
      window.alert = (text) => {
        report({ said: String(text) });
        const blob = largest;
        if (blob) blob.arrayBuffer().then((b) => crypto.subtle.digest('SHA-256', b)).then((d) =>
          report({ made: { size: blob.size, sha256: [...new Uint8Array(d)].map((n) => n.toString(16).padStart(2, '0')).join('') } }));
        alert(text);
      };
      for (let i = 0; i < 300; i++) {
        const backup = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Backup');
        if (backup) { backup.click(); return report({ clicked: true }); }
        await new Promise((r) => setTimeout(r, 100));
      }
      report({ clicked: false });
    })();`,
  });
  try {
    assert.equal(await program.report('clicked', 60000), true);
    await answerSaveDialog(target);
    assert.equal(await program.report('said', 60000), 'Backup saved successfully.');
    await answerWindow(x, '^Pelverin$', 'Return');
    const made = await program.report('made', 60000);
    const bytes = await readFile(target);
    assert.ok(bytes.length > imageCount * 1000000, `a backup of ${bytes.length} bytes`);
    assert.deepEqual({ size: bytes.length, sha256: sha256(bytes) }, made);
    const backup = JSON.parse(bytes.toString('utf8'));
    assert.equal(backup.state.company.name, 'Café 😀 "Bouw" Co');
    assert.deepEqual(Object.fromEntries(Object.entries(backup.files).map(([id, v]) => [id, v.length])), seeded);
    assert.deepEqual(
      (await readdir(out)).filter((n) => n.includes('backup')),
      ['large-backup.json'],
    ); // nothing beside it
  } finally {
    await program.stop();
    await removeFolder(out);
  }
});

test('a large write that is refused or fails leaves no file and says why; a download nobody asked for is cancelled', async () => {
  const out = await mkdtemp(join(tmpdir(), 'pelverin-large-write-'));
  const saves = join(out, 'saves');
  await mkdir(saves);
  const written = join(saves, 'written.json');
  const folder = join(saves, 'became-a-folder.json');
  const program = await startProgram(x, {
    dataHome: join(home, 'writes'),
    env: { HOME: out },
    script: `(async () => {
      const filters = [{ name: 'JSON', extensions: ['json'] }];
      // Three megabytes and more, with a lone half of a surrogate pair at the end: it is written as U+FFFD.
      const big = 'Caf\\u00e9 \\u{1F600} ' + 'x'.repeat(3 * 1024 * 1024) + '\\ud83d';
      const outcome = async (f) => { try { await f(); return 'written'; } catch (e) { return String(e); } };
      report({ refused: await outcome(() => hostApi.file.hostWriteTextFile('/tmp/pelverin-never-picked-large.json', big)) });
      const path = await hostApi.dialog.hostChooseSavePath({ defaultPath: 'written.json', filters });
      report({ first: await outcome(() => hostApi.file.hostWriteTextFile(path, big)) });
      // A blob the page no longer has, and a blob of another origin: the written file stays as it is.
      const gone = URL.createObjectURL(new Blob(['never written']));
      URL.revokeObjectURL(gone);
      report({ gone: await outcome(() => hostApi.invoke('hostWriteTextFileFromBlob', { path, url: gone })) });
      report({ foreign: await outcome(() => hostApi.invoke('hostWriteTextFileFromBlob', { path, url: 'blob:https://example.com/0a1b2c' })) });
      // A download that the page starts on its own.
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob(['unasked']));
      link.download = 'unasked.json';
      document.body.append(link);
      link.click();
      // A path that the test turns into a folder after the dialog has answered.
      const second = await hostApi.dialog.hostChooseSavePath({ defaultPath: 'became-a-folder.json', filters });
      report({ picked: second });
      while (!(await hostApi.file.hostPathExists(second))) await new Promise((r) => setTimeout(r, 100));
      report({ folder: await outcome(() => hostApi.file.hostWriteTextFile(second, big)) });
    })();`,
  });
  try {
    assert.match(await program.report('refused'), /^Forbidden path: \/tmp\/pelverin-never-picked-large\.json/);
    assert.equal(existsSync('/tmp/pelverin-never-picked-large.json'), false);

    await answerSaveDialog(written);
    assert.equal(await program.report('first'), 'written');
    const expected = Buffer.from('Café 😀 ' + 'x'.repeat(3 * 1024 * 1024) + '\uFFFD', 'utf8');
    const check = async () => assert.equal(sha256(await readFile(written)), sha256(expected));
    await check();
    assert.equal(await program.report('gone'), `Failed to write the file ${written}: the download failed`);
    assert.equal(
      await program.report('foreign'),
      "Only a blob of the app's own page can be saved this way: blob:https://example.com/0a1b2c",
    );
    await check();

    await answerSaveDialog(folder);
    assert.equal(await program.report('picked'), folder);
    await mkdir(folder);
    assert.equal(await program.report('folder'), `Failed to write the file ${folder}: Is a directory`);
    assert.deepEqual(await readdir(folder), []);
    // Only the written file and the folder: no temporary file, and the unasked download nowhere.
    assert.deepEqual((await readdir(saves)).sort(), ['became-a-folder.json', 'written.json']);
    assert.equal(
      (await allNames(out)).some((n) => n.includes('unasked')),
      false,
    );
  } finally {
    await program.stop();
    await removeFolder(out);
  }
});
