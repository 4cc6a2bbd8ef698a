// Closing right after the last key keeps that key: the window waits for the page to write its last change. A
// page whose web process ends unexpectedly is loaded again once, and the user is told; a second end soon after
// is told and left.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { join } from 'node:path';
import { openRoom, closeRoom, startProgram, findWindow, pressKeys, answerWindow, waitFor } from './session.mjs';

const title = '^Pelverin — Ardensy Edition$';
let x;
let home;

before(async () => ({ x, home } = await openRoom('pelverin-close-')));
after(() => closeRoom({ x, home }));

const waitHelpers = `
  const wait = async (find) => {
    for (let i = 0; i < 600; i++) {
      const found = find();
      if (found) return found;
      await new Promise((r) => setTimeout(r, 100));
    }
    return null;
  };
  // An enabled button whose text starts with the text.
  const button = (text) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim().startsWith(text) && !b.disabled);`;

test('a key typed into a field just before Alt+F4 is there at the next start, 20 times in a row', async (t) => {
  const dataHome = join(home, 'typing');
  // The first-run set-up, walked through in the page.
  const seeding = await startProgram(x, {
    dataHome,
    script: `${waitHelpers}
    (async () => {
      const type = async (placeholder, text) => {
        const input = await wait(() => document.querySelector(\`input[placeholder="\${placeholder}"]\`));
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, text);
        input.dispatchEvent(new Event('input', { bubbles: true }));
      };
      await type('e.g. ABC Contractors (Pty) Ltd', 'Close Test');
      (await wait(() => button('Next'))).click();
      await type('e.g. Thabo Mokoena', 'Ann Smith');
      (await wait(() => button('Next'))).click();
      (await wait(() => button('Finish setup'))).click();
      await wait(() => !button('Finish setup'));
      report({ seeded: true });
      window.webkit.messageHandlers.probe.postMessage('close');
    })().catch((e) => report({ seeded: String(e) }));`,
  });
  try {
    assert.equal(await seeding.report('seeded', 60000), true);
    assert.deepEqual(await seeding.waitForExit(), { code: 0, signal: null });
  } finally {
    await seeding.stop();
  }

  const openField = `${waitHelpers}
    (async () => {
      (await wait(() => button('Company'))).click();
      const label = await wait(() => [...document.querySelectorAll('label')].find((l) => l.textContent.startsWith('Registered company name')));
      const field = label.querySelector('input');
      field.focus();
      field.setSelectionRange(field.value.length, field.value.length);
      report({ name: field.value });
    })().catch((e) => report({ name: String(e) }));`;
  let expected = 'Close Test';
  for (const letter of 'abcdefghijklmnopqrst') {
    const program = await startProgram(x, { dataHome, script: openField });
    try {
      assert.equal(await program.report('name', 60000), expected);
      // The letter and the close go in one xdotool call, about 12 ms apart.
      const window = await findWindow(x, title);
      await pressKeys(x, window, letter, 'alt+F4');
      expected += letter;
      // The window manager now and then loses an Alt+F4 sent this way, and the window never hears of it: a window
      // still open well past the close's own limit (5 s for the last write, 3 s for the unload) is asked again.
      // A second close while one is under way changes nothing.
      const ended = () => program.proc.exitCode !== null || program.proc.signalCode !== null;
      await waitFor(ended, { timeout: 20000, what: 'the program to end' }).catch(async () => {
        t.diagnostic(`Alt+F4 after "${letter}" was not taken; sent again`);
        await pressKeys(x, window, 'alt+F4');
      });
      assert.deepEqual(await program.waitForExit(), { code: 0, signal: null });
      assert.doesNotMatch(program.stderr(), /could not write|did not confirm/);
    } finally {
      await program.stop();
    }
  }
  const last = await startProgram(x, { dataHome, script: openField });
  try {
    assert.equal(await last.report('name', 60000), expected);
  } finally {
    await last.stop();
  }
});

/** The web process of the program: its child named WebKitWebProcess. */
async function webProcessOf(program) {
  const { stdout } = await promisify(execFile)('ps', ['-o', 'pid=,comm=', '--ppid', String(program.proc.pid)]);
  const line = stdout.split('\n').find((l) => /WebKitWebProces/.test(l));
  assert.ok(line, `no web process under ${program.proc.pid}:\n${stdout}`);
  return Number(line.trim().split(/\s+/)[0]);
}

test('a page whose web process ends is loaded again once and the user is told; a second end soon after is only told', async () => {
  const program = await startProgram(x, { dataHome: join(home, 'crash') });
  const loads = () => program.lines.filter((l) => /^probe: loaded app:\/\/localhost\/index\.html$/.test(l)).length;
  try {
    await program.waitForOutput(/^probe: loaded /, 60000);
    process.kill(await webProcessOf(program), 'SIGKILL');
    await answerWindow(x, '^Pelverin$', 'Return');
    assert.match(
      program.stderr(),
      /The page of this window stopped unexpectedly \(it crashed\) and has been loaded again\. Changes made in the last seconds before it stopped may be missing\./,
    );
    await waitFor(() => loads() >= 2, { what: 'the page to load again', detail: () => program.lines.join('\n') });
    assert.equal(loads(), 2, program.lines.join('\n'));

    process.kill(await webProcessOf(program), 'SIGKILL');
    await answerWindow(x, '^Pelverin$', 'Return');
    assert.match(program.stderr(), /stopped unexpectedly again \(it crashed\) and has not been loaded again/);
    assert.equal(loads(), 2);
    assert.equal(program.proc.exitCode, null);
    await findWindow(x, title); // the window stays for the user to close
  } finally {
    await program.stop();
  }
});
