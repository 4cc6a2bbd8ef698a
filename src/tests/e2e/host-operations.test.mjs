// The host's core defaults called from the page through hostApi, in the real window: events, images, menus,
// paths, window and web-view queries with the maximize toggle, what stays refused, and the web view's own
// context menu.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { join } from 'node:path';
import {
  openRoom,
  closeRoom,
  startProgram,
  findWindow,
  findMenu,
  waitForClosed,
  waitFor,
  coverLayerScript,
} from './session.mjs';

// Screenshots of the menus, to look at, when PELVERIN_SHOTS names a folder.
const shots = process.env.PELVERIN_SHOTS;
const screenshot = (name) => (shots ? run('import', ['-window', 'root', join(shots, name)], { env: x.env }) : null);

const title = 'Pelverin — Ardensy Edition';
const run = promisify(execFile);
let x;
let home;
let png;
let jpeg;

before(async () => {
  ({ x, home } = await openRoom('pelverin-ops-'));
  const image = async (size, format) =>
    (await run('convert', ['-size', size, 'xc:red', `${format}:-`], { encoding: 'buffer' })).stdout.toString('base64');
  png = await image('3x2', 'png');
  jpeg = await image('5x4', 'jpeg');
});
after(() => closeRoom({ x, home }));

// Shared by the page scripts: an outcome of a call, and the bytes of a base64 text.
const helpers = `
  const outcome = async (p) => { try { return { value: await p }; } catch (e) { return { refused: e, plain: typeof e === 'string' }; } };
  const bytes = (b64) => Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
  const until = async (check) => { for (let i = 0; i < 600; i++) { if (await check()) return true; await new Promise((r) => setTimeout(r, 100)); } return false; };
`;

test('application information, paths, window queries and the maximize toggle answer; what the table does not list is refused', async () => {
  const program = await startProgram(x, {
    dataHome: join(home, 'queries'),
    script: `${helpers}
    (async () => {
      const h = hostApi;
      report({ answers: {
        app: [await h.app.getName(), await h.app.getVersion(), await h.app.getIdentifier()],
        paths: [
          await h.path.join('/home/u', 'files', '../backup.json'),
          await h.path.resolve('/tmp/a', 'b/../c'),
          await h.path.normalize('/a//b/./c/..'),
          await h.path.basename('/home/u/backup.json'),
          await h.path.basename('/home/u/backup.json', '.json'),
          await h.path.dirname('/home/u/backup.json'),
          await h.path.extname('/home/u/backup.json'),
        ],
        windowSize: await h.window.size(),
        viewSize: await h.webview.size(),
        viewPosition: await h.webview.position(),
        position: await h.window.position(),
        monitors: await h.window.monitors(),
        scaleFactor: await h.window.scaleFactor(),
        state: [await h.window.isMaximized(), await h.window.isMinimized(), await h.window.isFullscreen(), await h.window.isVisible(),
          await h.window.isFocused()],
        title: await h.window.title(),
        theme: await h.window.theme(),
      } });
      await h.window.toggleMaximize();
      const maximized = await until(() => h.window.isMaximized());
      const bigger = await h.window.size();
      await h.window.toggleMaximize();
      const restored = await until(async () => !(await h.window.isMaximized()));
      const refused = {};
      for (const op of ['windowSetSize', 'windowSetPosition', 'windowSetTitle', 'windowHide', 'windowClose', 'windowMinimize',
                        'hostWriteFile', 'hostRemove', 'hostRename', 'hostCopyFile', 'hostWatch', 'hostFileDetails'])
        refused[op] = await outcome(h.invoke(op, { path: '/tmp/x', title: 'x', width: 10, height: 10 }));
      report({ toggled: { maximized, bigger, restored, refused,
        relative: await outcome(h.invoke('pathJoin', { paths: 'not a list' })),
        showInFolder: await outcome(h.opener.hostShowInFolder('/etc/passwd')),
        title: document.title } });
    })();`,
  });
  try {
    const a = await program.report('answers');
    assert.deepEqual(a.app, ['Pelverin', '6.3.3', 'com.pelverin.ardensy']);
    assert.deepEqual(a.paths, ['/home/u/backup.json', '/tmp/a/c', '/a/b', 'backup.json', 'backup', '/home/u', '.json']);
    assert.deepEqual(a.windowSize, { width: 1440, height: 900 });
    assert.deepEqual(
      [a.viewSize, a.viewPosition],
      [
        { width: 1440, height: 900 },
        { x: 0, y: 0 },
      ],
    );
    // Centred on the 1920 × 1080 screen of the private X server.
    assert.ok(Math.abs(a.position.x - 240) <= 20 && Math.abs(a.position.y - 90) <= 40, JSON.stringify(a.position));
    assert.equal(a.monitors.length, 1);
    assert.deepEqual(
      [a.monitors[0].x, a.monitors[0].y, a.monitors[0].width, a.monitors[0].height, a.monitors[0].scaleFactor],
      [0, 0, 1920, 1080, 1],
    );
    assert.equal(a.scaleFactor, 1);
    assert.deepEqual(a.state, [false, false, false, true, true]);
    assert.equal(a.title, title);
    assert.ok(['light', 'dark'].includes(a.theme), a.theme);
    // The class that the installed desktop entry names as its window's.
    assert.match(
      await x.x('xprop', '-id', await findWindow(x, `^${title}$`), 'WM_CLASS'),
      /= "pelverin", "Pelverin"$/m,
    );

    const t = await program.report('toggled');
    assert.equal(t.maximized, true);
    assert.ok(t.bigger.width > 1440, JSON.stringify(t.bigger));
    assert.equal(t.restored, true);
    for (const [op, answer] of Object.entries(t.refused))
      assert.deepEqual(answer, { refused: `Operation not allowed: ${op}`, plain: true });
    assert.deepEqual(t.relative, {
      refused: 'Invalid argument to pathJoin: paths must be a list of texts',
      plain: true,
    });
    assert.equal(t.showInFolder.plain, true);
    assert.match(t.showInFolder.refused, /^Forbidden path: \/etc\/passwd/);
    assert.equal(t.title, title); // nothing retitled the page either
  } finally {
    await program.stop();
  }
});

