// Backup and restore of a record large enough to take visible time, in the program's window: the window shows
// each step and its count as it moves on, neither Backup nor Restore starts again meanwhile, a restore says it
// is done only once its record is stored (killed right after the message, the next start has it), and a backup
// killed while its file is being written leaves nothing behind once the program starts again — without touching
// files of similar names that are not its own.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtemp, readdir, readFile, stat, writeFile } from 'node:fs/promises';
import { readdirSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  openRoom,
  closeRoom,
  removeFolder,
  startProgram,
  findWindow,
  answerWindow,
  choosePath,
  waitFor,
} from './session.mjs';

let x;
let home;
let dataHome;
const imageCount = 120;

// Page-side helpers: images of about a megabyte each, all different, made quickly; the buttons by their label.
const helpers = `
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const until = async (test, ms = 120000) => {
    for (const end = performance.now() + ms; performance.now() < end; await sleep(50)) {
      const value = await test();
      if (value) return value;
    }
    throw new Error('timed out');
  };
  const images = (count) => {
    const random = new Uint8Array(750000);
    for (let at = 0; at < random.length; at += 65536) crypto.getRandomValues(random.subarray(at, at + 65536));
    let binary = '';
    for (let at = 0; at < random.length; at += 8192) binary += String.fromCharCode(...random.subarray(at, at + 8192));
    const body = btoa(binary);
    const list = [];
    for (let i = 0; i < count; i++) list.push(['scan-' + String(i).padStart(4, '0'), 'data:image/jpeg;base64,' + String(i).padStart(4, '0') + body.slice(4)]);
    return list;
  };
  const button = (label) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === label);
  const centre = (el) => { const r = el.getBoundingClientRect(); return { x: Math.round(r.x + r.width / 2), y: Math.round(r.y + r.height / 2) }; };
  /** Every step the long-work panel shows, in order, and whether the buttons were disabled while it showed. */
  const watchSteps = () => {
    const seen = { steps: [], enabledWhileBusy: [] };
    const look = () => {
      const step = document.querySelector('[data-long-work-step]');
      const text = step ? step.textContent : null;
      if (text !== null && text !== seen.steps.at(-1)) seen.steps.push(text);
      if (step) for (const label of ['Backup', 'Restore']) if (button(label) && !button(label).disabled) seen.enabledWhileBusy.push(label);
    };
    new MutationObserver(look).observe(document.body, { subtree: true, childList: true, characterData: true });
    return seen;
  };
`;

before(async () => {
  ({ x, home } = await openRoom('pelverin-long-work-'));
  dataHome = join(home, 'data');
  const seeding = await startProgram(x, {
    dataHome,
    script: `${helpers}
    (async () => {
      localStorage.setItem('pvn-arde-state-v1', JSON.stringify({ company: { name: 'Seeded Co', completed: true }, register: [] }));
      const db = await new Promise((resolve, reject) => {
        const r = indexedDB.open('pvn-arde-files', 1);
        r.onupgradeneeded = () => r.result.createObjectStore('files');
        r.onsuccess = () => resolve(r.result);
        r.onerror = () => reject(r.error);
      });
      await new Promise((resolve, reject) => {
        const t = db.transaction('files', 'readwrite');
        for (const [id, value] of images(${imageCount})) t.objectStore('files').put(value, id);
        t.oncomplete = resolve;
        t.onerror = () => reject(t.error);
      });
      db.close();
      report({ seeded: true });
    })();`,
  });
  await seeding.report('seeded', 120000);
  await seeding.stop();
});
after(() => closeRoom({ x, home }));

/** The process ids of the program's web processes (started by it), to wait for their end after a kill. */
function childrenOf(pid) {
  const children = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const fields = readFileSync(`/proc/${entry}/stat`, 'utf8')
        .replace(/^.*\) /, '')
        .split(' ');
      if (Number(fields[1]) === pid) children.push(Number(entry));
    } catch {}
  }
  return children;
}
const alive = (pid) => {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
};
/** Kills the program at once (kill -9) and waits until the web view's processes it started have ended too. */
async function killNow(program) {
  const children = childrenOf(program.proc.pid);
  program.proc.kill('SIGKILL');
  await program.waitForExit();
  await waitFor(() => children.every((pid) => !alive(pid)), { what: 'the web view processes to end' });
  await program.stop();
}

