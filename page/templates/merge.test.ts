import { describe, expect, it } from 'vitest';
import type { CompanyProfile, Project } from '../records/records';
import { companyFromStored, freshCompany } from '../records/company';
import { normaliseProject } from '../catalogue/safetyFiles';
import {
  companyPlaceholders,
  fillPlaceholders,
  formatDocNo,
  mergeTemplate,
  placeholderKeys,
  projectPlaceholders,
  registerControlNo,
  type PlaceholderMap,
} from './merge';

const sig = 'data:image/png;base64,iVBORw0KGgo=';

function company(over: Record<string, unknown> = {}): CompanyProfile {
  return companyFromStored({
    completed: true,
    name: 'Thermoscan Africa (Pty) Ltd',
    short: 'Thermoscan',
    prefix: 'TA-SF',
    reg: '',
    vat: '',
    address: '',
    town: 'Pretoria',
    region: 'Gauteng',
    tel: '012 345 6789',
    mobile: '082 123 4567',
    email: '',
    web: '',
    ceoName: 'Johan  van der Merwe',
    ceoTitle: 'Chief Executive',
    ceoPhone: '083 000 0001',
    ceoEmail: '',
    dir2Name: 'Anna Botha',
    dir2Title: 'Technical Director',
    dir2Phone: '083 000 0002',
    logoId: '',
    sigId: 'f1',
    regionalContacts: [],
    ...over,
  });
}

function project(fields: Record<string, unknown> = {}, appointees: unknown = {}): Project {
  return normaliseProject({
    id: 'p1',
    fields: {
      projectNo: 'P-2026-014',
      projectName: 'Substation survey',
      clientCompany: 'Metro Power',
      clientContact: 'Sipho Dlamini',
      clientDesignation: 'Plant Manager',
      clientPhone: '011 555 0000',
      siteName: 'Rosslyn Substation',
      siteAddress: '1 Main Road',
      scope: 'Thermographic survey',
      startDate: '2026-03-05',
      endDate: '2026-04-30',
      fileDate: '2026-02-20',
      leadName: 'Pieter Nel',
      leadDesignation: 'Lead Thermographer',
      siteEmergencyNo: '10177',
      assemblyPoint: 'Gate 2',
      nearestHospital: 'Rosslyn Clinic',
      ...fields,
    },
    appointees,
  });
}

const valueOf = (map: PlaceholderMap, key: string) => map.find(([k]) => k === key)?.[1];

describe('document numbers', () => {
  it.each([
    ['TA-SF', 'B03', 'TA-SF-B03', 'TA-SF-REG'],
    ['', 'B03', 'CO-SF-B03', 'CO-SF-REG'],
    [undefined, 'A04', 'CO-SF-A04', 'CO-SF-REG'],
    [' X ', 'C01', ' X -C01', ' X -REG'],
    ['', 'OTHER', 'CO-SF-OTHER', 'CO-SF-REG'],
  ])('prefix %j, code %s', (prefix, code, docNo, controlNo) => {
    const c = company({ prefix });
    expect(formatDocNo(c, code)).toBe(docNo);
    expect(formatDocNo(c, { code })).toBe(docNo);
    expect(registerControlNo(c)).toBe(controlNo);
  });

  it('numbers a custom register line like a built-in one', () => {
    expect(formatDocNo(company(), { code: 'D18' })).toBe('TA-SF-D18');
  });
});