test('events go from the page to its listeners and stop when unlistened; images are made, sized and released, and a reload releases them', async () => {
  const program = await startProgram(x, {
    dataHome: join(home, 'events'),
    script: `${helpers}
    (async () => {
      const h = hostApi;
      if (sessionStorage.getItem('kept-image')) {
        // After the reload: the old page's image is gone.
        report({ afterReload: await outcome(h.image.size(Number(sessionStorage.getItem('kept-image')))) });
        return;
      }
      const heard = [];
      const stop = await h.event.listen('saved', (e) => heard.push(e.payload));
      await h.event.listen('other', (e) => heard.push('other'));
      await h.event.emit('saved', { file: 'a.json', sizes: [1, 2] });
      await until(() => heard.length === 1);
      await stop();
      await h.event.emit('saved', 'after stop');
      // Events come in the order they were sent: once the next one is heard, the one before it would have been.
      await h.event.emit('other');
      await until(() => heard.includes('other'));
      const pngImage = await h.image.fromBytes(bytes(${JSON.stringify(png)}));
      const jpegImage = await h.image.fromBytes(bytes(${JSON.stringify(jpeg)}).buffer);
      const sizes = [await h.image.size(pngImage), await h.image.size(jpegImage)];
      await h.image.close(pngImage);
      report({ events: {
        heard,
        badName: await outcome(h.event.emit('has space')),
        sizes,
        closed: await outcome(h.image.size(pngImage)),
        closedAgain: await outcome(h.resource.close(pngImage)),
        gif: await outcome(h.image.fromBytes(bytes('R0lGODlhAQABAAAAACw='))),
        brokenPng: await outcome(h.image.fromBytes(bytes(${JSON.stringify(png)}).slice(0, 40))),
      } });
      sessionStorage.setItem('kept-image', String(jpegImage));
      location.reload();
    })();`,
  });
  try {
    const e = await program.report('events');
    assert.deepEqual(e.heard, [{ file: 'a.json', sizes: [1, 2] }, 'other']);
    assert.match(e.badName.refused, /^Invalid argument to eventEmit: the event name "has space"/);
    assert.deepEqual(e.sizes, [
      { width: 3, height: 2 },
      { width: 5, height: 4 },
    ]);
    assert.match(e.closed.refused, /^No image with the handle \d+$/);
    assert.match(e.closedAgain.refused, /^No resource with the handle \d+$/);
    assert.equal(e.gif.refused, 'The image is neither a PNG nor a JPEG image');
    assert.match(e.brokenPng.refused, /^The image could not be read: /);
    assert.match((await program.report('afterReload')).refused, /^No image with the handle \d+$/);
  } finally {
    await program.stop();
  }
});

