// One program per data folder: a second start on the same folder hands over to the first and ends; programs on
// different folders run side by side; without a session bus the lock file in the data folder still finds the
// first program, and the second start says so.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { openRoom, closeRoom, startProgram, findWindow, visibleWindows, pressKeys, waitFor } from './session.mjs';

const title = '^Pelverin — Ardensy Edition$';
let x;
let home;

before(async () => ({ x, home } = await openRoom('pelverin-instances-')));
after(() => closeRoom({ x, home }));

const loaded = /^probe: loaded app:\/\/localhost\/index\.html$/;

/** The ids of the visible main windows now. */
const mainWindows = () => visibleWindows(x, title);

test('a second start on the same data folder brings the first window forward and ends; only one window exists', async () => {
  const dataHome = join(home, 'same');
  const first = await startProgram(x, { dataHome });
  let second;
  try {
    await first.waitForOutput(loaded, 60000);
    const id = await findWindow(x, title);
    await x.x('xdotool', 'windowminimize', '--sync', id);
    await waitFor(async () => (await mainWindows()).length === 0, { what: 'the window to be minimized' });

    second = await startProgram(x, { dataHome });
    assert.deepEqual(await second.waitForExit(), { code: 0, signal: null });
    assert.ok(!second.lines.some((l) => loaded.test(l)), second.lines.join('\n'));
    // The first window is shown again, and it is the only one.
    await waitFor(async () => (await mainWindows()).length > 0, { what: 'the first window to be presented' });
    assert.deepEqual(await mainWindows(), [id]);
    assert.equal(first.proc.exitCode, null);
  } finally {
    await second?.stop();
    await first.stop();
  }
});

test('a start while the first window is still writing its last change waits for it to end, then opens its own', async () => {
  const dataHome = join(home, 'closing');
  // The first page takes a while to write its last change.
  const first = await startProgram(x, {
    dataHome,
    script: `(async () => {
      while (!window.pelverinCloseFlush) await new Promise((r) => setTimeout(r, 50));
      window.pelverinCloseFlush = () => new Promise((resolve) => setTimeout(() => resolve(true), 2000));
      report({ slow: true });
    })();`,
  });
  let second;
  try {
    assert.equal(await first.report('slow', 60000), true);
    await pressKeys(x, await findWindow(x, title), 'alt+F4');
    second = await startProgram(x, { dataHome });
    const firstEnded = first
      .waitForExit()
      .then((end) => ({ ...end, secondLoaded: second.lines.some((l) => loaded.test(l)) }));
    assert.deepEqual(await firstEnded, { code: 0, signal: null, secondLoaded: false });
    await second.waitForOutput(loaded, 60000);
    await waitFor(async () => (await mainWindows()).length === 1, { what: 'the second window to show' });
  } finally {
    await second?.stop();
    await first.stop();
  }
});

test('programs on two different data folders both run', async () => {
  const a = await startProgram(x, { dataHome: join(home, 'one') });
  const b = await startProgram(x, { dataHome: join(home, 'two') });
  try {
    await Promise.all([a.waitForOutput(loaded, 60000), b.waitForOutput(loaded, 60000)]);
    await waitFor(async () => (await mainWindows()).length === 2, { what: 'both windows to show' });
    assert.equal(a.proc.exitCode, null);
    assert.equal(b.proc.exitCode, null);
  } finally {
    await a.stop();
    await b.stop();
  }
});

test('without a session bus a second start on the same folder says the program is already open, then ends', async () => {
  const dataHome = join(home, 'no-bus');
  const env = { DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent/pelverin-test-bus' };
  const first = await startProgram(x, { dataHome, env });
  let second;
  try {
    await first.waitForOutput(loaded, 60000);
    second = await startProgram(x, { dataHome, env });
    // The box over nothing: the second start has no window of its own.
    await pressKeys(x, await findWindow(x, '^Pelverin$', 60000), 'Return');
    assert.deepEqual(await second.waitForExit(), { code: 1, signal: null });
    assert.match(
      second.stderr(),
      new RegExp(`Pelverin is already open with the data in ${join(dataHome, 'com.pelverin.ardensy')}\\.`),
    );
    assert.ok(!second.lines.some((l) => loaded.test(l)));
    assert.deepEqual((await mainWindows()).length, 1);
    assert.equal(first.proc.exitCode, null);
  } finally {
    await second?.stop();
    await first.stop();
  }
});