describe('the placeholder map', () => {
  it('holds the 44 keys in substitution order, the company part first', () => {
    const map = projectPlaceholders(project(), 'B03', company(), sig);
    expect(map.map(([k]) => k)).toEqual([...placeholderKeys]);
    expect(map.slice(0, 18)).toEqual(companyPlaceholders(company(), sig));
  });

  // [key, company changes, field changes, appointees, expected]
  const cases: [string, Record<string, unknown>, Record<string, unknown>, unknown, string][] = [
    ['{{COMPANY_SHORT}}', {}, {}, {}, 'Thermoscan'],
    ['{{COMPANY_SHORT}}', { short: '' }, {}, {}, 'Thermoscan Africa (Pty) Ltd'],
    ['{{COMPANY_SHORT}}', { short: '  ' }, {}, {}, '  '],
    ['{{COMPANY_REGION}}', { region: undefined }, {}, {}, 'Pretoria'],
    ['{{CEO_INITIAL}}', {}, {}, {}, 'J. van der Merwe'],
    ['{{CEO_INITIAL}}', { ceoName: 'Johan' }, {}, {}, 'Johan'],
    ['{{CEO_TITLE}}', { ceoTitle: '' }, {}, {}, 'Managing Director'],
    ['{{CEO_TITLE_UPPER}}', { ceoTitle: '' }, {}, {}, 'MANAGING DIRECTOR'],
    ['{{CEO_TITLE_UPPER}}', { ceoTitle: 'Directeur général' }, {}, {}, 'DIRECTEUR GÉNÉRAL'],
    ['{{DIRECTOR2_TITLE_UPPER}}', {}, {}, {}, 'TECHNICAL DIRECTOR'],
    ['{{DIRECTOR2_TITLE_UPPER}}', { dir2Title: '' }, {}, {}, ''],
    ['{{DOC_PREFIX}}', { prefix: '' }, {}, {}, 'CO-SF'],
    ['{{PROJECT_NO}}', {}, { projectNo: 2026 }, {}, '2026'],
    ['{{PROJECT_NAME}}', {}, { projectName: { a: 1 } }, {}, ''],
    ['{{CLIENT_PHONE}}', {}, { clientPhone: null }, {}, ''],
    ['{{START_DATE}}', {}, {}, {}, '05 March 2026'],
    ['{{END_DATE}}', {}, { endDate: '2026-02-30' }, {}, '2026-02-30'],
    ['{{END_DATE}}', {}, { endDate: '—' }, {}, ''],
    ['{{DATE}}', {}, {}, {}, '20 February 2026'],
    ['{{DATE}}', {}, { fileDate: '' }, {}, ''],
    ['{{DURATION}}', {}, {}, {}, ''],
    ['{{CORLITH_SUPERVISOR}}', {}, {}, {}, 'Johan  van der Merwe'],
    ['{{SUPERVISOR_NAME}}', {}, {}, { B04: { name: 'Someone Else' } }, 'Pieter Nel'],
    ['{{CM_NAME}}', {}, {}, { B03: { name: 'Thandi Mokoena' } }, 'Thandi Mokoena'],
    ['{{CM_NAME}}', {}, {}, { B03: { name: '' } }, 'Pieter Nel'],
    ['{{CM_NAME}}', {}, {}, null, 'Pieter Nel'],
    ['{{EFFECTIVE_DATE}}', {}, {}, {}, '05 March 2026'],
    ['{{EFFECTIVE_DATE}}', {}, { startDate: '' }, {}, '20 February 2026'],
    ['{{REVIEW_DATE}}', {}, {}, {}, '30 April 2026'],
    [
      '{{APPOINTEE_NAME}}',
      {},
      {},
      { B06: { name: 'Lerato Khumalo', designation: 'Risk Assessor', id: '8001015009087' } },
      'Lerato Khumalo',
    ],
    ['{{APPOINTEE_NAME}}', {}, {}, {}, 'Pieter Nel'],
    ['{{APPOINTEE_NAME}}', {}, { leadName: '' }, {}, ''],
    ['{{APPOINTEE_ID}}', {}, {}, { B06: { name: 'Lerato Khumalo', id: '8001015009087' } }, '8001015009087'],
    ['{{APPOINTEE_ID}}', {}, {}, {}, ''],
    ['{{APPOINTEE_DESIGNATION}}', {}, {}, { B06: { name: 'Lerato Khumalo' } }, 'Lead Thermographer'],
    ['{{NAME}}', {}, {}, { B06: { name: 'Lerato Khumalo' } }, 'Lerato Khumalo'],
    ['{{DESIGNATION}}', {}, {}, { B06: { designation: 'Risk Assessor' } }, 'Risk Assessor'],
    ['{{CEO_SIG_SRC}}', {}, {}, {}, sig],
  ];
  it.each(cases)('%s with %j %j %j', (key, companyOver, fieldsOver, appointees, expected) => {
    const map = projectPlaceholders(project(fieldsOver, appointees), 'B06', company(companyOver), sig);
    expect(valueOf(map, key)).toBe(expected);
  });

  it.each([
    ['absent', undefined],
    ['a remote address', 'https://example.test/sig.png'],
    ['a script URL', 'javascript:alert(1)'],
  ])('takes no signature source when it is %s', (_, src) => {
    expect(valueOf(companyPlaceholders(company(), src), '{{CEO_SIG_SRC}}')).toBe('');
  });

  it('fills only the defaults for a blank safety file of a new company', () => {
    const map = projectPlaceholders(normaliseProject({}), 'B03', freshCompany(), undefined);
    expect(map).toHaveLength(44);
    expect(valueOf(map, '{{CEO_TITLE}}')).toBe('Managing Director');
    expect(valueOf(map, '{{DOC_PREFIX}}')).toBe('CO-SF');
    expect(map.filter(([, v]) => v !== '').map(([k]) => k)).toEqual([
      '{{CEO_TITLE}}',
      '{{CEO_TITLE_UPPER}}',
      '{{DOC_PREFIX}}',
      '{{REGIONAL_CONTACT_ROWS}}',
    ]);
  });

  it('builds the regional contact rows, skipping blank contacts and escaping their texts', () => {
    const contacts = [
      { service: 'Ambulance', number: '10177' },
      { service: '', number: '' },
      { service: 'Fire & Rescue', number: '' },
      { number: '<112>' },
      'not a contact',
    ];
    expect(valueOf(companyPlaceholders(company({ regionalContacts: contacts })), '{{REGIONAL_CONTACT_ROWS}}')).toBe(
      '<tr class="even"><td>Ambulance</td><td>10177</td></tr>\n' +
        '<tr class="odd"><td>Fire &amp; Rescue</td><td></td></tr>\n' +
        '<tr class="even"><td></td><td>&lt;112&gt;</td></tr>',
    );
    expect(valueOf(companyPlaceholders(company({ regionalContacts: [] })), '{{REGIONAL_CONTACT_ROWS}}')).toBe('');
  });
});