/** A probe script that clicks the Backup button for real (its position reported) and watches the steps. */
const backupScript = `${helpers}
  (async () => {
    const seen = watchSteps();
    const alert = window.alert;
    window.alert = (text) => {
      report({ said: { text: String(text), steps: seen.steps, enabledWhileBusy: seen.enabledWhileBusy, panelGone: !document.querySelector('[data-long-work-step]') } });
      alert(text);
    };
    report({ backupAt: centre(await until(() => button('Backup'))) });
    // Once the panel shows, a click on the disabled buttons starts nothing either.
    await until(() => document.querySelector('[data-long-work-step]'));
    button('Backup').click();
    button('Restore').click();
    report({ busy: centre(button('Backup')) });
  })();`;

async function clickAt(at) {
  const id = await findWindow(x, '^Pelverin — Ardensy Edition$');
  await x.x('xdotool', 'mousemove', '--window', id, String(at.x), String(at.y), 'click', '1');
}

test('a backup shows its steps and count as they move on, and a second click on Backup meanwhile starts nothing', async () => {
  const out = await mkdtemp(join(tmpdir(), 'pelverin-long-backup-'));
  const program = await startProgram(x, { dataHome, env: { HOME: out }, script: backupScript });
  try {
    await clickAt(await program.report('backupAt'));
    await choosePath(x, 'Save File', join(out, 'backup.json'));
    // A real click on the Backup button while the backup runs: no second save dialog comes.
    await clickAt(await program.report('busy'));
    const said = await program.report('said', 300000);
    assert.deepEqual(
      (await x.x('xdotool', 'search', '--onlyvisible', '--name', '^Save File$').catch(() => '')).trim(),
      '',
    );
    await answerWindow(x, '^Pelverin$', 'Return');
    assert.equal(said.text, 'Backup saved successfully.');
    assert.equal(said.panelGone, true, 'the panel is gone when the message shows');
    assert.deepEqual(said.enabledWhileBusy, []);
    const counts = said.steps.map((s) => s.match(/^Reading images… (\d+) of 120$/)).filter(Boolean);
    assert.ok(new Set(counts.map((m) => m[1])).size >= 2, `the count moves on: ${said.steps.join(' | ')}`);
    assert.equal(said.steps.at(-1), 'Writing the backup file…');
    const backup = JSON.parse(await readFile(join(out, 'backup.json'), 'utf8'));
    assert.equal(Object.keys(backup.files).length, imageCount);
    // Nothing beside it (the folder also holds the settings that the toolkit keeps in the home folder).
    assert.deepEqual(
      (await readdir(out)).filter((n) => n.includes('backup')),
      ['backup.json'],
    );
  } finally {
    await program.stop();
    await removeFolder(out);
  }
});

test('a restore shows its steps, says "Backup restored" only once its record is stored, and a kill right after keeps it', async () => {
  const restoreHome = join(home, 'restore');
  const seeding = await startProgram(x, {
    dataHome: restoreHome,
    script: `${helpers}
    localStorage.setItem('pvn-arde-state-v1', JSON.stringify({ company: { name: 'Old Co', completed: true }, register: [] }));
    until(() => document.body.textContent.includes('Old Co')).then(() => report({ seeded: true }));`,
  });
  await seeding.report('seeded', 120000);
  await seeding.stop();
  const stored = await startProgram(x, {
    dataHome: restoreHome,
    script: `${helpers}
    (async () => {
      await until(() => document.body.textContent.includes('Old Co') && button('Restore'));
      const seen = watchSteps();
      // When the restored record's write completes, and what the message found when it was told.
      let recordStored = false;
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (value, key) {
        const request = put.call(this, value, key);
        if (this.transaction.db.name === 'pvn-arde-record' && JSON.stringify(value ?? null).includes('Restored Co'))
          this.transaction.addEventListener('complete', () => (recordStored = true));
        return request;
      };
      const alert = window.alert;
      window.alert = (text) => {
        report({ said: { text: String(text), recordStored, steps: seen.steps, enabledWhileBusy: seen.enabledWhileBusy } });
        alert(text);
      };
      const state = { company: { name: 'Restored Co', completed: true }, register: [], projects: [] };
      const text = JSON.stringify({ app: 'pelverin-arde', version: '6.3.3', exportedAt: new Date().toISOString(), state, files: Object.fromEntries(images(80)) });
      const picked = new DataTransfer();
      picked.items.add(new File([text], 'restore.json', { type: 'application/json' }));
      const input = document.querySelector('[data-restore-input]');
      input.files = picked.files;
      input.dispatchEvent(new Event('change', { bubbles: true }));
      report({ picked: true });
    })();`,
  });
  try {
    assert.equal(await stored.report('picked', 120000), true);
    await answerWindow(x, '^Pelverin$', 'alt+o'); // the restore's question: OK by its key
    const said = await stored.report('said', 300000);
    // Killed the moment the message is told: what it announced must be on disk already.
    await killNow(stored);
    assert.match(said.text, /^Backup restored\./);
    assert.equal(said.recordStored, true, 'the record was stored before the message');
    assert.deepEqual(said.enabledWhileBusy, []);
    assert.equal(said.steps[0], 'Reading the backup file…');
    assert.ok(
      said.steps.some((s) => /^Storing images… \d+ of 80$/.test(s)),
      `the images' count shows: ${said.steps.join(' | ')}`,
    );
    assert.equal(said.steps.at(-1), 'Storing the record…');
  } finally {
    await stored.stop();
  }
  const again = await startProgram(x, {
    dataHome: restoreHome,
    script: `${helpers}
    (async () => {
      await until(() => button('Restore'));
      report({ company: document.body.textContent.includes('Restored Co') ? 'Restored Co' : document.body.textContent.includes('Old Co') ? 'Old Co' : 'neither' });
    })();`,
  });
  try {
    assert.equal(await again.report('company'), 'Restored Co');
  } finally {
    await again.stop();
  }
});