test('a menu set on the window and a popped-up menu bring the chosen item to the page; changes show at once', async () => {
  const program = await startProgram(x, {
    dataHome: join(home, 'menus'),
    script: `${helpers}
    (async () => {
      const h = hostApi;
      let popup;
      // The check item chosen from the menu bar pops up the second menu.
      await h.event.listen('menu-item-chosen', (e) => {
        report({ chosen: e.payload });
        if (e.payload.id === 'grid') setTimeout(() => h.menu.popup(popup, 200, 150), 800);
      });
      const bar = await h.menu.create([
        { text: 'File', items: [
          { id: 'open', text: 'Open', enabled: false },
          { id: 'grid', text: 'Show grid', checked: false },
        ] },
      ]);
      await h.menu.setAsWindowMenu(bar);
      await h.menu.setEnabled(bar, 'open', true);
      await h.menu.setChecked(bar, 'grid', true);
      await h.menu.append(bar, [{ text: 'Help', items: [{ id: 'about', text: 'About' }] }]);
      await until(async () => (await h.webview.position()).y > 0);
      popup = await h.menu.create([{ id: 'copy', text: 'Copy' }, { separator: true }, { id: 'paste', text: 'Paste', enabled: false }]);
      report({ ready: { bar, popup, viewPosition: await h.webview.position(), viewSize: await h.webview.size(),
        duplicate: await outcome(h.menu.append(bar, [{ id: 'open', text: 'Again' }])),
        notCheck: await outcome(h.menu.setChecked(bar, 'open', true)) } });
    })();`,
  });
  try {
    const ready = await program.report('ready');
    assert.ok(ready.viewPosition.y >= 15 && ready.viewPosition.x === 0, JSON.stringify(ready.viewPosition));
    assert.equal(ready.viewSize.height, 900 - ready.viewPosition.y);
    assert.match(ready.duplicate.refused, /the menu already has an item with the id "open"$/);
    assert.equal(ready.notCheck.refused, 'The menu item "open" is not a check item');
    const id = await findWindow(x, `^${title}$`);
    const geometry = await x.x('xwininfo', '-id', id);
    const [left, top] = [/Absolute upper-left X: +(-?\d+)/, /Absolute upper-left Y: +(-?\d+)/].map((r) =>
      Number(geometry.match(r)[1]),
    );
    // The menu bar's first title, then its first item, enabled since; then its second, the check item that the
    // page checked, which the choice unchecks.
    const chooseInFile = async (...keyNames) => {
      program.lines.length = 0;
      // A click on the menu bar just after its last menu closed may be taken by that closing: click again.
      const menu = await waitFor(
        async () => {
          await x.x('xdotool', 'mousemove', String(left + 15), String(top + 8), 'click', '1');
          return findMenu(x, 5000).catch(() => null);
        },
        { what: 'the File menu to open', interval: 0 },
      );
      await screenshot('menu-bar.png');
      await x.x('xdotool', 'key', ...keyNames, 'Return');
      await waitForClosed(x, menu);
      return program.report('chosen');
    };
    await x.x('xdotool', 'windowactivate', '--sync', id);
    assert.deepEqual(await chooseInFile('Down'), { menu: ready.bar, id: 'open' });
    assert.deepEqual(await chooseInFile('Down', 'Down'), { menu: ready.bar, id: 'grid', checked: false });

    // The popped-up menu at (200, 150) in the web view: its first item.
    await findMenu(x);
    await screenshot('menu-popup.png');
    program.lines.length = 0;
    await x.x(
      'xdotool',
      'mousemove',
      String(left + 200 + 20),
      String(top + ready.viewPosition.y + 150 + 10),
      'click',
      '1',
    );
    assert.deepEqual(await program.report('chosen'), { menu: ready.popup, id: 'copy' });
  } finally {
    await program.stop();
  }
});

