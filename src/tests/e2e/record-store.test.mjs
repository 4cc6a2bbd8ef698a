// Moving from the record of earlier versions in the program's own engine (the test build in a window on a
// private X server): a record stored whole in local storage, with its images, is found member for member and
// image for image after start-up, after a restart, in a backup saved through the save dialog, and after that
// backup is restored into empty storage behind its confirmation.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, readFile, readdir } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as delay } from 'node:timers/promises';
import { openRoom, closeRoom, startProgram, findWindow, pressKeys, answerWindow, removeFolder } from './session.mjs';
import { differences, legacyImages, legacyKey, legacyRecord } from '../../../e2e/legacy-record.mjs';

let x;
let home;
before(async () => ({ x, home } = await openRoom('pelverin-migration-')));
after(() => closeRoom({ x, home }));

// Page-side helpers of the probe scripts: the two databases read as any page of the origin can.
const helpers = `
  const open = (name, version, upgrade) => new Promise((resolve, reject) => {
    const r = version ? indexedDB.open(name, version) : indexedDB.open(name);
    if (upgrade) r.onupgradeneeded = () => upgrade(r.result);
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
  const all = (db, store) => new Promise((resolve, reject) => {
    const tx = db.transaction(store, 'readonly');
    const keys = tx.objectStore(store).getAllKeys();
    const values = tx.objectStore(store).getAll();
    tx.oncomplete = () => resolve(Object.fromEntries(keys.result.map((k, i) => [k, values.result[i]])));
    tx.onerror = () => reject(tx.error);
  });
  const until = async (test, ms = 60000) => {
    for (const end = performance.now() + ms; performance.now() < end; await new Promise((r) => setTimeout(r, 100))) {
      const value = await test();
      if (value) return value;
    }
    throw new Error('timed out');
  };
  /** The record as the record store holds it, and the image store's images. */
  const stored = async () => {
    const record = await open('pvn-arde-record');
    const parts = await all(record, 'parts');
    record.close();
    const files = await open('pvn-arde-files', 1);
    const images = await all(files, 'files');
    files.close();
    // Each safety file is a part, its saved edits one part each.
    const project = (k) => ({
      ...parts[k].body,
      ...(parts[k].overrides && { overrides: Object.fromEntries(Object.entries(parts[k].overrides).map(([d, e]) => [d, parts[e]])) }),
    });
    const main = parts.main;
    return { state: main && { ...main.members, projects: main.projects.map(project) }, images };
  };
  const differences = ${differences};
  const expected = ${JSON.stringify(legacyRecord)};
  const expectedImages = ${JSON.stringify(legacyImages)};
  /** What start-up shows and stores, once the dashboard is up. */
  const check = async () => {
    await until(() => document.body.innerText.toLowerCase().includes(expected.company.name.toLowerCase()));
    // Stored changes are written a moment after they are made: give the store a few seconds to hold them.
    let found = [];
    await until(async () => {
      const { state, images } = await stored();
      found = state ? differences(state, images, expected, expectedImages) : ['no record stored'];
      return found.length === 0;
    }).catch(() => {});
    return {
      differences: found,
      legacy: localStorage.getItem(${JSON.stringify(legacyKey)}),
      // The logo is read from the image store once the dashboard is drawn.
      logoShown: await until(() => [...document.images].some((img) => img.src === expectedImages.logo1 && img.complete && img.naturalWidth === 1)).catch(() => false),
    };
  };
  const button = (text) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === text);
`;

// The storage an earlier version left: the record in local storage, the images in their store, and no record
// store (the page that runs this made one at its own start).
const seedLegacy = `(async () => {
    // The page's own start writes its record first; asked only once the store exists, so that asking never makes it.
    await until(async () => (await indexedDB.databases()).some((d) => d.name === 'pvn-arde-record') && (await (async () => {
      const record = await open('pvn-arde-record');
      try { return Boolean((await all(record, 'parts')).main); } finally { record.close(); }
    })().catch(() => false)));
    localStorage.setItem(${JSON.stringify(legacyKey)}, JSON.stringify(expected));
    const files = await open('pvn-arde-files', 1, (db) => db.createObjectStore('files'));
    await new Promise((resolve, reject) => {
      const tx = files.transaction('files', 'readwrite');
      for (const [id, image] of Object.entries(expectedImages)) tx.objectStore('files').put(image, id);
      tx.oncomplete = resolve;
      tx.onerror = () => reject(tx.error);
    });
    files.close();
    await new Promise((resolve, reject) => {
      const r = indexedDB.deleteDatabase('pvn-arde-record');
      r.onsuccess = resolve;
      r.onerror = () => reject(r.error);
      r.onblocked = () => reject(new Error('blocked'));
    });
    report({ seeded: true });
    window.webkit.messageHandlers.probe.postMessage('close');
  })();`;

async function run(dataHome, script, during = async () => {}, env = {}) {
  const program = await startProgram(x, { dataHome, script: helpers + script, env });
  try {
    await during(program);
    assert.deepEqual(await program.waitForExit(), { code: 0, signal: null }, program.lines.join('\n'));
    return program;
  } finally {
    await program.stop();
  }
}

