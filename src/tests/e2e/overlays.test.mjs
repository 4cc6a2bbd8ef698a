// Overlays in the product's engine: on a first start the set-up wizard covers the window, and neither Tab nor
// Enter, typed with real keys, reaches the dashboard behind it; Escape does not close it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { openRoom, closeRoom, startProgram, findWindow, pressKeys, haveDisplayTools, probeBinary } from './session.mjs';

let x;
let home;
before(async () => ({ x, home } = await openRoom('pelverin-overlays-')));
after(() => closeRoom({ x, home }));

const script = String.raw`
(async () => {
  const wait = async (check) => {
    for (let k = 0; k < 1200 && !check(); k++) await new Promise((r) => setTimeout(r, 50));
    return check();
  };
  const website = await wait(() => document.querySelector('input[placeholder^="e.g. www"]'));
  const outside = [];
  document.addEventListener('focusin', (event) => {
    if (!event.target.closest('[data-overlay]')) outside.push(event.target.outerHTML.slice(0, 80));
  });
  document.addEventListener('keyup', (event) => {
    if (event.key === 'F2')
      report({
        after: {
          outside,
          wizardOpened: document.body.textContent.includes('Step 1 of 4'),
          setupOpen: Boolean(document.querySelector('dialog[data-overlay]:modal')),
        },
      });
  });
  website.focus();
  report({ ready: true });
})().catch((e) => report({ failed: String(e) }));
`;

test(
  'Tab, Escape and Enter typed into the set-up wizard never reach the dashboard behind it',
  { skip: !haveDisplayTools || !existsSync(probeBinary) },
  async () => {
    const program = await startProgram(x, { script, dataHome: join(home, 'data') });
    try {
      const id = await findWindow(x, '^Pelverin — Ardensy Edition$');
      await program.report('ready');
      for (let k = 0; k < 30; k++) await pressKeys(x, id, 'Tab');
      await pressKeys(x, id, 'Escape', 'Escape', 'Return', 'F2');
      assert.deepEqual(await program.report('after'), { outside: [], wizardOpened: false, setupOpen: true });
    } finally {
      await program.stop();
    }
  },
);

// A stored safety file whose document list is longer than the window.
const scrollScript = String.raw`
(async () => {
  const wait = async (check) => {
    for (let k = 0; k < 1200 && !check(); k++) await new Promise((r) => setTimeout(r, 50));
    return check();
  };
  if (!localStorage.getItem('probe-seeded')) {
    localStorage.setItem('probe-seeded', '1');
    localStorage.setItem('pvn-arde-state-v1', JSON.stringify({
      company: { name: 'Scroll Test Ltd', ceoName: 'Ann Smith', completed: true }, register: [],
      projects: [{ id: 'P1', fields: { projectName: 'Survey', clientCompany: 'Client' },
        selectedDocIds: Array.from({ length: 14 }, (_, k) => 'A' + String(k + 1).padStart(2, '0')) }],
      activeProjectId: 'P1',
    }));
    location.reload();
    return;
  }
  const page = document.scrollingElement;
  const row = await wait(() => document.querySelector('[data-doc-row="A05"]'));
  page.scrollTop = page.scrollHeight;
  const scrolledDashboard = page.scrollTop;
  row.click();
  await wait(() => document.body.textContent.includes('Back to file'));
  const docTop = page.scrollTop;
  [...document.querySelectorAll('button')].find((b) => b.textContent.includes('Back to file')).click();
  const button = (text) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === text);
  (await wait(() => button('Help ▾'))).click();
  (await wait(() => button('ℹ️ About Pelverin'))).click();
  page.scrollTop = 120;
  document.addEventListener('keyup', (event) => {
    if (event.key === 'F2') report({ after: { scrolledDashboard, docTop, behindDialog: page.scrollTop } });
  });
  report({ ready: true });
})().catch((e) => report({ failed: String(e) }));
`;

test(
  'a document opens at its top; the wheel over a dialog leaves the page behind it where it was',
  { skip: !haveDisplayTools || !existsSync(probeBinary) },
  async () => {
    const program = await startProgram(x, { script: scrollScript, dataHome: join(home, 'scroll') });
    try {
      const id = await findWindow(x, '^Pelverin — Ardensy Edition$');
      await program.report('ready');
      await x.x('xdotool', 'mousemove', '--window', id, '720', '450');
      for (let k = 0; k < 8; k++) await x.x('xdotool', 'click', '5');
      await pressKeys(x, id, 'F2');
      const after = await program.report('after');
      assert.ok(after.scrolledDashboard > 100, JSON.stringify(after));
      assert.deepEqual({ docTop: after.docTop, behindDialog: after.behindDialog }, { docTop: 0, behindDialog: 120 });
    } finally {
      await program.stop();
    }
  },
);
