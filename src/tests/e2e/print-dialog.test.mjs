// The window's print dialog starts ready to use: "Print to File" as a PDF named after the page's title in the
// user's documents folder (else the home folder), and after a print on the choices of that print. The test
// build reports what the dialog would start with, then prints to the test's file instead of showing it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { openRoom, closeRoom, startProgram, waitFor } from './session.mjs';

let x;
let root;
before(async () => ({ x, home: root } = await openRoom('pelverin-printdialog-')));
after(() => closeRoom({ x, home: root }));

/** Runs the program with the given home and folder settings, prints under each title in turn, and answers with
 * what the dialog would have started with each time. */
async function dialogStarts(name, { documents, titles, pdf }) {
  const home = join(root, name, 'home');
  const config = join(root, name, 'config');
  await mkdir(home, { recursive: true });
  await mkdir(config, { recursive: true });
  if (documents) {
    await mkdir(join(home, documents), { recursive: true });
    await writeFile(join(config, 'user-dirs.dirs'), `XDG_DOCUMENTS_DIR="$HOME/${documents}"\n`);
  }
  const script = `(async () => {
    for (const title of ${JSON.stringify(titles)}) {
      // The title reaches the window with a later frame: under load one frame is not always enough, so two.
      document.title = title;
      for (let n = 0; n < 2; n++) await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      // print() returns once the page has been printed, with the choices it was printed on kept
      window.print();
    }
  })();`;
  const program = await startProgram(x, {
    dataHome: join(root, name, 'data'),
    pdf,
    script,
    env: { HOME: home, XDG_CONFIG_HOME: config },
  });
  const printed = () => program.lines.filter((l) => l === 'probe: printed').length;
  try {
    const dialogLines = () => program.lines.filter((l) => l.startsWith('probe: print dialog '));
    await waitFor(() => dialogLines().length >= titles.length && printed() >= titles.length, {
      what: 'every print to start',
      detail: () => program.lines.join('\n'),
    });
    return { home, starts: dialogLines().map((l) => l.slice('probe: print dialog '.length)) };
  } finally {
    await program.stop();
  }
}

test('the first print offers a PDF file named after the title in the documents folder; the next starts where the last went', async () => {
  const out = join(root, 'chosen');
  await mkdir(out, { recursive: true });
  const { home, starts } = await dialogStarts('documents', {
    documents: 'Papers',
    titles: ['KTS-SF Site 4/5: North', 'KTS-SF Second file'],
    pdf: join(out, 'printed.pdf'),
  });
  const uri = (path) => pathToFileURL(path).href;
  assert.deepEqual(starts, [
    `Print to File | pdf | ${uri(join(home, 'Papers', 'KTS-SF Site 4 5 North.pdf'))}`,
    `Print to File | pdf | ${uri(join(out, 'KTS-SF Second file.pdf'))}`,
  ]);
});

test('without a documents folder the file is offered in the home folder', async () => {
  const { home, starts } = await dialogStarts('home', { titles: ['KTS-SF Home'], pdf: join(root, 'home.pdf') });
  assert.deepEqual(starts, [`Print to File | pdf | ${pathToFileURL(join(home, 'KTS-SF Home.pdf')).href}`]);
});