test("the web view's context menu offers no download, no new window and nothing that navigates or reloads; the editing items stay", async () => {
  const image = `data:image/png;base64,${png}`;
  const program = await startProgram(x, {
    dataHome: join(home, 'context-menu'),
    script: `${coverLayerScript}(async () => {
      const layer = await coverLayer('transparent');
      const place = (element, top) => {
        element.style.cssText = 'position:fixed;left:40px;top:' + top + 'px;width:120px;height:40px;display:block';
        layer.append(element);
        return element;
      };
      const link = place(document.createElement('a'), 40);
      link.href = 'app://localhost/index.html#elsewhere';
      const picture = document.createElement('img');
      picture.src = ${JSON.stringify(image)};
      picture.style.cssText = 'width:120px;height:40px;display:block';
      link.append(picture);
      place(document.createElement('input'), 140).value = 'some text';
      report({ placed: true });
    })();`,
  });
  try {
    assert.equal(await program.report('placed'), true);
    const id = await findWindow(x, `^${title}$`);
    await x.x('xdotool', 'windowactivate', '--sync', id);
    const menuAt = async (y) => {
      await x.x('xdotool', 'mousemove', '--window', id, '80', String(y), 'click', '3');
      const line = await program.waitForOutput(/^probe: context menu /);
      program.lines.splice(program.lines.indexOf(line), 1);
      const [kept, removed] = line
        .match(/^probe: context menu kept (.*); removed (.*)$/)
        .slice(1)
        .map((l) => l.split(' ').filter(Boolean));
      // A menu left with nothing in it is not shown at all.
      if (kept.some((a) => a !== 'separator')) {
        const menu = await findMenu(x);
        await screenshot(`context-menu-${y}.png`);
        await x.x('xdotool', 'key', 'Escape');
        await waitForClosed(x, menu);
      }
      return { kept, removed };
    };
    const navigation = ['go-back', 'go-forward', 'stop', 'reload', 'open-link'];
    const onImageLink = await menuAt(60);
    assert.deepEqual(onImageLink.removed.sort(), [
      'download-image-to-disk',
      'download-link-to-disk',
      'open-image-in-new-window',
      'open-link',
      'open-link-in-new-window',
    ]);
    assert.ok(
      onImageLink.kept.includes('copy-link-to-clipboard') && onImageLink.kept.includes('copy-image-to-clipboard'),
      onImageLink.kept.join(' '),
    );
    assert.ok(
      !onImageLink.kept.some((a) => a.startsWith('download') || a.endsWith('in-new-window')),
      onImageLink.kept.join(' '),
    );
    const inField = await menuAt(160);
    for (const action of ['cut', 'copy', 'paste', 'select-all'])
      assert.ok(inField.kept.includes(action), inField.kept.join(' '));
    assert.notEqual(inField.kept[0], 'separator');
    // On the page itself WebKit offers Back, Forward and Reload (Stop while loading): Reload would drop an edit
    // that is not saved yet.
    const onPage = await menuAt(500);
    assert.ok(
      ['go-back', 'go-forward', 'reload'].every((a) => onPage.removed.includes(a)),
      onPage.removed.join(' '),
    );
    for (const menu of [onImageLink, inField, onPage])
      assert.ok(!menu.kept.some((a) => navigation.includes(a)), menu.kept.join(' '));
  } finally {
    await program.stop();
  }
});
