// The real program (its test build) in a window on a private X server: the window, the page under its policy,
// the bridge, boxes and dialogs, storage across runs, navigation and printing.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { mkdtemp, readFile, readdir, mkdir, writeFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  openRoom,
  closeRoom,
  startProgram,
  findWindow,
  visibleWindows,
  pressKeys,
  answerWindow,
  typePath,
  choosePath,
  dismissDialog,
  waitFor,
  waitForClosed,
  probeBinary,
  removeFolder,
  slowStart,
  coverLayerScript,
} from './session.mjs';
import { waitForPdf } from './pdf-pages.mjs';

const title = 'Pelverin — Ardensy Edition';
let x;
let home;

before(async () => ({ x, home } = await openRoom('pelverin-home-')));
after(() => closeRoom({ x, home }));

test('the window opens centred at 1440 × 900 with its title, and cannot be made smaller than 1024 × 700', async () => {
  const program = await startProgram(x, { dataHome: join(home, 'window') });
  try {
    await program.waitForOutput(/^probe: loaded app:\/\/localhost\/index\.html$/);
    const id = await findWindow(x, `^${title}$`);
    const geometry = async () => {
      const info = await x.x('xwininfo', '-id', id);
      return {
        width: Number(info.match(/Width: (\d+)/)[1]),
        height: Number(info.match(/Height: (\d+)/)[1]),
        x: Number(info.match(/Absolute upper-left X: +(-?\d+)/)[1]),
        y: Number(info.match(/Absolute upper-left Y: +(-?\d+)/)[1]),
      };
    };
    const g = await geometry();
    assert.deepEqual([g.width, g.height], [1440, 900]);
    // Centred on the 1920 × 1080 screen (the frame may shift it by its title bar).
    assert.ok(Math.abs(g.x + g.width / 2 - 960) <= 20 && Math.abs(g.y + g.height / 2 - 540) <= 40, JSON.stringify(g));
    assert.match(await x.x('xprop', '-id', id, 'WM_NORMAL_HINTS'), /program specified minimum size: 1024 by 700/);
    assert.match(await x.x('xprop', '-id', id, '_NET_WM_NAME'), new RegExp(`"${title}"`));

    // The window manager gives the smallest size allowed in place of the one asked for.
    await x.x('xdotool', 'windowsize', id, '800', '500');
    const small = await waitFor(
      async () => {
        const now = await geometry();
        return now.width !== 1440 && now;
      },
      { what: 'the window to be resized' },
    );
    assert.ok(small.width >= 1024 && small.height >= 700, JSON.stringify(small));

    // Closing the window (the window manager's Alt+F4) ends the process at once, without a question.
    await pressKeys(x, id, 'alt+F4');
    assert.deepEqual(await program.waitForExit(), { code: 0, signal: null });
  } finally {
    await program.stop();
  }
});

