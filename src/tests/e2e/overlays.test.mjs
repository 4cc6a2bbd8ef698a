// Overlays in the product's engine: on a first start the set-up wizard covers the window, and neither Tab nor
// Enter, typed with real keys, reaches the dashboard behind it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, rm } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startDisplay, startProgram, findWindow, keys, haveDisplayTools, probeBinary } from './session.mjs';

let x;
let home;
before(async () => {
  x = await startDisplay();
  home = await mkdtemp(join(tmpdir(), 'pelverin-overlays-'));
});
after(async () => {
  await x?.stop();
  if (home) await rm(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
});

const script = String.raw`
(async () => {
  const wait = async (check) => {
    for (let k = 0; k < 160 && !check(); k++) await new Promise((r) => setTimeout(r, 50));
    return check();
  };
  const website = await wait(() => document.querySelector('input[placeholder^="e.g. www"]'));
  const outside = [];
  document.addEventListener('focusin', (event) => {
    if (!event.target.closest('[data-overlay]')) outside.push(event.target.outerHTML.slice(0, 80));
  });
  document.addEventListener('keyup', (event) => {
    if (event.key === 'F2') report({ after: { outside, wizardOpened: document.body.textContent.includes('Step 1 of 4') } });
  });
  website.focus();
  report({ ready: true });
})().catch((e) => report({ failed: String(e) }));
`;

test('Tab and Enter typed into the set-up wizard never reach the dashboard behind it',
  { skip: !haveDisplayTools || !existsSync(probeBinary) }, async () => {
    const program = await startProgram(x, { script, dataHome: join(home, 'data') });
    try {
      const id = await findWindow(x, '^Pelverin — Ardensy Edition$');
      await program.report('ready', 30000);
      for (let k = 0; k < 30; k++) await keys(x, id, 'Tab');
      await keys(x, id, 'Return', 'F2');
      assert.deepEqual(await program.report('after'), { outside: [], wizardOpened: false });
    } finally {
      await program.stop();
    }
  });
