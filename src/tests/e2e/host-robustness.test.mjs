// The real program in a window under malformed bridge calls, navigation away from its page and a large text
// written in pieces: it keeps running, refuses with plain texts and writes the text byte for byte.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, mkdir, readFile, readdir, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  openRoom,
  closeRoom,
  startProgram,
  findWindow,
  pressKeys,
  typePath,
  choosePath,
  dismissDialog,
  removeFolder,
} from './session.mjs';

let x;
let home;

before(async () => ({ x, home } = await openRoom('pelverin-home-')));
after(() => closeRoom({ x, home }));

test('malformed and oversized bridge calls are each refused with a plain text, and the host keeps answering', async () => {
  const program = await startProgram(x, {
    dataHome: join(home, 'fuzz'),
    script: `(async () => {
      const calls = [];
      const sound = JSON.stringify({ op: 'hostWriteTextFile', args: { path: '/tmp/pelverin-fuzz.json', text: '{"a":[1]}' } });
      for (let n = 0; n < sound.length; n += 3) calls.push(sound.slice(0, n));              // cut off
      for (let i = 0; i < 60; i++) calls.push(sound.slice(0, 10) + String.fromCharCode(i * 7 % 128) + sound.slice(11, 30));
      calls.push('['.repeat(200000) + ']'.repeat(200000));
      calls.push('{"a":'.repeat(100000) + '1' + '}'.repeat(100000));
      calls.push('{"op":"appGetName","args":' + '['.repeat(200000) + ']'.repeat(200000) + '}');
      calls.push('{"op":"appGetName","args":' + '{"k":'.repeat(100000));
      calls.push(JSON.stringify({ op: 'x'.repeat(4 << 20) }));
      calls.push(JSON.stringify({ op: 'hostOpenUrl', args: { url: 'file:///' + 'u'.repeat(2 << 20) } }));
      calls.push('{"op":"' + '\\\\'.repeat(1 << 20));
      for (const op of [42, null, [], {}, true]) calls.push(JSON.stringify({ op }));
      for (const args of [[], 'text', 7]) calls.push(JSON.stringify({ op: 'hostShowMessage', args }));
      for (const message of [1, null, [], {}]) calls.push(JSON.stringify({ op: 'hostShowMessage', args: { message } }));
      calls.push(JSON.stringify({ op: 'hostWriteTextFileFromBlob', args: { path: 5, url: 'blob:app://localhost/0a' } }));
      calls.push(JSON.stringify({ op: 'hostWriteTextFileFromBlob', args: { path: '/tmp/pelverin-fuzz.json', url: 7 } }));
      for (const op of ['windowClose', 'windowSetSize', 'fsRemove', 'hostOpenWithProgram', 'HOSTSHOWMESSAGE', '', '__proto__'])
        calls.push(JSON.stringify({ op, args: {} }));
      for (let i = 0; i < 40; i++) calls.push(JSON.stringify({ op: 'unknown' + i.toString(36), args: { path: '/etc/passwd' } }));
      const values = [42, null, [1, 2], { op: 'appGetName' }, true];   // not a JSON text at all
      let refused = 0;
      const wrong = [];
      for (const call of [...calls, ...values]) {
        let answer;
        try { answer = JSON.parse(await window.webkit.messageHandlers.host.postMessage(call)); } catch (e) { answer = { thrown: String(e) }; }
        if (answer.ok === false && typeof answer.error === 'string' && answer.error.length > 0) refused++;
        else wrong.push(String(call).slice(0, 80) + ' -> ' + JSON.stringify(answer).slice(0, 120));
      }
      report({ fuzz: { tried: calls.length + values.length, refused, wrong, after: await hostApi.invoke('appGetName') } });
    })();`,
  });
  try {
    const fuzz = await program.report('fuzz', 180000);
    console.log(
      `window fuzz: ${fuzz.tried} malformed calls tried through the real window, ${fuzz.refused} refused with a text, host running`,
    );
    assert.deepEqual(fuzz.wrong, []);
    assert.ok(fuzz.tried >= 150);
    assert.equal(fuzz.refused, fuzz.tried);
    assert.equal(fuzz.after, 'Pelverin');
    assert.equal(program.proc.exitCode, null);
  } finally {
    await program.stop();
  }
});