test("a backup killed while its file is written leaves no temporary file past the next start, and others' files stay", async () => {
  const out = await mkdtemp(join(tmpdir(), 'pelverin-killed-backup-'));
  // Files of similar names that are not this program's to remove: another program's temporary file, one of this
  // program's naming whose process still runs (pid 1); and one whose process has ended, which the first backup
  // into this folder removes (nothing lists it for the start).
  const ended = spawn('true');
  await new Promise((resolve) => ended.on('exit', resolve));
  const foreign = ['.big.json.Ab12Cd', '.big.json.pelverin-partial-1-abcdef', 'big.json.pelverin-partial-2-x'];
  const stale = `.other.json.pelverin-partial-${ended.pid}-Zz09Yy`;
  for (const name of [...foreign, stale]) await writeFile(join(out, name), 'not the program’s');
  const ours = (names) =>
    names.filter((n) => /^\.big\.json\.pelverin-partial-\d+-[A-Za-z0-9]{6}$/.test(n) && !foreign.includes(n));
  try {
    const killed = await startProgram(x, { dataHome, env: { HOME: out }, script: backupScript });
    let partial;
    try {
      await clickAt(await killed.report('backupAt'));
      await choosePath(x, 'Save File', join(out, 'big.json'));
      // Killed as soon as the backup's temporary file holds some of it.
      partial = await waitFor(
        async () => {
          for (const name of ours(await readdir(out)))
            if ((await stat(join(out, name)).catch(() => null))?.size > 0) return name;
          return null;
        },
        { timeout: 300000, interval: 10, what: "the backup's temporary file to fill" },
      );
    } finally {
      await killNow(killed);
    }
    assert.ok(partial);
    assert.equal((await readdir(out)).includes('big.json'), false, 'nothing at the chosen name');

    const next = await startProgram(x, { dataHome, env: { HOME: out }, script: backupScript });
    try {
      await next.report('backupAt', 120000);
      assert.deepEqual(ours(await readdir(out)), [], 'the leftover is gone after the start');
      for (const name of foreign) assert.equal(await readFile(join(out, name), 'utf8'), 'not the program’s');
      assert.equal((await readdir(out)).includes(stale), false);
      // A backup into the folder now: done whole, and nothing else changed.
      await clickAt(await next.report('backupAt'));
      await choosePath(x, 'Save File', join(out, 'big.json'));
      assert.equal((await next.report('said', 300000)).text, 'Backup saved successfully.');
      await answerWindow(x, '^Pelverin$', 'Return');
    } finally {
      await next.stop();
    }
    assert.equal(Object.keys(JSON.parse(await readFile(join(out, 'big.json'), 'utf8')).files).length, imageCount);
    assert.deepEqual((await readdir(out)).filter((n) => n.includes('json')).sort(), ['big.json', ...foreign].sort());
  } finally {
    await removeFolder(out);
  }
});