const checkAndClose = `(async () => {
  try {
    report({ found: await check() });
  } catch (err) {
    report({ found: String(err) });
  }
  window.webkit.messageHandlers.probe.postMessage('close');
})();`;

test('a record of an earlier version, with its images, is all there after start-up, a restart and a backup round trip', async () => {
  const dataHome = join(home, 'data');
  await run(dataHome, seedLegacy, async (p) => assert.equal(await p.report('seeded'), true));

  const expectFound = async (p) =>
    assert.deepEqual(await p.report('found'), { differences: [], legacy: null, logoShown: true });
  await run(dataHome, checkAndClose, expectFound);
  await run(dataHome, checkAndClose, expectFound);

  // The dashboard's Backup, saved through the save dialog under the name it proposes in the home folder.
  const out = await mkdtemp(join(tmpdir(), 'pelverin-migration-backup-'));
  try {
    await run(
      dataHome,
      `(async () => {
      await check();
      button('Backup').click();
      report({ asked: true });
    })();`,
      async (p) => {
        assert.equal(await p.report('asked'), true);
        await answerWindow(x, '^Save File$', 'Return');
        await answerWindow(x, '^Pelverin$', 'Return'); // "Backup saved successfully."
        await pressKeys(x, await findWindow(x, '^Pelverin — Ardensy Edition$'), 'alt+F4');
      },
      { HOME: out },
    );
    const [name] = (await readdir(out)).filter((n) => n.startsWith('pelverin-backup-'));
    const backup = JSON.parse(await readFile(join(out, name), 'utf8'));
    assert.deepEqual(backup.files, legacyImages);
    assert.deepEqual(differences(backup.state, backup.files, legacyRecord, legacyImages), []);

    // Restored into empty storage through the dashboard's restore, confirmed in its box.
    const fresh = join(home, 'fresh');
    await run(
      fresh,
      `(async () => {
      await until(() => document.querySelector('[data-restore-input]'), 30000).catch(() => null);
      const input = document.querySelector('[data-restore-input]');
      if (!input) return report({ restored: 'no dashboard' });
      const picked = new DataTransfer();
      picked.items.add(new File([${JSON.stringify(JSON.stringify(backup))}], ${JSON.stringify(name)}, { type: 'application/json' }));
      input.files = picked.files;
      input.dispatchEvent(new Event('change', { bubbles: true }));
      report({ restored: await check() });
    })();`,
      async (p) => {
        await answerWindow(x, '^Pelverin$', 'alt+o'); // the restore's question: OK by its key (Enter answers Cancel)
        assert.deepEqual(await p.report('restored'), { differences: [], legacy: null, logoShown: true });
        await answerWindow(x, '^Pelverin$', 'Return'); // "Backup restored. …"
        await pressKeys(x, await findWindow(x, '^Pelverin — Ardensy Edition$'), 'alt+F4');
      },
    );
    await run(fresh, checkAndClose, expectFound);
  } finally {
    await removeFolder(out);
  }
});

test('a change made as the window closes, and one made 2 s before the program is killed, are there at the next start', async () => {
  const dataHome = join(home, 'changes');
  await run(dataHome, seedLegacy, async (p) => assert.equal(await p.report('seeded'), true));
  // A company name typed on the Company screen, as the user types it; then `after`.
  const typeName = (name, after = '') => `(async () => {
    await until(() => button('Company'), 30000);
    await until(async () => (await stored()).state, 30000);
    button('Company').click();
    const input = await until(() => [...document.querySelectorAll('input')].find((i) => i.value === expected.company.name || i.value.startsWith('Changed')), 15000);
    input.focus();
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, ${JSON.stringify(name)});
    input.dispatchEvent(new Event('input', { bubbles: true }));
    report({ typed: true });
    ${after}
  })().catch((err) => report({ typed: String(err) + ' ' + document.body.innerText.slice(0, 200) }));`;
  const storedName = async () => {
    const program = await startProgram(x, {
      dataHome,
      script:
        helpers +
        `(async () => {
        await until(() => button('Company'), 30000);
        await until(async () => (await stored()).state, 30000);
        report({ name: (await stored()).state.company.name });
        window.webkit.messageHandlers.probe.postMessage('close');
      })();`,
    });
    try {
      return await program.report('name');
    } finally {
      await program.stop();
    }
  };

  await run(
    dataHome,
    typeName('Changed as the window closes', `window.webkit.messageHandlers.probe.postMessage('close');`),
    async (p) => assert.equal(await p.report('typed', 60000), true),
  );
  assert.equal(await storedName(), 'Changed as the window closes');

  const killed = await startProgram(x, { dataHome, script: helpers + typeName('Changed 2 s before the end') });
  try {
    assert.equal(await killed.report('typed'), true);
    // The two seconds are what is checked: a change that old must already be stored when the program is killed.
    await delay(2000);
    killed.proc.kill('SIGKILL');
    await killed.waitForExit();
  } finally {
    await killed.stop();
  }
  assert.equal(await storedName(), 'Changed 2 s before the end');
});
