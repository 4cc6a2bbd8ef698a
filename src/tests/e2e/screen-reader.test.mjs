// The program as a screen reader meets it: the window's accessible tree and focus events through AT-SPI, read
// along the main road (the first-run set-up, the dashboard, the safety-file wizard, company, personnel, a
// document, the builder, the output, the help menu and its dialogs), with the native boxes and dialogs on the
// way. Every control has a name; a field is named by its caption alone and says when it is required; step
// titles are headings; the help menu is a menu; and after a native window closes, the focus event names the
// control that opened it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { mkdtemp } from 'node:fs/promises';
import { join } from 'node:path';
import { tmpdir } from 'node:os';
import {
  openRoom,
  closeRoom,
  findWindow,
  answerWindow,
  dismissDialog,
  choosePath,
  waitFor,
  probeBinary,
  haveDisplayTools,
  removeFolder,
} from './session.mjs';
import { startReadProgram, haveAtspiTools, readable } from './atspi.mjs';

const title = 'Pelverin — Ardensy Edition';
const skip =
  !haveDisplayTools || !haveAtspiTools || !existsSync(probeBinary)
    ? 'needs Xvfb, openbox, xdotool, pyatspi and the test build'
    : false;

/** The roles a user acts on, each of which must be named. */
const controlRoles = new Set([
  'push button',
  'toggle button',
  'link',
  'check box',
  'radio button',
  'combo box',
  'entry',
  'password text',
  'spin button',
  'menu item',
  'check menu item',
  'radio menu item',
]);

let x;
let home;
let files;
let reader;

before(async () => {
  if (skip) return;
  ({ x, home } = await openRoom('pelverin-reader-'));
  files = await mkdtemp(join(tmpdir(), 'pelverin-reader-files-'));
  reader = await startReadProgram(x, { dataHome: join(home, 'data'), env: { HOME: files } });
});

after(async () => {
  await reader?.stop();
  if (files) await removeFolder(files);
  await closeRoom({ x, home });
});

/** The accessibles of the page (below the web view's document), each with its depth inside it. */
function pageNodes(nodes) {
  const at = nodes.findIndex((n) => n.role === 'document web');
  if (at < 0) return [];
  const page = [];
  for (let i = at + 1; i < nodes.length && nodes[i].depth > nodes[at].depth; i++) page.push(nodes[i]);
  return page;
}

const shown = (n) => n.states.includes('showing');

/**
 * What a screen reader would read wrong on the screen now: a control without a name, a field whose name holds
 * more than its caption (the required mark, the info marker's "i"). `everywhere` looks at the whole page, the
 * part scrolled out of view too; otherwise what is shown.
 */
function nameFaults(nodes, { everywhere = false } = {}) {
  const faults = [];
  for (const n of pageNodes(nodes)) {
    if (!controlRoles.has(n.role) || !(everywhere || shown(n))) continue;
    if (n.name.trim() === '') faults.push(`a ${n.role} without a name`);
    else if (n.role === 'entry' && (/\*/.test(n.name) || /(^|\s)i(\s|$)/.test(n.name)))
      faults.push(`the field "${n.name}" is named with its caption's marks`);
    else if (n.role === 'push button' && /^(i|×)$/.test(n.name)) faults.push(`a button named only "${n.name}"`);
  }
  return faults;
}

const find = (nodes, role, name) =>
  pageNodes(nodes).find((n) => n.role === role && (name instanceof RegExp ? name.test(n.name) : n.name === name));

/** Waits for the screen to show the accessible, then checks its names; resolves with the tree. */
async function screen(role, name, { everywhere = false } = {}) {
  const nodes = await reader.waitTree(
    (n) => n.role === role && (name instanceof RegExp ? name.test(n.name) : n.name === name),
    `a ${role} "${name}" on the screen`,
  );
  const faults = nameFaults(nodes, { everywhere });
  assert.deepEqual(faults, [], `on the screen of "${name}":\n${readable(pageNodes(nodes).filter(shown))}`);
  return nodes;
}

/** Checks the field: named by its caption alone, required or not, described by its hint when it has one. */
function assertField(nodes, name, { required = false, described = false } = {}) {
  const field = find(nodes, 'entry', name);
  assert.ok(field, `a field named "${name}" exactly:\n${readable(pageNodes(nodes).filter(shown))}`);
  assert.equal(field.states.includes('required'), required, `"${name}" required`);
  if (described) assert.notEqual(field.description, '', `"${name}" described by its hint`);
}