describe('fillPlaceholders', () => {
  const map = (name: string): PlaceholderMap => projectPlaceholders(project(), 'B03', company({ name }), sig);

  it.each([
    ['escapes & < > " \'', `A & B <x> "q" O'Neil`, 'A &amp; B &lt;x&gt; &quot;q&quot; O&#39;Neil'],
    ['prints pattern syntax as typed', '$& $1 $$ $`', '$&amp; $1 $$ $`'],
    ['prints an empty value as an em dash', '', '—'],
    ['keeps blanks as a value', '  ', '  '],
    ['expands a later key held in a value', 'See {{PROJECT_NO}}', 'See P-2026-014'],
  ])('%s', (_, name, expected) => {
    expect(fillPlaceholders('<p>{{COMPANY_NAME}}</p>', map(name))).toBe(`<p>${expected}</p>`);
  });

  it('leaves an earlier key held in a value as typed', () => {
    const m = projectPlaceholders(project({ siteName: 'X {{COMPANY_NAME}}' }), 'B03', company(), sig);
    expect(fillPlaceholders('<p>{{SITE_NAME}}</p>', m)).toBe('<p>X {{COMPANY_NAME}}</p>');
  });

  it('replaces every occurrence, prints nothing for empty contact rows and "—" for the duration', () => {
    const text = '{{DOC_PREFIX}}-C01 and {{DOC_PREFIX}}-C10 [{{REGIONAL_CONTACT_ROWS}}] {{DURATION}} {{UNKNOWN}}';
    expect(fillPlaceholders(text, map('x'))).toBe('TA-SF-C01 and TA-SF-C10 [] — {{UNKNOWN}}');
  });
});

