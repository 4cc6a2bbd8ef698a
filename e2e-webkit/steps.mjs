// The steps several tests walk before the part they check: the first-run set-up and a new safety file, typed
// through the screens as a user does.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { join } from 'node:path';

/** Walks the three set-up steps with the company name and the CEO's name. */
export async function setUpCompany(
  app,
  { name = 'Karoo Thermal Surveys (Pty) Ltd', ceo = 'Johan van der Merwe' } = {},
) {
  await app.waitText('Your company details');
  await app.type('e.g. ABC Contractors (Pty) Ltd', name);
  await app.click('Next');
  await app.type('e.g. Thabo Mokoena', ceo);
  await app.click('Next');
  await app.click('Finish setup');
  await app.waitText('No safety files yet');
}

/** Creates a safety file through the wizard's four steps, keeping every default choice. */
export async function createSafetyFile(app, { project = 'Substation survey', client = 'Eskarra Utilities' } = {}) {
  await app.click('New safety file');
  await app.type('e.g. Electrical maintenance', project);
  await app.type('Registered company name', client);
  await app.click('Next — select documents');
  await app.click('Next — personnel');
  await app.click('Next — appointees');
  await app.click('Create safety file');
  await app.waitText('Generate complete file →');
}

/**
 * Writes a scanned-page stand-in: a JPEG of the size and colour given, with a line of text on it; with `frame`,
 * a dark frame along its edges too, so that a picture of it shows whether the whole page is in it.
 */
export async function makeScan(
  folder,
  name,
  { width = 620, height = 877, colour = 'lightsteelblue', frame = false } = {},
) {
  const path = join(folder, name);
  const edge = Math.round(Math.min(width, height) * 0.04);
  const framing = frame
    ? [
        '-fill',
        'none',
        '-stroke',
        '#1F3057',
        '-strokewidth',
        String(edge),
        '-draw',
        `rectangle ${edge / 2},${edge / 2} ${width - edge / 2},${height - edge / 2}`,
        '-stroke',
        'none',
        '-fill',
        'black',
      ]
    : [];
  await promisify(execFile)('convert', [
    '-size',
    `${width}x${height}`,
    `xc:${colour}`,
    ...framing,
    '-pointsize',
    '40',
    '-draw',
    `text 40,80 '${name}'`,
    path,
  ]);
  return path;
}
