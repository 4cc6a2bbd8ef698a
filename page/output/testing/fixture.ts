// A complete safety file for the output's tests and benchmark: a company with logo and signature, workers with
// uploads, client pages, appointees, a risk assessment, a method statement, a saved edit and a custom line.
// Image entries of the FilesMap hold placeholders "page:<caption>"; the browser harness draws a real JPEG for
// each, the unit tests use them as they are (or a tiny data URL).
import type { AppState, FilesMap, Project, RegisterEntry } from '../../records/records';
import { registerCatalogue } from '../../catalogue/register';
import { freshCompany } from '../../records/company';
import { rollDate, parseIsoDate } from '../../records/dates';
import sheetList from './completeFileSheets.json';

/**
 * The complete file of the fixture safety file, each sheet as its document number and page label, in print
 * order. A JSON file of its own, so that the browser tests (plain Node) read the same list as the unit tests.
 */
export const completeFileSheets: readonly string[] = sheetList;

/** A date some days from a given day, as "YYYY-MM-DD". */
export function daysFrom(today: string, days: number): string {
  const d = parseIsoDate(today);
  if (!d) throw new Error(`not a date: ${today}`);
  return rollDate(d.year, d.month - 1, d.day - 1 + days);
}

/** The register of the fixture: the built-in entries at a fixed revision date, and one line of the user's own. */
export function fixtureRegister(): RegisterEntry[] {
  const register = registerCatalogue.map((entry) => ({ ...entry, revDate: '2026-03-05' }));
  register.push({
    id: 'custom-1',
    section: 'D',
    code: 'D18',
    title: 'Client Site Access Register',
    rev: '01',
    revDate: '2026-03-05',
    kind: 'template',
    custom: true,
  });
  return register;
}

/**
 * The saved edit of B03: a script, an event handler and a remote image, none of which may print; its table's row
 * classes are out of step with their positions and one cell is empty.
 */
export const hostileEditHtml =
  '<p onclick="window.__edited=1"><strong>1. Appointment details</strong></p>' +
  '<p>Edited letter text kept for this project.</p>' +
  '<script>window.__pwned = 1</script>' +
  '<img src="https://remote.invalid/tracker.png" alt="remote">' +
  '<img src="x" onerror="window.__pwned = 2" alt="broken">' +
  '<table><tbody><tr class="even"><td>Kept cell</td><td></td></tr><tr class="odd"><td>Second row</td><td>x</td></tr></tbody></table>';

export const fixtureProjectId = 'p-1';

export function fixtureProject(today: string): Project {
  return {
    id: fixtureProjectId,
    createdAt: '2026-03-01T08:00:00.000Z',
    fields: {
      projectNo: 'KTS-2026-014',
      projectName: 'Substation thermographic survey',
      siteName: 'Brakpan Substation',
      siteAddress: '12 Voortrekker Road, Brakpan',
      scope: 'Infrared survey of MV switchgear and transformers',
      startDate: '2026-04-01',
      endDate: '2026-04-10',
      fileDate: '2026-03-20',
      clientCompany: 'Eastgrid Utilities',
      clientContact: 'Thandi Nkosi',
      clientDesignation: 'Site Manager',
      clientPhone: '011 555 0101',
      clientEmail: 'thandi@eastgrid.test',
      compiledByName: '',
      compiledByDesignation: '',
      leadName: 'Pieter Jacobs',
      leadDesignation: 'Lead Thermographer',
      leadPhone: '082 555 0199',
      leadEmail: '',
      cameraModel: 'IR camera T-640',
      cameraCalDue: daysFrom(today, 200),
      thermographerCert: 'Level II thermographer',
      secondaryInstruments: 'Clamp meter',
      siteEmergencyNo: '011 555 0000',
      assemblyPoint: 'Main gate',
      nearestHospital: 'Brakpan Hospital',
    },
    selectedDocIds: [
      'A01',
      'A02',
      'A03',
      'A06',
      'A09',
      'B01',
      'B03',
      'B06',
      'B16',
      'B17',
      'B18',
      'B20',
      'C03',
      'C04',
      'C16',
      'custom-1',
      'gone-line',
    ],
    appointees: {
      B03: { name: 'Pieter Jacobs', designation: 'Construction Manager', id: '8001015009087' },
      B06: { name: 'Lerato Dlamini', designation: 'Risk Assessor', id: '' },
    },
    personnelIds: ['w-1', 'w-2'],
    ra: {
      assessor: '',
      date: '2026-03-18',
      rows: [
        {
          id: 'r-1',
          activity: 'Work in proximity to live electrical equipment',
          hazard: 'Arc flash',
          risk: 'Burns',
          persons: 'Employees',
          controls: 'Safe distances; permit to work.',
          l: 4,
          s: 4,
          rl: 2,
          rs: 2,
        },
        {
          id: 'r-2',
          activity: 'Use of hand tools',
          hazard: 'Cuts',
          risk: 'Injury',
          persons: 'Employees',
          controls: 'Inspected tools.',
          l: 3,
          s: 2,
          rl: 1,
          rs: 2,
        },
      ],
    },
    ms: {
      mode: 'generate',
      pages: [],
      overview: 'Survey of energised equipment\nfrom safe distances.',
      sequence: [
        { id: 's-1', step: 'Induction', detail: 'Site induction and permit.', resp: '' },
        { id: 's-2', step: 'Survey', detail: 'Scan each panel.', resp: 'Lead Thermographer' },
      ],
      plant: '',
      ppe: 'Safety footwear.',
      permits: 'Permit to work.',
      supervision: '',
      emergency: '',
    },
    overrides: { B03: { html: hostileEditHtml, date: '2026-03-19' }, B01: { html: '   ', date: '2026-03-19' } },
    clientUploads: { A10: { pages: ['cl-1', 'cl-2', 'cl-3'] }, A11: { pages: [] } },
  };
}

