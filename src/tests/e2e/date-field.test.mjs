// The date field in the product's engine: a date typed with real keys into the window is taken, a day that does
// not exist is refused under the field and not stored, and the calendar picks a day. The engine's own date
// input is typed into the same way, to show why the page does not use it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { openRoom, closeRoom, startProgram, findWindow, pressKeys, haveDisplayTools, probeBinary } from './session.mjs';
import { existsSync } from 'node:fs';

const title = 'Pelverin — Ardensy Edition';
let x;
let home;

before(async () => {
  ({ x, home } = await openRoom('pelverin-dates-'));
  // a busy machine can hold a key down past the repeat delay, which would type it twice
  await x.x('xset', 'r', 'off').catch(() => {});
});
after(() => closeRoom({ x, home }));

// Runs in the page after every load: the first load stores a finished company and loads again; the second
// opens the personnel screen, adds a worker and walks through the steps, reporting when keys are wanted.
const script = String.raw`
(async () => {
  const wait = async (check, ms = 60000) => {
    const until = performance.now() + ms;
    while (performance.now() < until) {
      const found = check();
      if (found) return found;
      await new Promise((r) => setTimeout(r, 50));
    }
    return null;
  };
  if (!localStorage.getItem('probe-seeded')) {
    localStorage.setItem('probe-seeded', '1');
    localStorage.setItem('pvn-arde-state-v1', JSON.stringify({
      company: { name: 'Date Test Ltd', ceoName: 'Ann Smith', completed: true }, register: [],
    }));
    location.reload();
    return;
  }
  const button = (text) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === text);
  (await wait(() => button('Personnel'))).click();
  (await wait(() => button('+ Add worker'))).click();
  const medical = await wait(() => document.querySelector('[data-box="medical"]'));
  const field = medical.querySelector('[data-date-field] input');
  const look = () => ({
    value: field.value,
    refused: medical.querySelector('[role="alert"]')?.textContent ?? '',
    badge: /EXPIRED|EXPIRES|DUE/.test(medical.textContent),
  });

  field.focus();
  report({ wantKeys: 'typed' });
  // the typed date is taken once it is whole: the badge, or the refusal, follows it
  await wait(() => field.value.length >= 10 && (look().badge || look().refused));
  report({ typed: look() });

  field.focus();
  field.select();
  report({ wantKeys: 'impossible' });
  await wait(() => medical.querySelector('[role="alert"]'));
  report({ impossible: look() });

  medical.querySelector('[data-date-field] button').click();
  const day = await wait(() => document.querySelector('[data-date-field] [data-date$="-09"]'));
  const picked = day.getAttribute('data-date');
  day.click();
  await wait(() => field.value === picked && look().badge);
  report({ picked: { ...look(), expected: picked } });

  const native = document.createElement('input');
  native.type = 'date';
  document.body.appendChild(native);
  native.focus();
  // the test presses F9 after the date's keys: every key before it has reached the page by then
  const done = new Promise((r) => document.addEventListener('keydown', (e) => e.key === 'F9' && r(), { capture: true }));
  report({ wantKeys: 'native' });
  await done;
  report({ native: { value: native.value } });
})().catch((e) => report({ failed: String(e && e.stack || e) }));
`;

test(
  'a date typed into the date field with real keys is stored; an impossible one is refused; the calendar picks',
  { skip: !haveDisplayTools || !existsSync(probeBinary) },
  async () => {
    const program = await startProgram(x, { script, dataHome: join(home, 'data') });
    try {
      const id = await findWindow(x, `^${title}$`);
      const typeKeys = async (text, ...after) => {
        await pressKeys(x, id, 'End');
        await x.x('xdotool', 'type', '--delay', '40', text);
        if (after.length) await pressKeys(x, id, ...after);
      };

      assert.equal(await program.report('wantKeys'), 'typed');
      await typeKeys('2026-03-05');
      const typed = await program.report('typed');
      assert.deepEqual(typed, { value: '2026-03-05', refused: '', badge: true });

      await program.waitForOutput(/"wantKeys":"impossible"/);
      await pressKeys(x, id, 'ctrl+a');
      await x.x('xdotool', 'type', '--delay', '40', '2026-02-30');
      await pressKeys(x, id, 'Tab');
      const impossible = await program.report('impossible');
      assert.equal(impossible.value, '2026-02-30');
      assert.match(impossible.refused, /^"2026-02-30" is not a date and was not saved\./);
      // the badge still shows the date stored before
      assert.equal(impossible.badge, true);

      const picked = await program.report('picked');
      assert.deepEqual(picked, { value: '2026-03-09', refused: '', badge: true, expected: '2026-03-09' });

      await program.waitForOutput(/"wantKeys":"native"/);
      await x.x('xdotool', 'type', '--delay', '40', '2026-03-05');
      await x.x('xdotool', 'key', 'F9');
      const native = await program.report('native');
      // printed for the record: what the engine's own date input made of the same keys
      console.log(`engine's own <input type="date"> typed "2026-03-05" holds ${JSON.stringify(native.value)}`);
      assert.ok(!program.lines.some((l) => l.includes('"failed"')), program.lines.join('\n'));
    } finally {
      await program.stop();
    }
  },
);