describe('mergeTemplate', () => {
  const company_row =
    '<tr class="odd"><td><strong>Appointed by (OHS Act s16(1))</strong></td><td>{{CEO_NAME}}</td><td>{{CEO_TITLE}}</td><td><img class="sig-img" src="{{CEO_SIG_SRC}}" alt="signature" /></td><td>06 July 2026</td></tr>';
  const acceptance_row =
    '<tr class="even"><td><strong>Accepted by (Appointee)</strong></td><td><em>{{NAME}}</em></td><td><em>{{DESIGNATION}}</em></td><td></td><td><em>{{DATE}}</em></td></tr>';
  const client_row =
    '<tr class="odd"><td><strong>Approved — Client</strong></td><td><em>{{NAME}}</em></td><td><em>{{DESIGNATION}}</em></td><td></td><td><em>{{DATE}}</em></td></tr>';
  const client_only_row = '<tr class="even"><td><strong>Client file date</strong></td><td><em>{{DATE}}</em></td></tr>';
  const date_row = '<tr class="odd"><td><strong>Assessment date</strong></td><td><em>{{DATE}}</em></td></tr>';
  const body = '<p><em>{{APPOINTEE_NAME}}</em> · <em>{{DATE}}</em> · <em>{{APPOINTEE_ID}}</em></p>';

  const appointed = { B03: { name: 'Thandi Mokoena', designation: 'Construction Manager', id: '' } };

  // [row, fields, appointees, expected cells]
  const rows: [string, string, Record<string, unknown>, unknown, string][] = [
    [
      'acceptance row: appointee, blank date',
      acceptance_row,
      {},
      appointed,
      '<em>Thandi Mokoena</em></td><td><em>Construction Manager</em></td><td></td><td><em></em>',
    ],
    [
      'acceptance row without appointee: responsible person',
      acceptance_row,
      {},
      {},
      '<em>Pieter Nel</em></td><td><em>Lead Thermographer</em></td><td></td><td><em></em>',
    ],
    [
      'acceptance row with nobody: blanks, not dashes',
      acceptance_row,
      { leadName: '', leadDesignation: '' },
      {},
      '<em></em></td><td><em></em></td><td></td><td><em></em>',
    ],
    [
      'client row: client contact, blank date',
      client_row,
      {},
      appointed,
      '<em>Sipho Dlamini</em></td><td><em>Plant Manager</em></td><td></td><td><em></em>',
    ],
    [
      'client row without contact: blanks',
      client_row,
      { clientContact: '', clientDesignation: undefined },
      appointed,
      '<em></em></td><td><em></em></td><td></td><td><em></em>',
    ],
    ['client row that is no acceptance keeps the file date', client_only_row, {}, {}, '<em>20 February 2026</em>'],
    ['date row: the file compilation date', date_row, {}, {}, '<em>20 February 2026</em>'],
    ['date row without a file date: blank', date_row, { fileDate: '' }, {}, '<em></em>'],
  ];
  it.each(rows)('%s', (_, row, fields, appointees, cells) => {
    const out = mergeTemplate(
      `<table><tbody>${row}</tbody></table>`,
      project(fields, appointees),
      'B03',
      company(),
      sig,
    );
    expect(out).toContain(cells);
    expect(out).not.toContain('{{');
  });

  it('fills a row split over lines and leaves the body with dashes', () => {
    const text = `${body}\n<table>\n<tbody>\n<tr\n class="even">\n<td><strong>Accepted\nby</strong></td>\n<td><em>{{NAME}}</em></td>\n<td><em>{{APPOINTEE_ID}}</em></td>\n<td><em>{{DATE}}</em></td>\n</tr>\n</tbody></table>\n`;
    expect(mergeTemplate(text, project({}, {}), 'B03', company(), sig)).toBe(
      '<p><em>Pieter Nel</em> · <em>20 February 2026</em> · <em>—</em></p>\n<table>\n<tbody>\n<tr\n class="even">\n<td><strong>Accepted\nby</strong></td>\n<td><em>Pieter Nel</em></td>\n<td><em></em></td>\n<td><em></em></td>\n</tr>\n</tbody></table>\n',
    );
  });

  it('does not take <track> or <trx> for a row, and leaves an unclosed row alone', () => {
    const text = '<track>{{DATE}}</tr><tr class="odd"><td>approved {{DATE}}';
    expect(mergeTemplate(text, project(), 'B03', company(), sig)).toBe(
      '<track>20 February 2026</tr><tr class="odd"><td>approved 20 February 2026',
    );
  });

  it('expands any key held in a row-pass value in the final fill', () => {
    const out = mergeTemplate(
      acceptance_row,
      project({}, { B03: { name: '{{CEO_NAME}} {{SITE_NAME}}' } }),
      'B03',
      company(),
      sig,
    );
    expect(out).toContain('<em>Johan  van der Merwe Rosslyn Substation</em>');
  });

  it('escapes values in sign-off rows too', () => {
    const out = mergeTemplate(
      acceptance_row,
      project({}, { B03: { name: `<b>O'Hara & "Co"</b>` } }),
      'B03',
      company(),
      sig,
    );
    expect(out).toContain('<em>&lt;b&gt;O&#39;Hara &amp; &quot;Co&quot;&lt;/b&gt;</em>');
  });

  it('shows the signature in every company row when there is one', () => {
    const text = company_row + company_row;
    const out = mergeTemplate(text, project(), 'B03', company(), sig);
    expect(out.split(`<img class="sig-img" src="${sig}" alt="signature" />`)).toHaveLength(3);
  });

  it.each([
    ['no signature', ''],
    ['an absent signature', undefined],
    ['a source that is not an inline image', 'https://example.test/sig.png'],
  ])('removes every signature image for %s, leaving the cells empty', (_, src) => {
    const out = mergeTemplate(company_row + '\n' + company_row, project(), 'B03', company(), src);
    expect(out).not.toContain('<img');
    expect(out.match(/<td><\/td>/g)).toHaveLength(2);
    expect(out).toContain('<td>Johan  van der Merwe</td><td>Chief Executive</td><td></td><td>06 July 2026</td>');
  });

  it('does not change its arguments', () => {
    const p = project({}, appointed);
    const c = company({ regionalContacts: [{ service: 'A', number: '1' }] });
    const before = JSON.stringify([p, c]);
    mergeTemplate(acceptance_row + body, p, 'B03', c, sig);
    expect(JSON.stringify([p, c])).toBe(before);
  });
});