export function fixtureState(today: string): AppState {
  const company = freshCompany();
  Object.assign(company, {
    completed: true,
    name: 'Karoo Thermal Surveys (Pty) Ltd',
    short: 'Karoo Thermal',
    prefix: 'KTS-SF',
    reg: '2015/123456/07',
    vat: '4123456789',
    address: '5 Main Street, Benoni',
    tel: '011 555 0100',
    email: 'info@karoo.test',
    ceoName: 'Johan van der Merwe',
    ceoTitle: '',
    ceoPhone: '082 555 0100',
    dir2Name: 'Anna Botha',
    dir2Title: 'Technical Director',
    logoId: 'logo',
    sigId: 'sig',
  });
  return {
    company,
    companyDocs: [
      {
        id: 'cd-1',
        code: 'A06',
        label: 'COIDA Letter of Good Standing',
        pages: ['coida-1', 'coida-2'],
        issueDate: '',
        expiryDate: daysFrom(today, -1),
      },
      { id: 'cd-2', code: 'A06', label: 'COIDA renewal', pages: [], issueDate: '', expiryDate: '' },
      {
        id: 'cd-3',
        code: 'D10',
        label: 'Calibration certificate',
        pages: ['cal-1'],
        issueDate: '',
        expiryDate: daysFrom(today, 10),
      },
    ],
    people: [
      {
        id: 'w-1',
        name: 'Sipho Mokoena',
        idNumber: '9001015009088',
        designation: 'Thermographer',
        phone: '',
        idPages: ['id-1'],
        medicalPages: ['med-1'],
        medicalExpiry: daysFrom(today, 90),
        certs: [
          { id: 'c-1', label: 'Working at height', pages: ['cert-1'], expiry: daysFrom(today, 300) },
          { id: 'c-2', label: '', pages: ['cert-2'], expiry: '' },
        ],
      },
      {
        id: 'w-2',
        name: 'Johan Pretorius',
        idNumber: '',
        designation: '',
        phone: '',
        idPages: ['id-2'],
        medicalPages: [],
        medicalExpiry: '',
        certs: [],
      },
      {
        id: 'w-3',
        name: 'Not On Site',
        idNumber: '7001015009081',
        designation: 'Driver',
        phone: '',
        idPages: ['id-3'],
        medicalPages: ['med-3'],
        medicalExpiry: '',
        certs: [],
      },
    ],
    register: fixtureRegister(),
    projects: [fixtureProject(today)],
    activeProjectId: fixtureProjectId,
    registerRev: '01',
  };
}

/** The FilesMap of the fixture, images as "page:<caption>" placeholders (cl-3 is missing on purpose). */
export function fixtureFilePlaceholders(): FilesMap {
  const captions: Record<string, string> = {
    logo: 'logo',
    sig: 'signature',
    'coida-1': 'COIDA letter p1',
    'coida-2': 'COIDA letter p2',
    'cal-1': 'Calibration',
    'id-1': 'ID Sipho',
    'id-2': 'ID Johan',
    'id-3': 'ID other',
    'med-1': 'Medical Sipho',
    'med-3': 'Medical other',
    'cert-1': 'Height cert',
    'cert-2': 'Cert 2',
    'cl-1': 'Client page 1',
    'cl-2': 'Client page 2',
  };
  const files: FilesMap = {};
  for (const [id, caption] of Object.entries(captions)) files[id] = `page:${caption}`;
  return files;
}

/** The fixture's FilesMap with every placeholder replaced by the same tiny inline image (for unit tests). */
export function fixtureFiles(): FilesMap {
  const pixel =
    'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8/5+hHgAHggJ/PchI7wAAAABJRU5ErkJggg==';
  const files = fixtureFilePlaceholders();
  for (const id of Object.keys(files)) files[id] = pixel;
  return files;
}