test('the page runs under its policy: injected scripts, markup handlers and outside requests are refused', async () => {
  let outsideRequests = 0;
  const outside = createServer((req, res) => {
    outsideRequests++;
    res.writeHead(200, { 'Access-Control-Allow-Origin': '*' }).end('x');
  });
  await new Promise((r) => outside.listen(0, '127.0.0.1', r));
  const outsideUrl = `http://127.0.0.1:${outside.address().port}/`;
  const program = await startProgram(x, {
    dataHome: join(home, 'policy'),
    script: `(async () => {
      // The page's own script renders the application into #root (after it has read its stored data).
      const root = document.getElementById('root');
      for (let i = 0; i < 100 && !(root && root.childElementCount > 0); i++) await new Promise((r) => setTimeout(r, 100));
      // The window's policy refuses the script. WebKit applies the view's policy, as it would a header, in place
      // of the page's meta copy (which is for a plain browser; it holds the same text).
      const violations = [];
      document.addEventListener('securitypolicyviolation', (e) => violations.push(e.effectiveDirective));
      const injected = document.createElement('script');
      injected.textContent = 'window.__injected = true';
      document.head.append(injected);
      const button = document.createElement('button');
      button.setAttribute('onclick', 'window.__clicked = true');
      document.body.append(button);
      button.click();
      const image = (src) => new Promise((resolve) => {
        const i = new Image();
        i.onload = () => resolve(true);
        i.onerror = () => resolve(false);
        i.src = src;
      });
      const png = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=';
      const blob = URL.createObjectURL(new Blob([Uint8Array.from(atob(png), (c) => c.charCodeAt(0))], { type: 'image/png' }));
      let fetched = 'refused';
      try { await fetch(${JSON.stringify(outsideUrl)}); fetched = 'allowed'; } catch (e) {}
      report({ policy: {
        title: document.title,
        rendered: root ? root.childElementCount > 0 : null,
        injected: window.__injected === true,
        // two refused scripts (the element and the markup handler)
        refusedBy: violations.filter((d) => d.startsWith('script-src')).length,
        clicked: window.__clicked === true,
        dataImage: await image('data:image/png;base64,' + png),
        blobImage: await image(blob),
        outsideImage: await image(${JSON.stringify(outsideUrl + 'a.png')}),
        fetched,
        hostApi: typeof hostApi === 'object' && Object.isFrozen(hostApi) && Object.isFrozen(hostApi.dialog),
      } });
    })();`,
  });
  try {
    const policy = await program.report('policy');
    assert.deepEqual(policy, {
      title,
      rendered: true,
      injected: false,
      refusedBy: 2,
      clicked: false,
      dataImage: true,
      blobImage: true,
      outsideImage: false,
      fetched: 'refused',
      hostApi: true,
    });
    assert.equal(outsideRequests, 0);
  } finally {
    await program.stop();
    outside.close();
  }
});

test('bridge calls come back with values or plain refusal texts; navigation away and window.close() are refused', async () => {
  const program = await startProgram(x, {
    dataHome: join(home, 'bridge'),
    script: `(async () => {
      const outcome = async (p) => { try { return { value: await p }; } catch (e) { return { refused: e, plain: typeof e === 'string' }; } };
      report({ bridge: {
        name: await outcome(hostApi.invoke('appGetName')),
        write: await outcome(hostApi.file.hostWriteTextFile('/tmp/pelverin-never-picked.json', '{}')),
        openFile: await outcome(hostApi.opener.hostOpenUrl('file:///etc/passwd')),
        withProgram: await outcome(hostApi.opener.hostOpenWithProgram('/etc/passwd')),
        resize: await outcome(hostApi.invoke('windowSetSize', { width: 10, height: 10 })),
      } });
      location.href = 'https://example.com/';
      window.close();  // the page cannot close the window: the report below still comes
      setTimeout(() => report({ stayed: location.href }), 1500);
    })();`,
  });
  try {
    const bridge = await program.report('bridge');
    assert.deepEqual(bridge.name, { value: 'Pelverin' });
    assert.equal(bridge.write.plain, true);
    assert.match(bridge.write.refused, /^Forbidden path: \/tmp\/pelverin-never-picked\.json/);
    assert.deepEqual(bridge.openFile, { refused: 'Opening this URL is not allowed: file:///etc/passwd', plain: true });
    assert.deepEqual(bridge.withProgram, { refused: 'Operation not allowed: hostOpenWithProgram', plain: true });
    assert.deepEqual(bridge.resize, { refused: 'Operation not allowed: windowSetSize', plain: true });
    assert.equal(await program.report('stayed'), 'app://localhost/index.html');
    assert.equal(existsSync('/tmp/pelverin-never-picked.json'), false);
  } finally {
    await program.stop();
  }
});

