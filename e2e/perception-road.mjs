// The main road as a new user walks it, with a stop at every screen and dialog a person looks at on the way: the
// first-run set-up, the company and personnel screens, each step of the safety-file wizard, the dashboard with
// the new file, document control, a document and its editing, both builder tabs, the complete output's first
// sheets and the help menu with its screen and dialogs. The road is the same in both engines; `ui` drives the
// engine (click, type, upload, waitText, until, run) and `look(name)` is called at each stop, once the screen is
// up. `pages` are the image files of a scanned company document: a portrait page and a landscape one.

/** The stops of the road, in the order they are reached (the names of the reference images). */
export const stops = [
  'setup-1-company',
  'setup-2-people',
  'setup-3-branding',
  'dashboard-empty',
  'company',
  'company-document',
  'personnel',
  'wizard-1-project',
  'wizard-2-documents',
  'wizard-3-personnel',
  'wizard-4-appointees',
  'dashboard',
  'register',
  'register-sections',
  'document',
  'document-editing',
  'builder-risk-assessment',
  'builder-method-statement',
  'output',
  'output-sheets',
  'help-menu',
  'help-contents',
  'help-problem-report',
  'help-about',
  'help-update-check',
];

export async function walkRoad(ui, look, { pages }) {
  const seen = [];
  // What the road typed, as a user would: such a value may scroll in its field.
  const typed = [];
  const stop = async (name) => {
    seen.push(name);
    await look(name, typed);
  };
  const type = async (field, text) => {
    typed.push(text);
    await ui.type(field, text);
  };

  await ui.waitText('Your company details');
  await stop('setup-1-company');
  await type('e.g. ABC Contractors (Pty) Ltd', 'Karoo Thermal Surveys (Pty) Ltd');
  await ui.click('Next');
  await ui.waitText('Key people');
  await type('e.g. Thabo Mokoena', 'Johan van der Merwe');
  await stop('setup-2-people');
  await ui.click('Next');
  await ui.waitText('Branding — logo & signature');
  await stop('setup-3-branding');
  await ui.click('Finish setup');
  await ui.waitText('No safety files yet');
  await stop('dashboard-empty');

  await ui.click('Company');
  await ui.waitText('STATUTORY & COMPANY DOCUMENTS');
  await stop('company');
  await ui.click('+ Add document');
  await ui.upload('+ Add page(s)', pages);
  // The tiles show small previews made from the pages, drawn once they are made.
  await ui.until(() => {
    const tiles = [...document.querySelectorAll('[data-company-doc] img')];
    return tiles.length === 2 && tiles.every((img) => img.complete && img.naturalWidth > 0 && img.naturalWidth < 600);
  }, "the document's page tiles to show their previews");
  await ui.run(() => document.querySelector('[data-company-doc]').scrollIntoView({ block: 'center' }));
  await stop('company-document');
  await ui.click('Done');
  await ui.click('Personnel');
  await ui.waitText('No personnel loaded');
  await ui.click('+ Add worker');
  await type('Full name', 'Sipho Dlamini');
  await type('e.g. Technician', 'Thermographer');
  await stop('personnel');
  await ui.click('Done');

  await ui.click('New safety file');
  await ui.waitText('Step 1 of 4');
  await type('e.g. Electrical maintenance', 'Substation survey');
  await type('Registered company name', 'Eskarra Utilities');
  await stop('wizard-1-project');
  await ui.click('Next — select documents');
  await ui.waitText('Quality Policy');
  await stop('wizard-2-documents');
  await ui.click('Next — personnel');
  await ui.waitText('Sipho Dlamini');
  await stop('wizard-3-personnel');
  await ui.click('Next — appointees');
  await ui.waitText('Create safety file');
  await stop('wizard-4-appointees');
  await ui.click('Create safety file');
  await ui.waitText('Generate complete file →');
  await stop('dashboard');

  // Document control: its top, then scrolled on to the later sections (only the rows near the window are drawn,
  // so the two stops between them hold every built-in entry).
  await ui.click('Register');
  await ui.waitText('Document control');
  await stop('register');
  await ui.run(() => document.querySelector('[data-section="C"]').scrollIntoView({ block: 'start' }));
  await stop('register-sections');
  await ui.click('Done');
  await ui.waitText('Generate complete file →');

  await ui.click('SHE Policy Statement');
  await ui.waitText('Print / Save this document as PDF →');
  await stop('document');
  await ui.click('Edit this document');
  await ui.waitText('Editing — this project only.');
  await stop('document-editing');
  await ui.click('Cancel');
  await ui.click('← Back to file');

  await ui.click('Risk assessment & method statement');
  await ui.waitText('Risk Assessment & Method Statement');
  await ui.click('+ Blank activity');
  await type('Activity / task', 'Infrared scan of live switchgear');
  await type('What can cause harm', 'Arc flash');
  await stop('builder-risk-assessment');
  await ui.click('Method statement');
  await ui.waitText('Sequence of work');
  await stop('builder-method-statement');
  await ui.click('Done');
  await ui.waitText('Generate complete file →');

  await ui.click('Generate complete file →');
  await ui.until(
    () =>
      document.querySelector('section.sheet') !== null && document.querySelector('.output-shell[aria-busy]') === null,
    'the output to draw all its sheets',
  );
  await stop('output');
  await ui.run(() => document.querySelectorAll('section.sheet')[1].scrollIntoView({ block: 'start' }));
  await stop('output-sheets');
  await ui.click('← Back to project');
  await ui.waitText('Generate complete file →');

  await ui.click('Help ▾');
  await stop('help-menu');
  await ui.click('Contents / Help');
  await ui.waitText('USER GUIDE');
  await stop('help-contents');
  await ui.click('Done');
  await ui.waitText('Generate complete file →');
  await ui.click('Help ▾');
  await ui.click('Problem Report');
  await ui.waitText('Send Report');
  await stop('help-problem-report');
  await ui.click('Cancel');
  await ui.click('Help ▾');
  await ui.click('About Pelverin');
  await ui.waitText('Ardensy Edition — OHS Compliance');
  await stop('help-about');
  await ui.click('Close');
  await ui.click('Help ▾');
  await ui.click('Check for Updates');
  await ui.until(
    () => !document.body.innerText.includes('Checking for updates…'),
    'the update check to end (no update server answers here)',
  );
  await stop('help-update-check');
  await ui.click('Close');

  if (seen.join() !== stops.join()) throw new Error(`the road stopped at ${seen.join(', ')}`);
}