/**
 * Waits until the newest focus event names the control (a role and a name or pattern): what a screen reader
 * says when the focus arrives. Fails with the focus events seen meanwhile.
 */
async function focusLandsOn(role, name) {
  const seen = [];
  await waitFor(
    async () => {
      seen.push(...(await reader.focusEvents()));
      const last = seen[seen.length - 1];
      return last && last.role === role && (name instanceof RegExp ? name.test(last.name) : last.name === name);
    },
    { what: `a focus event on the ${role} "${name}"`, detail: () => JSON.stringify(seen.slice(-8)) },
  );
}

/** Types into the field, focused as a screen reader user moves to it. */
async function typeInto(name, text) {
  await reader.focus('entry', name);
  await x.x('xdotool', 'type', '--delay', '5', text);
}

/** Presses the control once it is there and enabled (a button the page enables as the user types). */
async function press(name, role = 'push button') {
  await reader.waitTree(
    (n) =>
      n.role === role && (name instanceof RegExp ? name.test(n.name) : n.name === name) && n.states.includes('enabled'),
    `the ${role} "${name}" enabled`,
  );
  await reader.act(role, name);
}

test(
  'the first-run set-up: fields named by their captions, required ones marked, titles as headings',
  { skip },
  async () => {
    await findWindow(x, `^${title}$`);
    await x.x('xdotool', 'windowactivate', '--sync', await findWindow(x, `^${title}$`));
    let nodes = await screen('heading', 'Your company details');
    assertField(nodes, 'Registered company name', { required: true, described: true });
    assertField(nodes, 'Document number prefix', { described: true });
    assert.ok(find(nodes, 'push button', 'About Registered company name'), 'the info marker says what it explains');
    await typeInto('Registered company name', 'Karoo Thermal Surveys (Pty) Ltd');
    await press('Next');

    // Each step's title is read as that step's own, and the focus starts on its first field.
    await focusLandsOn('entry', 'Full name');
    nodes = await screen('heading', 'Key people');
    assert.equal(find(nodes, 'heading', 'Your company details'), undefined, 'the first step title is gone');
    assertField(nodes, 'Full name', { required: true });
    await typeInto('Full name', 'Johan van der Merwe');
    await press('Next');

    // A step without a field to type in starts on its heading, which is seen to have the focus.
    await focusLandsOn('heading', 'Branding — logo & signature');
    await screen('push button', 'Upload image: Company logo');
    // The file chooser, cancelled, gives the focus back to the button that opened it, announced.
    await reader.focusEvents();
    await press('Upload image: Company logo');
    await dismissDialog(x, await findWindow(x, '^(Select|Open) File'));
    await focusLandsOn('push button', 'Upload image: Company logo');

    await press('Finish setup →');
    // The set-up closes with its button: the focus goes to the start of the dashboard, not to the page itself.
    await focusLandsOn('push button', 'Company');
  },
);

test('the help menu is a menu button with menu items; its dialogs name their fields', { skip }, async () => {
  let nodes = await screen('push button', 'Help');
  assert.ok(find(nodes, 'push button', 'Help').states.includes('expandable'), 'Help says it opens and closes');
  assert.equal(find(nodes, 'combo box', /Help/), undefined, 'Help is no combo box');
  await press('Help');
  nodes = await screen('menu', 'Help');
  const items = pageNodes(nodes).filter((n) => n.role === 'menu item');
  assert.deepEqual(
    items.map((n) => n.name.replace(/^\S+\s/, '')),
    ['Contents / Help', 'Problem Report', 'Check for Updates', 'About Pelverin'],
  );
  await press(/Problem Report/, 'menu item');
  nodes = await screen('dialog', /Problem/);
  assertField(nodes, 'Message');
  assertField(nodes, 'Contact e-mail (optional)');
  await press(/^(Cancel|Close)$/);
  await focusLandsOn('push button', 'Help');
});

test('a native box or dialog gives the focus back, announced, to the control that opened it', { skip }, async () => {
  await reader.focusEvents();
  await press('Backup');
  await dismissDialog(x, await findWindow(x, '^Save File$'));
  await focusLandsOn('push button', 'Backup');
});

