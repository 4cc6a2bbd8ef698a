import { describe, expect, it } from 'vitest';
import type { CompanyProfile, Project } from '../records/records';
import { companyFromStored } from '../records/company';
import { normaliseProject } from '../catalogue/safetyFiles';
import { masterTemplates } from './masterTemplates';
import { mergeTemplate } from './merge';
import { compactMarkup } from './masterConventions';

// [code, section titles, list items per section holding a list]
const outlines: [string, string[], Record<string, number>][] = [
  [
    'A04',
    ['Policy statement', 'Our general policy is', 'Implementation', 'Authorisation and review'],
    { 'Our general policy is': 8 },
  ],
  ['A05', ['Goal', 'Commitments', 'Authorisation'], { Commitments: 7 }],
  [
    'C12',
    [
      'Application',
      'Behaviour and personal conduct',
      'Personal protective equipment',
      'Tools, equipment and instrumentation',
      'Electrical work',
      'Work at height',
      'Housekeeping and access',
      'Driving and site vehicles',
      'Emergencies',
      'Communication and reporting',
      'Stop-work authority',
      'Authorisation',
    ],
    {
      'Behaviour and personal conduct': 4,
      'Personal protective equipment': 5,
      'Tools, equipment and instrumentation': 4,
      'Electrical work': 4,
      'Work at height': 4,
      'Housekeeping and access': 3,
      'Driving and site vehicles': 4,
      Emergencies: 4,
      'Communication and reporting': 3,
    },
  ],
  ['C14', ['Purpose', 'Waste streams and controls', 'Responsibilities'], { 'Waste streams and controls': 5 }],
  ['C15', ['Purpose', 'Statement', 'Review'], { Statement: 3 }],
];

/** Each section's title with the markup up to the next heading. */
function sections(text: string): [string, string][] {
  return compactMarkup(text)
    .split(/(?=<p><strong>\d+\. )/)
    .map((part): [string, string] => {
      const m = /^<p><strong>\d+\. ([^<]+)<\/strong><\/p>(.*)$/s.exec(part);
      return m ? [m[1], m[2]] : ['', part];
    });
}

describe.each(outlines)('%s', (code, titles, lists) => {
  it('has its sections, list lengths and references', () => {
    const parts = sections(masterTemplates[code]);
    expect(parts.map(([title]) => title)).toEqual(titles);
    for (const [title, body] of parts) {
      expect((body.match(/<li>/g) ?? []).length, title).toBe(lists[title] ?? 0);
    }
    // The company is named in full in the first section, by its short name afterwards.
    expect(parts[0][1]).toContain('{{COMPANY_NAME}}');
    const later = parts
      .slice(1)
      .map(([, body]) => body.slice(0, body.indexOf('<table') + 1 || undefined))
      .join('');
    expect(later.includes('{{COMPANY_NAME}}')).toBe(code === 'A04');
  });
});

describe('policy texts', () => {
  it('cites the documents each rule or statement relies on', () => {
    expect(masterTemplates.C12).toContain('{{DOC_PREFIX}}-C10');
    expect(masterTemplates.C12).toContain('{{DOC_PREFIX}}-D11');
    expect(masterTemplates.C12).toContain('{{DOC_PREFIX}}-A14');
    expect(masterTemplates.C14).toMatch(
      /\{\{DOC_PREFIX\}\}-B14.*Construction Regulation 27|Construction Regulation 27.*\{\{DOC_PREFIX\}\}-B14/,
    );
    expect(masterTemplates.C14).toContain('{{DOC_PREFIX}}-D12');
    expect(masterTemplates.C15).toContain('{{DOC_PREFIX}}-C03 (line TH-11)');
    expect(masterTemplates.C15).toContain('Regulations for Hazardous Chemical Agents, 2021');
    expect(masterTemplates.A05).toContain(
      'ISO 18434-2:2019, Condition monitoring and diagnostics of machine systems — Thermography — Part 2: Image interpretation and diagnostics',
    );
  });

  it('closes A04 with its review date after the sign-off table', () => {
    const text = compactMarkup(masterTemplates.A04);
    expect(text.slice(text.lastIndexOf('</table>'))).toMatch(/^<\/table><p>Next review date: [^<]+<\/p>$/);
  });
});

const company = (over: Record<string, unknown> = {}): CompanyProfile =>
  companyFromStored({
    name: 'Thermoscan Africa (Pty) Ltd',
    short: 'Thermoscan',
    prefix: 'TSA-SF',
    ceoName: 'Johan van der Merwe',
    ceoTitle: '',
    ceoPhone: '082 555 0101',
    dir2Name: '',
    dir2Title: '',
    dir2Phone: '',
    town: 'Pretoria',
    region: '',
    tel: '012 555 0100',
    mobile: '',
    regionalContacts: [],
    ...over,
  });
const project = (fields: Record<string, unknown>, appointees: Record<string, unknown> = {}): Project =>
  normaliseProject({ fields: { leadName: 'Pieter Nel', ...fields }, appointees });
const sig = 'data:image/png;base64,iVBORw0KGgo=';

