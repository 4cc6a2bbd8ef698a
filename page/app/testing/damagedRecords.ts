// A corpus of damaged and malformed records for the robustness tests: a well-formed record with one member
// replaced by a value of the wrong shape, for every member a screen reads, and a few records damaged all over.
import type { AppState } from '../../records/records';

type Plain = Record<string, unknown>;

// The wrong shapes a member is given, each under the words that name the case.
const shapes: Record<string, () => unknown> = {
  'as text': () => 'damaged',
  'as null': () => null,
  'as an object': () => ({ a: 1, b: null }),
  'with null members': () => [null, null],
  'with junk members': () => [null, 7, 'x', [], true, { id: 5, name: { first: 'x' } }],
};

// The members that are damaged, as a path into the record, and the shapes each is given: a list becomes text,
// an object, or a list of junk; a record becomes text or null; a text becomes an object.
const listShapes = ['as text', 'as an object', 'with null members'];
const recordShapes = ['as text', 'as null'];
const members: Array<[path: string, shapes: string[]]> = [
  ...[
    'people',
    'companyDocs',
    'projects',
    'company.regionalContacts',
    'people.0.certs',
    'people.0.idPages',
    'companyDocs.0.pages',
    'projects.0.ra.rows',
    'projects.0.ms.sequence',
    'projects.0.ms.pages',
    'projects.0.selectedDocIds',
    'projects.0.personnelIds',
  ].map((path): [string, string[]] => [path, listShapes]),
  ...[
    'company',
    'people.0',
    'companyDocs.0',
    'projects.0.fields',
    'projects.0.ra',
    'projects.0.ra.rows.0',
    'projects.0.ms',
    'projects.0.overrides',
    'projects.0.overrides.B03',
    'projects.0.clientUploads',
    'projects.0.appointees',
  ].map((path): [string, string[]] => [path, recordShapes]),
  ['people', ['with junk members']],
  ['companyDocs', ['with junk members']],
  ['people.0.name', ['as an object']],
  ['companyDocs.0.expiryDate', ['as an object']],
  ['activeProjectId', ['as an object']],
];

function setAt(record: Plain, path: string, value: unknown): void {
  const keys = path.split('.');
  let at: unknown = record;
  for (const key of keys.slice(0, -1)) at = (at as Plain)[key];
  (at as Plain)[keys[keys.length - 1]] = value;
}

/** [name, record] for each case; the register stays a list, so that a restore accepts every one of them. */
export function damagedRecords(base: AppState): Array<[string, unknown]> {
  const copy = () => JSON.parse(JSON.stringify(base)) as Plain;
  const cases: Array<[string, unknown]> = [];
  for (const [member, names] of members) {
    for (const words of names) {
      const record = copy();
      setAt(record, member, shapes[words]());
      cases.push([`${member.replace(/\.0\b/g, '[0]')} ${words}`, record]);
    }
  }

  // Damaged all over: every list of the record holds junk, every record member is of the wrong kind.
  const junk = copy();
  for (const key of ['people', 'companyDocs', 'projects']) (junk[key] as unknown[]).push(null, 3, 'x', []);
  (junk.register as unknown[]).push(null, 'A04', { id: 7 }, { id: 'own', custom: true, section: 9, code: null });
  cases.push(['junk in every list', junk]);
  cases.push([
    'every member of the wrong kind',
    {
      company: [],
      companyDocs: {},
      people: 'none',
      register: [],
      projects: 'none',
      activeProjectId: {},
      registerRev: 3,
    },
  ]);
  cases.push(['a register and nothing else', { register: [] }]);
  const deep = copy();
  const project = (deep.projects as Plain[])[0];
  project.ra = { rows: [{ id: null, l: 'high', s: {}, rl: -1, rs: 9e99, controls: ['a'] }] };
  project.ms = { mode: 'upload', pages: [null, 5], sequence: 'none' };
  project.overrides = { B03: { html: { a: 1 } }, A05: { html: '<p><br></p>' }, A04: null };
  cases.push(['a safety file damaged inside every part', deep]);
  return cases;
}