test(
  'the safety-file wizard: captions name the fields, each step has its own title and forward button',
  { skip },
  async () => {
    await press('+ New safety file');
    let nodes = await screen('heading', 'Project details');
    assertField(nodes, 'Project name', { required: true, described: true });
    assertField(nodes, 'Client company', { required: true, described: true });
    assertField(nodes, 'Project start date');
    assert.ok(find(nodes, 'push button', 'Choose project start date from a calendar'));
    await typeInto('Project name', 'Substation survey');
    await typeInto('Client company', 'Eskarra Utilities');
    // The typed value is the field's value, not part of its name.
    assertField(await screen('entry', 'Client company'), 'Client company', { required: true, described: true });

    // A step of check boxes starts on its title; one with fields on its first field.
    const forward = [
      ['Next — select documents', 'Select documents for this file', ['heading', 'Select documents for this file']],
      [/^Next — personnel/, 'Personnel on site', ['heading', 'Personnel on site']],
      [/^Next — appointees/, 'Assign appointees', ['entry', 'Appointee name']],
    ];
    for (const [button, heading, [role, name]] of forward) {
      await press(button);
      await focusLandsOn(role, name);
      nodes = await screen('heading', heading);
    }
    assert.ok(find(nodes, 'push button', /^Create safety file/), readable(pageNodes(nodes).filter(shown)));
    assert.equal(find(nodes, 'push button', /^Next — select documents/), undefined, 'the first step button is gone');
    await press(/^Create safety file/);
  },
);

test('the dashboard names every document control, the rows scrolled out of view too', { skip }, async () => {
  const nodes = await screen('push button', 'Generate complete file →', { everywhere: true });
  const rows = pageNodes(nodes).filter((n) => n.role === 'push button' && !shown(n));
  assert.ok(rows.length > 20, `controls out of view: ${rows.length}`);
  assert.ok(find(nodes, 'push button', 'Upload pages for Letter of Good Standing (COIDA)'));
});

test(
  'document control: every title is a single-line field "Title"; a new line takes the focus on its title',
  { skip },
  async () => {
    await press('Register');
    const nodes = await screen('heading', 'Document control', { everywhere: true });
    // The re-issue's fields are named by their captions, without the placeholder or the date in them.
    assertField(nodes, 'Revision');
    assert.equal(find(nodes, 'entry', /e\.g\.|\d{4}-\d\d-\d\d/), undefined, readable(pageNodes(nodes)));
    const titles = pageNodes(nodes).filter((n) => n.name === 'Title');
    assert.ok(titles.length >= 20, readable(titles));
    for (const field of titles) {
      assert.equal(field.role, 'entry', readable([field]));
      assert.ok(field.states.includes('single line') && !field.states.includes('multi line'), readable([field]));
    }
    // A new line takes the focus on its title, announced as that field.
    await reader.focusEvents();
    await press('+ Add document');
    await focusLandsOn('entry', 'Title');
    await press('Done');
  },
);

test('company, personnel, a document and the builder: every control says what it acts on', { skip }, async () => {
  await press('Company');
  await screen('push button', 'Done');
  await press('Done');
  await press('Personnel');
  // Workers enough to run below the window: the cards out of view are skipped by layout, and their controls
  // must be named all the same.
  const removes = (all) => all.filter((m) => m.role === 'push button' && /^Remove worker/.test(m.name)).length;
  const workers = removes(await screen('push button', /^\+ Add worker/, { everywhere: true })) + 8;
  for (let n = workers - 7; n <= workers; n++) {
    await press(/^\+ Add worker/);
    await reader.waitTree((_node, _at, all) => removes(all) === n, `${n} workers`);
  }
  const people = await screen('push button', /^Remove worker/, { everywhere: true });
  assertField(people, 'Full name');
  const names = pageNodes(people).filter((n) => n.role === 'entry' && n.name === 'Full name');
  assert.equal(names.length, workers, `a field "Full name" for every worker:\n${readable(pageNodes(people))}`);
  assert.ok(
    names.some((n) => !shown(n)),
    'some workers out of view',
  );
  assert.ok(find(people, 'push button', /^Add pages to ID copy of/), 'the ID copy upload says whose it is');
  await press('Done');
  await press('Letter of Good Standing (COIDA)');
  await screen('push button', '← Back to file');
  await press('← Back to file');
  await press('Risk assessment & method statement');
  await screen('heading', 'Risk Assessment & Method Statement');
  await press('Done');
});

test(
  'the output: the focus starts on it, and after the "saved" box it is back on the save button',
  { skip },
  async () => {
    await press('Generate complete file →');
    await focusLandsOn('push button', /^← Back/);
    await screen('push button', 'Print / Save complete file as PDF →');
    await press('Print / Save complete file as PDF →');
    await choosePath(x, 'Save File', join(files, 'file.pdf'));
    await answerWindow(x, '^Pelverin$', 'Return');
    await focusLandsOn('push button', 'Print / Save complete file as PDF →');
  },
);