test('confirmations answer OK and Cancel; alert returns before its box is closed', async () => {
  const program = await startProgram(x, {
    dataHome: join(home, 'boxes'),
    script: `(async () => {
      report({ first: await confirm('Delete the first safety file?') });
      report({ second: await confirm('Delete the second safety file?') });
      alert('Backup written.');
      report({ alertReturned: true });
    })();`,
  });
  try {
    await answerWindow(x, '^Pelverin$', 'Return');
    assert.equal(await program.report('first'), true);
    await answerWindow(x, '^Pelverin$', 'Escape');
    assert.equal(await program.report('second'), false);
    assert.equal(await program.report('alertReturned'), true);
    await answerWindow(x, '^Pelverin$', 'Return'); // still open after alert returned
    assert.deepEqual(await visibleWindows(x, '^Pelverin$'), []);
  } finally {
    await program.stop();
  }
});

test('Enter answers OK, or Cancel where the question says so; OK then needs a deliberate choice', async () => {
  // Each question has its own caption, so that the key goes to that box and not to the one just closed.
  const questions = [
    { name: 'Enter, no default given', opts: {}, key: 'Return', answer: true },
    { name: 'Enter, Cancel by default', opts: { defaultButton: 'cancel' }, key: 'Return', answer: false },
    { name: 'Space, Cancel by default', opts: { defaultButton: 'cancel' }, key: 'space', answer: false },
    { name: 'OK chosen, Cancel by default', opts: { defaultButton: 'cancel' }, key: 'alt+o', answer: true },
  ];
  const program = await startProgram(x, {
    dataHome: join(home, 'default-button'),
    script: `(async () => {
      for (const q of ${JSON.stringify(questions)})
        report({ [q.name]: await hostApi.dialog.hostAskOkCancel('Restoring replaces ALL current data with the backup. Continue?',
          { ...q.opts, title: q.name }) });
    })();`,
  });
  try {
    for (const q of questions) {
      await pressKeys(x, await findWindow(x, `^${q.name}$`), q.key);
      assert.equal(await program.report(q.name), q.answer, q.name);
    }
  } finally {
    await program.stop();
  }
});