test('the window stays on the app page: about:blank, about:srcdoc and other addresses are refused', async () => {
  const program = await startProgram(x, {
    dataHome: join(home, 'navigation'),
    script: `(async () => {
      if (sessionStorage.getItem('navigated')) return report({ reloaded: location.href });
      sessionStorage.setItem('navigated', '1');
      const root = document.getElementById('root');
      for (let i = 0; i < 100 && !(root && root.childElementCount > 0); i++) await new Promise((r) => setTimeout(r, 100));
      for (const address of ['about:blank', 'about:srcdoc', 'data:text/html,<p>elsewhere</p>', 'app://localhost.evil.example/']) {
        location.href = address;
        await new Promise((r) => setTimeout(r, 700));
      }
      report({ stayed: { href: location.href, rendered: root.childElementCount > 0 } });
    })();`,
  });
  try {
    assert.deepEqual(await program.report('stayed'), { href: 'app://localhost/index.html', rendered: true });
    assert.equal(program.lines.filter((l) => l.startsWith('probe: loaded')).length, 1, program.lines.join('\n'));
  } finally {
    await program.stop();
  }
});

test('a large text is written byte for byte from a blob of the page, replacing the old file whole', async () => {
  const out = await mkdtemp(join(tmpdir(), 'pelverin-large-text-'));
  const program = await startProgram(x, {
    dataHome: join(home, 'large-text'),
    env: { HOME: out },
    script: `(async () => {
      // 3.5 MB with surrogate pairs across the first megabyte boundaries, a lone half, quotes and escapes.
      const mb = 1024 * 1024;
      let text = '{"caf\\u00e9":"' + 'A'.repeat(mb - 15) + '\\ud83d\\ude00' + 'B'.repeat(mb - 1) + '\\ud83d\\ude00' + '"\\\\\\n\\ud800'
        + 'data:image/jpeg;base64,/9j/'.repeat(60000) + '"}';
      const path = await hostApi.dialog.hostChooseSavePath({ defaultPath: 'big.json', filters: [{ name: 'JSON', extensions: ['json'] }] });
      await hostApi.file.hostWriteTextFile(path, 'older');
      await hostApi.file.hostWriteTextFile(path, text);
      report({ written: { path, text } });
    })();`,
  });
  try {
    await pressKeys(x, await findWindow(x, '^Save File$'), 'Return');
    const { path, text } = await program.report('written', 60000);
    assert.equal(path, join(out, 'big.json'));
    assert.ok(text.length > 3 * 1024 * 1024);
    const bytes = await readFile(path);
    // The page's text as UTF-8, the lone half of a pair as U+FFFD.
    assert.ok(bytes.equals(Buffer.from(text.replace('\ud800', '\ufffd'), 'utf8')), `${bytes.length} bytes written`);
    assert.deepEqual(await readdir(out).then((n) => n.filter((f) => f.includes('big'))), ['big.json']);
  } finally {
    await program.stop();
    await removeFolder(out);
  }
});

test('the save dialog keeps the folder of a typed path when it completes the name with ".json"', async () => {
  const out = await mkdtemp(join(tmpdir(), 'pelverin-typed-'));
  await mkdir(join(out, 'elsewhere'));
  await writeFile(join(out, 'elsewhere', 'older.json'), 'keep');
  const program = await startProgram(x, {
    dataHome: join(home, 'typed'),
    env: { HOME: out },
    script: `(async () => {
      const filters = [{ name: 'JSON', extensions: ['json'] }];
      const typed = await hostApi.dialog.hostChooseSavePath({ defaultPath: 'pelverin-backup.json', filters });
      await hostApi.file.hostWriteTextFile(typed, '{"typed":true}');
      report({ typed });
      report({ existing: await hostApi.dialog.hostChooseSavePath({ defaultPath: 'pelverin-backup.json', filters }) });
    })();`,
  });
  try {
    // The dialog shows the home folder; the typed path names another one.
    await choosePath(x, 'Save File', join(out, 'elsewhere', 'new-backup'));
    assert.equal(await program.report('typed'), join(out, 'elsewhere', 'new-backup.json'));
    assert.equal(await readFile(join(out, 'elsewhere', 'new-backup.json'), 'utf8'), '{"typed":true}');
    assert.deepEqual(
      (await readdir(out)).filter((n) => n.endsWith('.json')),
      [],
    ); // nothing in the folder shown
    // A completed name that exists there keeps the dialog open on it: nothing is answered or replaced unasked.
    const dialog = await findWindow(x, '^Save File$');
    await typePath(x, dialog, join(out, 'elsewhere', 'older'));
    await x.x('xdotool', 'key', 'Return');
    if (process.env.PELVERIN_SHOTS)
      await x.x('import', '-window', dialog, join(process.env.PELVERIN_SHOTS, 'save-dialog-existing.png'));
    // Had the dialog answered with the existing file, the page would report it instead of null.
    await dismissDialog(x, dialog);
    assert.equal(await program.report('existing'), null);
    assert.equal(await readFile(join(out, 'elsewhere', 'older.json'), 'utf8'), 'keep');
  } finally {
    await program.stop();
    await removeFolder(out);
  }
});
