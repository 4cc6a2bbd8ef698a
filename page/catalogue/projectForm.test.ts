import { describe, expect, it } from 'vitest';
import { todayIso } from '../records/dates';
import { blankProjectFields, projectForm, projectFormFields } from './projectForm';

const formOrder = [
  'projectNo',
  'projectName',
  'siteName',
  'siteAddress',
  'scope',
  'startDate',
  'endDate',
  'fileDate',
  'clientCompany',
  'clientContact',
  'clientDesignation',
  'clientPhone',
  'clientEmail',
  'compiledByName',
  'compiledByDesignation',
  'leadName',
  'leadDesignation',
  'leadPhone',
  'leadEmail',
  'cameraModel',
  'cameraCalDue',
  'thermographerCert',
  'secondaryInstruments',
  'siteEmergencyNo',
  'assemblyPoint',
  'nearestHospital',
];

describe('projectForm', () => {
  it('has six groups in order whose fields joined are the 26 particulars in form order', () => {
    expect(projectForm.map((g) => [g.label, g.fields.length])).toEqual([
      ['Project', 8],
      ['Client', 5],
      ['Compiled by', 2],
      ['Responsible person on site', 4],
      ['Equipment on site', 4],
      ['Site emergency details', 3],
    ]);
    expect(projectFormFields.map((f) => f.key)).toEqual(formOrder);
  });

  it('marks exactly the two required fields, the wide ones and the date inputs, which have no example', () => {
    const keysWhere = (test: (f: (typeof projectFormFields)[number]) => boolean) =>
      projectFormFields.filter(test).map((f) => f.key);
    expect(keysWhere((f) => f.required === true)).toEqual(['projectName', 'clientCompany']);
    expect(keysWhere((f) => f.wide === true)).toEqual(['siteAddress', 'scope', 'secondaryInstruments']);
    expect(keysWhere((f) => f.type === 'date')).toEqual(['startDate', 'endDate', 'fileDate', 'cameraCalDue']);
    expect(keysWhere((f) => f.type === 'date' && f.placeholder !== undefined)).toEqual([]);
    expect(keysWhere((f) => f.hint !== undefined)).toEqual([
      'projectNo',
      'projectName',
      'scope',
      'endDate',
      'clientCompany',
      'clientContact',
      'compiledByName',
      'leadName',
      'cameraModel',
      'cameraCalDue',
      'siteEmergencyNo',
      'nearestHospital',
    ]);
  });

  it.each([
    ['projectName', 'Project name', 'e.g. Electrical maintenance — MV switchboards'],
    ['clientPhone', 'Phone', '+27 …'],
    ['cameraModel', 'Primary instrument / equipment', 'e.g. FLIR E96 · S/N …'],
    ['thermographerCert', 'Operator certification', 'e.g. Level 2 — cert no.'],
    ['nearestHospital', 'Nearest hospital / trauma unit', 'Name & town'],
  ])('%s reads %j with the example %j', (key, label, placeholder) => {
    const field = projectFormFields.find((f) => f.key === key)!;
    expect([field.label, field.placeholder]).toEqual([label, placeholder]);
  });

  it('keeps the hints word for word', () => {
    const hint = (key: string) => projectFormFields.find((f) => f.key === key)!.hint;
    expect(hint('clientCompany')).toBe(
      'Required. Client sign-off blocks in the file use the client contact below — never your own personnel.',
    );
    expect(hint('cameraModel')).toBe(
      'Main instrument or item of equipment. Calibration certificates upload under Company → D10.',
    );
    expect(hint('nearestHospital')).toBe(
      'Verify the name and number for THIS site — do not carry over from a previous project.',
    );
  });
});

describe('blankProjectFields', () => {
  it('gives every particular empty except the compilation date, the day the page was loaded', () => {
    const fields = blankProjectFields();
    expect(Object.keys(fields)).toEqual(formOrder);
    expect(Object.entries(fields).filter(([, v]) => v !== '')).toEqual([['fileDate', todayIso]]);
  });

  it('gives a new record each time', () => {
    const first = blankProjectFields();
    first.projectName = 'Changed';
    expect(blankProjectFields().projectName).toBe('');
  });
});