test('the window draws the page behind an open question, one asked as soon as the page starts too', async () => {
  // The page fills itself with one colour and asks at once, before the window may have drawn it, as a start-up
  // message or a scripted restore does; while the box is open the page changes its colour every 300 ms. Behind
  // the box the window must come to show the page and then both of its colours: a window whose drawing the box
  // held up would stay blank or frozen.
  const colours = ['c81e1e', '1e50c8'];
  const program = await startProgram(x, {
    dataHome: join(home, 'drawing'),
    script: `${coverLayerScript}(async () => {
      const block = await coverLayer('#${colours[0]}');
      let turn = 0;
      const timer = setInterval(() => { block.style.background = '#' + ${JSON.stringify(colours)}[++turn % 2]; }, 300);
      const answer = await hostApi.dialog.hostAskOkCancel('Restoring replaces ALL current data with the backup. Continue?', { title: 'Question' });
      clearInterval(timer);
      report({ answer });
    })();`,
  });
  try {
    const box = await findWindow(x, '^Question$');
    const info = await x.x('xwininfo', '-id', await findWindow(x, `^${title}$`));
    const [left, top] = [/Absolute upper-left X: +(-?\d+)/, /Absolute upper-left Y: +(-?\d+)/].map((r) =>
      Number(info.match(r)[1]),
    );
    // A point of the page well away from the box, which opens over the window's middle.
    const pixel = async () => {
      const text = await x.x(
        'import',
        '-window',
        'root',
        '-crop',
        `1x1+${left + 60}+${top + 60}`,
        '-depth',
        '8',
        'txt:-',
      );
      return text.match(/#([0-9A-F]{6})/i)[1].toLowerCase();
    };
    const seen = [];
    for (
      const until = performance.now() + slowStart;
      colours.some((c) => !seen.includes(c)) && performance.now() < until;
    )
      seen.push(await pixel());
    if (process.env.PELVERIN_SHOTS)
      await x.x('import', '-window', 'root', join(process.env.PELVERIN_SHOTS, 'question-over-page.png'));
    assert.ok(
      colours.every((c) => seen.includes(c)),
      `behind the question: ${[...new Set(seen)].join(' ')}`,
    );
    assert.ok(
      (await x.x('xdotool', 'search', '--onlyvisible', '--name', '^Question$')).includes(box),
      'the box closed meanwhile',
    );
    await pressKeys(x, box, 'Escape');
    assert.equal(await program.report('answer'), false);
  } finally {
    await program.stop();
  }
});

test('the save dialog gives a path that can then be written, whole and again; cancelling gives null', async () => {
  const out = await mkdtemp(join(tmpdir(), 'pelverin-save-'));
  const target = join(out, 'chosen-backup.json');
  const program = await startProgram(x, {
    dataHome: join(home, 'save'),
    env: { HOME: out },
    script: `(async () => {
      const filters = [{ name: 'JSON', extensions: ['json'] }];
      report({ proposed: await hostApi.dialog.hostChooseSavePath({ defaultPath: 'pelverin-backup.json', filters }) });
      const path = await hostApi.dialog.hostChooseSavePath({ defaultPath: 'pelverin-backup.json', filters });
      await hostApi.file.hostWriteTextFile(path, JSON.stringify({ first: 'a much longer first backup'.repeat(100) }));
      // A lone half of a surrogate pair cannot be written as UTF-8: it arrives as U+FFFD, the rest intact.
      await hostApi.file.hostWriteTextFile(path, '{"second":"é\\ud83d"}');
      report({ saved: path });
      report({ cancelled: await hostApi.dialog.hostChooseSavePath({ defaultPath: 'other.json', filters }) });
      const typed = await hostApi.dialog.hostChooseSavePath({ defaultPath: 'other.json', filters });
      if (typed) await hostApi.file.hostWriteTextFile(typed, 'replaced');
      report({ typed });
    })();`,
  });
  try {
    // The dialog opens with the proposed name filled in, in the home folder: accepting it gives that path.
    await answerWindow(x, '^Save File$', 'Return');
    assert.equal(await program.report('proposed'), join(out, 'pelverin-backup.json'));
    await choosePath(x, 'Save File', target);
    assert.equal(await program.report('saved'), target);
    // The second, shorter write replaced the first completely.
    assert.equal(await readFile(target, 'utf8'), '{"second":"é\uFFFD"}');
    // No temporary file is left beside it.
    assert.deepEqual(
      (await readdir(out)).filter((n) => n.includes('backup')),
      ['chosen-backup.json'],
    );
    await answerWindow(x, '^Save File$', 'Escape');
    assert.equal(await program.report('cancelled'), null);
    // A name typed without ".json" is completed in the dialog; when a file of the completed name exists, the
    // dialog stays open instead of answering with it, so nothing is replaced unasked.
    await writeFile(join(out, 'older-backup.json'), 'keep');
    const fourth = await findWindow(x, '^Save File$');
    await typePath(x, fourth, join(out, 'older-backup'));
    await x.x('xdotool', 'key', 'Return');
    // Still open with the completed name, until Escape closes it: had the dialog answered with the name, the page
    // would report it instead of null.
    await dismissDialog(x, fourth);
    assert.equal(await program.report('typed'), null);
    assert.equal(await readFile(join(out, 'older-backup.json'), 'utf8'), 'keep');
  } finally {
    await program.stop();
    await removeFolder(out);
  }
});

test("on a German desktop the host's dialogs show GTK's own German button labels", async () => {
  // LANGUAGE picks GTK's translations without a generated locale. Each dialog is answered by the mnemonic of
  // its German Cancel label ("_Abbrechen": Alt+A), which an English "_Cancel" would not answer.
  const shots = process.env.PELVERIN_SHOTS;
  const program = await startProgram(x, {
    dataHome: join(home, 'german'),
    env: { LANGUAGE: 'de', LANG: 'C.UTF-8', LC_ALL: '' },
    script: `(async () => {
      report({ save: await hostApi.dialog.hostChooseSavePath({ defaultPath: 'backup.json', filters: [{ name: 'JSON', extensions: ['json'] }] }) });
      report({ open: await hostApi.dialog.hostChooseOpenPath({}) });
      // One label given by the page: the other is GTK's.
      report({ ask: await hostApi.dialog.hostAskOkCancel('Restore?', { okLabel: 'Restore' }) });
    })();`,
  });
  try {
    for (const [name, window] of [
      ['save', '^Save File$'],
      ['open', '^Open File$'],
      ['ask', '^Pelverin$'],
    ]) {
      const id = await findWindow(x, window);
      if (shots) await x.x('import', '-window', 'root', join(shots, `german-${name}.png`));
      await pressKeys(x, id, 'alt+a');
      await waitForClosed(x, id);
      assert.equal(await program.report(name), name === 'ask' ? false : null, name);
    }
  } finally {
    await program.stop();
  }
});

test('local storage and the image store persist across two runs in the same per-user folder, including a write made as the window closes', async () => {
  const dataHome = join(home, 'persist');
  const store = `const db = () => new Promise((resolve, reject) => {
      const r = indexedDB.open('pelverin-host-test', 1);
      r.onupgradeneeded = () => r.result.createObjectStore('files');
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    const tx = (d, mode, f) => new Promise((resolve, reject) => {
      const t = d.transaction('files', mode);
      const req = f(t.objectStore('files'));
      t.oncomplete = () => resolve(req.result);
      t.onerror = () => reject(t.error);
    });`;
  const first = await startProgram(x, {
    dataHome,
    script: `${store}
    (async () => {
      localStorage.setItem('pelverin-host-test', 'kept');
      // The page writes a change still waiting to be saved when it unloads: closing the window must let it.
      addEventListener('beforeunload', () => localStorage.setItem('pelverin-host-unload', 'written on close'));
      await tx(await db(), 'readwrite', (s) => s.put('data:image/png;base64,AAAA', 'img-1'));
      report({ stored: true });
      setTimeout(() => window.webkit.messageHandlers.probe.postMessage('close'), 500);
    })();`,
  });
  try {
    assert.equal(await first.report('stored'), true);
    assert.deepEqual(await first.waitForExit(), { code: 0, signal: null });
  } finally {
    await first.stop();
  }
  assert.ok(existsSync(join(dataHome, 'com.pelverin.ardensy')), 'the data folder is named by the identifier');
  const second = await startProgram(x, {
    dataHome,
    script: `${store}
    (async () => {
      report({ found: {
        text: localStorage.getItem('pelverin-host-test'),
        onClose: localStorage.getItem('pelverin-host-unload'),
        image: await tx(await db(), 'readonly', (s) => s.get('img-1')),
      } });
    })();`,
  });
  try {
    assert.deepEqual(await second.report('found'), {
      text: 'kept',
      onClose: 'written on close',
      image: 'data:image/png;base64,AAAA',
    });
  } finally {
    await second.stop();
  }
});

test('closing never asks, even when the page asks to stay: the page lets the window go', async () => {
  const program = await startProgram(x, {
    dataHome: join(home, 'no-question'),
    script: `(async () => {
      addEventListener('beforeunload', (e) => { e.preventDefault(); e.returnValue = 'Stay?'; });
      report({ ready: true });
    })();`,
  });
  try {
    assert.equal(await program.report('ready'), true);
    const id = await findWindow(x, `^${title}$`);
    // The web view asks before leaving only a page that the user has interacted with.
    await x.x('xdotool', 'windowactivate', '--sync', id);
    await x.x('xdotool', 'mousemove', '--window', id, '700', '450', 'click', '1');
    await pressKeys(x, id, 'alt+F4');
    assert.deepEqual(await program.waitForExit(), { code: 0, signal: null });
    // The window closed because the page let it go, not by force after waiting in vain for an answer.
    assert.ok(program.lines.includes('probe: view closed by the page'), program.lines.join('\n'));
  } finally {
    await program.stop();
  }
});

test('printing the page produces an A4 PDF', async () => {
  const out = await mkdtemp(join(tmpdir(), 'pelverin-print-'));
  const pdf = join(out, 'page.pdf');
  const program = await startProgram(x, {
    dataHome: join(home, 'print'),
    pdf,
    script: `(async () => {
    // Printed once the application has drawn itself.
    for (let i = 0; i < 600 && !document.querySelector('#root *'); i++) await new Promise((r) => setTimeout(r, 100));
    window.print();
  })();`,
  });
  try {
    await program.waitForOutput(/^probe: printed$/);
    await waitForPdf(pdf);
    const { stdout } = await promisify(execFile)('pdfinfo', [pdf]);
    assert.match(stdout, /Page size:\s+595(\.\d+)? x 84[12](\.\d+)? pts \(A4\)/);
    assert.match(stdout, /Pages:\s+[1-9]/);
  } finally {
    await program.stop();
    await removeFolder(out);
  }
});

test('Ctrl-clicks and target="_blank" clicks on web and mail links go to the system; other clicks stay in the window', async () => {
  // A stand-in for the system's browser and mail program: a desktop entry, registered as the handler of the
  // https and mailto schemes, that writes each address it is given to a file.
  const root = await mkdtemp(join(tmpdir(), 'pelverin-open-'));
  const opened = join(root, 'opened.txt');
  await mkdir(join(root, 'data/applications'), { recursive: true });
  await mkdir(join(root, 'config'), { recursive: true });
  await writeFile(join(root, 'record-url.sh'), `#!/bin/sh\necho "$1" >> '${opened}'\n`, { mode: 0o755 });
  await writeFile(
    join(root, 'data/applications/pelverin-test-handler.desktop'),
    `[Desktop Entry]\nType=Application\nName=Test handler\nExec=${join(root, 'record-url.sh')} %u\nMimeType=x-scheme-handler/https;x-scheme-handler/mailto;\nNoDisplay=true\n`,
  );
  await writeFile(
    join(root, 'config/mimeapps.list'),
    '[Default Applications]\nx-scheme-handler/https=pelverin-test-handler.desktop\nx-scheme-handler/mailto=pelverin-test-handler.desktop\n',
  );
  const program = await startProgram(x, {
    dataHome: join(root, 'data'),
    env: { XDG_CONFIG_HOME: join(root, 'config') },
    script: `(async () => {
      const click = (href, target, init = {}) => {
        const a = document.createElement('a');
        a.href = href;
        if (target) a.target = target;
        a.textContent = href;
        document.body.append(a);
        a.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, button: 0, ...init }));
        a.remove();
      };
      click('https://example.com/ctrl', '', { ctrlKey: true });
      click('https://example.com/blank', '_blank');
      click('mailto:support@pelverin.example', '_blank');
      click('https://example.com/alt', '_blank', { altKey: true });   // Alt held: left alone
      click('https://example.com/plain');                             // no target: the window's, which stays
      click('file:///etc/passwd', '_blank');                          // another scheme: not handed on
      const url = await hostApi.opener.hostOpenUrl('https://example.com/direct').then(() => 'opened', (e) => e);
      setTimeout(() => report({ done: { url, location: location.href } }), 1500);
    })();`,
  });
  try {
    assert.deepEqual(await program.report('done'), { url: 'opened', location: 'app://localhost/index.html' });
    const lines = await waitFor(
      async () => {
        const now = existsSync(opened) ? (await readFile(opened, 'utf8')).trim().split('\n') : [];
        return now.length >= 4 && now;
      },
      { what: `four addresses in ${opened}` },
    );
    assert.deepEqual(lines.sort(), [
      'https://example.com/blank',
      'https://example.com/ctrl',
      'https://example.com/direct',
      'mailto:support@pelverin.example',
    ]);
  } finally {
    await program.stop();
    await removeFolder(root);
  }
});

test('without a display the program stops at once with its stop message on standard error', async () => {
  const env = { ...process.env };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  const result = await promisify(execFile)(probeBinary, [], { env, timeout: slowStart }).then(
    () => ({ code: 0, stderr: '' }),
    (e) => ({ code: e.code, stderr: e.stderr }),
  );
  assert.equal(result.code, 1);
  assert.match(result.stderr, /^error while running Pelverin: cannot open the display\n$/m);
});