const tbodies = (merged: string) => [...compactMarkup(merged).matchAll(/<tbody>(.*?)<\/tbody>/g)].map((m) => m[1]);
const rowTexts = (body: string) =>
  [...body.matchAll(/<tr class="\w+">(.*?)<\/tr>/g)].map((m) =>
    [...m[1].matchAll(/<td>(.*?)<\/td>/g)].map((c) => c[1]),
  );

describe('merged organigram', () => {
  it('shows dashes for a missing second director, the default title and the site person as construction manager', () => {
    const merged = compactMarkup(
      mergeTemplate(masterTemplates.A13, project({ projectNo: 'P-14', projectName: 'Rosslyn' }), 'A13', company(), sig),
    );
    expect(merged).toContain(
      '<td><p><strong>MANAGING DIRECTOR — OHS Act s16(1)</strong></p><p>Johan van der Merwe</p></td>',
    );
    expect(merged).toContain('<td><p><strong>—</strong></p><p>—</p></td>');
    const details = rowTexts(tbodies(merged).at(-2)!);
    expect(details).toEqual([
      ['<strong>Project</strong>', '<em>P-14</em> — <em>Rosslyn</em>'],
      ['<strong>Construction Manager — CR 8(1)</strong>', '<em>Pieter Nel</em>'],
      ['<strong>Construction Work Supervisor — CR 8(7)</strong>', '<em>Pieter Nel</em>'],
      ['<strong>Thermographer on site</strong>', '<em>Johan van der Merwe</em>'],
      ['<strong>Client responsible person</strong>', '<em>—</em> — <em>—</em>'],
    ]);
    expect(rowTexts(tbodies(merged).at(-1)!)).toEqual([
      [
        `<strong>Authorised by (OHS Act s16(1))</strong>`,
        'Johan van der Merwe',
        'Managing Director',
        `<img class="sig-img" src="${sig}" alt="signature" />`,
        '06 July 2026',
      ],
    ]);
  });

  it('names the construction manager appointed in the safety file', () => {
    const merged = mergeTemplate(
      masterTemplates.A13,
      project({}, { B03: { name: 'Thandi Mokoena' } }),
      'A13',
      company(),
      '',
    );
    expect(merged).toContain(
      '<td><strong>Construction Manager — CR 8(1)</strong></td><td><em>Thandi Mokoena</em></td>',
    );
  });
});

describe('merged emergency contact list', () => {
  const fixed = [
    ['National emergency (from mobile)', '112'],
    ['SAPS Flying Squad', '10111'],
    ['Ambulance (public)', '10177'],
    ['Netcare 911 (national)', '082 911'],
    ['ER24 (national)', '084 124'],
    ['Poison Information Helpline', '0861 555 777'],
  ];

  it.each([
    ['no regional contacts', [], []],
    ['contacts without service or number', [{ service: '', number: '' }], []],
    [
      'two regional contacts',
      [
        { service: 'Tshwane Fire', number: '012 310 6300' },
        { service: 'Tshwane EMS', number: '10177' },
      ],
      [
        ['Tshwane Fire', '012 310 6300'],
        ['Tshwane EMS', '10177'],
      ],
    ],
  ])('with %s puts them between the ambulance and Netcare rows', (_, regionalContacts, regional) => {
    const merged = mergeTemplate(
      masterTemplates.A14,
      project({}),
      'A14',
      company({ regionalContacts, region: 'Gauteng' }),
      sig,
    );
    expect(merged).toContain('<p><strong>2. External emergency contacts — Gauteng</strong></p>');
    expect(rowTexts(tbodies(merged)[1])).toEqual([...fixed.slice(0, 3), ...regional, ...fixed.slice(3)]);
  });

  it('fills the internal contacts, keeps the item texts without site particulars, and falls back to the town for the region', () => {
    const merged = mergeTemplate(
      masterTemplates.A14,
      project({ siteName: 'Rosslyn', clientContact: 'M. Botha', clientPhone: '012 555 0199' }),
      'A14',
      company(),
      '',
    );
    const [internal, , site, signOff] = tbodies(merged).map(rowTexts);
    expect(internal).toEqual([
      ['Johan van der Merwe', 'Director', '082 555 0101'],
      ['—', 'Director', '—'],
      ['Office', 'Pretoria', '012 555 0100'],
      ['Office (mobile)', 'Pretoria', '—'],
    ]);
    expect(site).toEqual([
      ['<em>Rosslyn</em> — site emergency number', '<em>—</em>'],
      ['Site emergency assembly point', '<em>—</em>'],
      ['Nearest hospital / trauma unit to site', '<em>—</em>'],
      ['Client responsible person', '<em>M. Botha</em><em>012 555 0199</em>'],
    ]);
    // The compacted rows above drop the blank between the two values; the text itself keeps it.
    expect(merged).toContain('<td><em>M. Botha</em> <em>012 555 0199</em></td>');
    expect(merged).toContain('<p><strong>1. Internal emergency contacts — Thermoscan Africa (Pty) Ltd</strong></p>');
    expect(merged).toContain('<p><strong>2. External emergency contacts — Pretoria</strong></p>');
    expect(signOff).toEqual([
      ['<strong>Authorised by</strong>', 'Johan van der Merwe', 'Managing Director', '', '06 July 2026'],
    ]);
  });
});
