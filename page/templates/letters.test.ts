import { describe, expect, it } from 'vitest';
import type { CompanyProfile, Project } from '../records/records';
import { companyFromStored } from '../records/company';
import { normaliseProject } from '../catalogue/safetyFiles';
import { masterTemplates } from './masterTemplates';
import { mergeTemplate } from './merge';
import { compactMarkup } from './masterConventions';

// [code, legal reference as printed, duties, has an applicability section]
const letters: [string, string, number, boolean][] = [
  ['B01', 'OHS Act 85 of 1993, s16(1) read with s16(3)', 7, false],
  ['B03', 'Construction Regulations 2014, regulation 8(1)', 7, false],
  ['B04', 'Construction Regulations 2014, regulation 8(7)', 7, false],
  ['B05', 'Construction Regulations 2014, regulation 8(5)', 6, false],
  ['B06', 'Construction Regulations 2014, regulation 9(1)', 6, false],
  ['B07', 'General Administrative Regulations 2003, regulation 9 (read with OHS Act s24 and COIDA)', 6, false],
  ['B08', 'General Safety Regulations 1986, regulation 13A', 6, true],
  ['B09', 'OHS Act 85 of 1993, s8(2)(a) and (e) (general duties)', 5, false],
  ['B10', 'Electrical Machinery Regulations 2011, regulation 10, read with OHS Act s8(2)', 5, false],
  ['B11', 'Construction Regulations 2014, regulation 10 (fall protection), read with OHS Act s8(2)', 5, true],
  ['B12', 'Construction Regulations 2014, regulation 10(1)(a) and (b)', 5, true],
  [
    'B13',
    'Construction Regulations 2014, regulation 29; Environmental Regulations for Workplaces 1987, regulation 9',
    6,
    false,
  ],
  ['B14', 'Construction Regulations 2014, regulation 27', 5, false],
  ['B15', 'General Safety Regulations 1986, regulation 3', 5, false],
];

const applicability: Record<string, string> = {
  B08: 'Invoked where the scope involves ladder use (see {{DOC_PREFIX}}-C03 line TH-09 and RA {{DOC_PREFIX}}-C06).',
  B11: 'Invoked where the fall protection plan ({{DOC_PREFIX}}-C10) applies.',
  B12: 'Invoked where work above 2 m or with fall risk cannot be avoided.',
};

const paragraphAfter = (text: string, heading: string) =>
  new RegExp(`<p><strong>\\d+\\. ${heading}</strong></p>\\s*<p>(.*?)</p>`, 's').exec(text)?.[1];

describe.each(letters)('letter %s', (code, reference, duties, applies) => {
  const text = masterTemplates[code];

  it('carries its legal reference, duties and section titles', () => {
    expect(text).toContain(`<td><strong>Legal reference</strong></td><td><strong>${reference}</strong></td>`);
    const items = [...text.matchAll(/<li><p>(.*?)<\/p><\/li>/g)].map((m) => m[1]);
    expect(items).toHaveLength(duties);
    items.forEach((item, i) => expect(item.endsWith(i === items.length - 1 ? '.' : ';'), item).toBe(true));
    const titles = [...text.matchAll(/<p><strong>\d+\. ([^<]+)<\/strong><\/p>/g)].map((m) => m[1]);
    expect(titles).toEqual([
      'Appointment details',
      'Purpose of this appointment',
      'Duties and responsibilities',
      'Authority and resources',
      'Competence',
      ...(applies ? ['Applicability'] : []),
      'Acceptance',
    ]);
    expect(paragraphAfter(text, 'Applicability')).toBe(applicability[code]);
  });

  it('shares the authority and acceptance paragraphs of B03', () => {
    for (const heading of ['Authority and resources', 'Acceptance']) {
      expect(paragraphAfter(text, heading)).toBe(paragraphAfter(masterTemplates.B03, heading));
    }
  });
});

const company: CompanyProfile = companyFromStored({
  name: 'Thermoscan Africa (Pty) Ltd',
  short: 'Thermoscan',
  prefix: '',
  ceoName: 'Johan van der Merwe',
  ceoTitle: '',
  dir2Name: '',
  dir2Title: '',
});

function project(fields: Record<string, unknown>, appointees: Record<string, unknown> = {}): Project {
  return normaliseProject({
    fields: {
      leadName: 'Pieter Nel',
      leadDesignation: 'Lead Thermographer',
      projectNo: 'P-14',
      siteName: 'Rosslyn',
      ...fields,
    },
    appointees,
  });
}

const sig = 'data:image/png;base64,iVBORw0KGgo=';
const cell = (merged: string, label: string) =>
  new RegExp(`<td><strong>${label.replace(/[()]/g, '\\$&')}</strong></td><td>(.*?)</td>`).exec(
    compactMarkup(merged),
  )?.[1];
const signOffRow = (merged: string, capacity: string) =>
  new RegExp(`<tr class="\\w+"><td><strong>${capacity.replace(/[()]/g, '\\$&')}</strong></td>(.*?)</tr>`).exec(
    compactMarkup(merged),
  )?.[1];

describe('merged letters', () => {
  it('names the responsible person on site when the entry has no appointee', () => {
    const merged = mergeTemplate(
      masterTemplates.B04,
      project({ startDate: '2026-03-05', endDate: '2026-04-30' }),
      'B04',
      company,
      sig,
    );
    expect(cell(merged, 'Appointee name')).toBe('<em>Pieter Nel</em>');
    expect(cell(merged, 'Identity number')).toBe('<em>—</em>');
    expect(cell(merged, 'Designation')).toBe('<em>Lead Thermographer</em>');
    expect(signOffRow(merged, 'Accepted by (Appointee)')).toBe(
      '<td><em>Pieter Nel</em></td><td><em>Lead Thermographer</em></td><td></td><td><em></em></td>',
    );
  });

  it('prints a named appointee, never their identity number in the acceptance row', () => {
    const appointees = { B06: { name: 'Lerato Khumalo', designation: 'Risk Assessor', id: '8001015009087' } };
    const merged = mergeTemplate(masterTemplates.B06, project({}, appointees), 'B06', company, sig);
    expect(cell(merged, 'Identity number')).toBe('<em>8001015009087</em>');
    expect(signOffRow(merged, 'Accepted by (Appointee)')).toBe(
      '<td><em>Lerato Khumalo</em></td><td><em>Risk Assessor</em></td><td></td><td><em></em></td>',
    );
  });

  it.each([
    [{ startDate: '2026-03-05', endDate: '2026-04-30', fileDate: '2026-02-20' }, '05 March 2026', '30 April 2026'],
    [{ startDate: '', endDate: '', fileDate: '2026-02-20' }, '20 February 2026', '—'],
    [{}, '—', '—'],
  ])('dates %j: effective %s, valid until %s', (fields, effective, until) => {
    const merged = mergeTemplate(masterTemplates.B09, project(fields), 'B09', company, sig);
    expect(cell(merged, 'Effective date')).toBe(`<em>${effective}</em>`);
    expect(cell(merged, 'Valid until')).toBe(
      `<em>${until}</em> or written revocation / completion of the project scope, whichever occurs first`,
    );
    expect(signOffRow(merged, 'Appointed by (OHS Act s16(1))')).toContain('<td>06 July 2026</td>');
    expect(signOffRow(merged, 'Accepted by (Appointee)')).toMatch(/<td><em><\/em><\/td>$/);
  });

  it('leaves B01 board cells blank without a second director, and its identity number "—"', () => {
    const merged = mergeTemplate(masterTemplates.B01, project({}), 'B01', company, sig);
    expect(signOffRow(merged, 'Designated by — Board of Directors')).toBe(
      '<td></td><td></td><td></td><td><em></em></td>',
    );
    expect(cell(merged, 'Appointee name')).toBe('Johan van der Merwe');
    expect(cell(merged, 'Identity number')).toBe('<em>—</em>');
    expect(cell(merged, 'Designation')).toBe('Managing Director');
  });

  it('empties the signature cells without a scanned signature', () => {
    const merged = mergeTemplate(masterTemplates.B03, project({}), 'B03', company, '');
    expect(signOffRow(merged, 'Appointed by (OHS Act s16(1))')).toBe(
      '<td>Johan van der Merwe</td><td>Managing Director</td><td></td><td>06 July 2026</td>',
    );
  });

  it('merges B08 whole as hand-checked', () => {
    const appointees = { B08: { name: 'Sipho "Sparks" O’Neill & Sons', designation: 'Ladder <Inspector>', id: '' } };
    const fields = {
      projectNo: 'TS-2026/014',
      siteName: 'Rosslyn Substation',
      startDate: '2026-03-05',
      endDate: '2026-02-30',
      fileDate: '2026-02-20',
    };
    const merged = mergeTemplate(
      masterTemplates.B08,
      project(fields, appointees),
      'B08',
      { ...company, prefix: 'TSA-SF', dir2Name: 'x' },
      sig,
    );
    expect(merged).toBe(expectedB08);
  });
});

const expectedB08 = `<p><strong>1. Appointment details</strong></p>
<table>
<colgroup>
<col style="width: 32%" />
<col style="width: 67%" />
</colgroup>
<tbody>
<tr class="odd"><td><strong>Appointee name</strong></td><td><em>Sipho &quot;Sparks&quot; O’Neill &amp; Sons</em></td></tr>
<tr class="even"><td><strong>Identity number</strong></td><td><em>—</em></td></tr>
<tr class="odd"><td><strong>Designation</strong></td><td><em>Ladder &lt;Inspector&gt;</em></td></tr>
<tr class="even"><td><strong>Appointed by</strong></td><td>Johan van der Merwe — Managing Director (OHS Act s16(1))</td></tr>
<tr class="odd"><td><strong>Effective date</strong></td><td><em>05 March 2026</em></td></tr>
<tr class="even"><td><strong>Valid until</strong></td><td><em>2026-02-30</em> or written revocation / completion of the project scope, whichever occurs first</td></tr>
<tr class="odd"><td><strong>Area of responsibility</strong></td><td>All Thermoscan Africa (Pty) Ltd operations, including project <em>TS-2026/014</em> at <em>Rosslyn Substation</em></td></tr>
<tr class="even"><td><strong>Legal reference</strong></td><td><strong>General Safety Regulations 1986, regulation 13A</strong></td></tr>
</tbody>
</table>
<p><strong>2. Purpose of this appointment</strong></p>
<p>Regulation 13A of the General Safety Regulations 1986 requires that ladders be soundly constructed, properly maintained and safely used. This appointment names the competent person responsible for the ladders used by Thermoscan Africa (Pty) Ltd.</p>
<p><strong>3. Duties and responsibilities</strong></p>
<ul>
<li><p>Inspect every Thermoscan ladder before its first use, at regular intervals and after any event that may have damaged it;</p></li>
<li><p>Check the stiles, rungs, feet, locking devices, hinges and ropes against the requirements of GSR 13A;</p></li>
<li><p>Record each inspection in the equipment register (TSA-SF-D08) under the ladder’s unique number;</p></li>
<li><p>Mark, withdraw and quarantine any defective ladder, and authorise its repair or disposal;</p></li>
<li><p>Check with the supervisor that each ladder is correctly selected, placed at a 1:4 angle, secured and extended above the landing, and used safely;</p></li>
<li><p>Ensure that ladders are stored safely when not in use.</p></li>
</ul>
<p><strong>4. Authority and resources</strong></p>
<p>The appointee has the authority to stop any Thermoscan task within the area of this appointment that carries an unacceptable risk to health or safety, until that risk has been controlled. The appointee has direct access to the Managing Director on every matter of health and safety, and will be given the time, information and resources that these duties require. This appointment does not relieve the employer, or any other person, of a duty imposed by the Occupational Health and Safety Act 85 of 1993.</p>
<p><strong>5. Competence</strong></p>
<p>The appointee is competent by training and experience in ladder inspection.</p>
<p><strong>6. Applicability</strong></p>
<p>Invoked where the scope involves ladder use (see TSA-SF-C03 line TH-09 and RA TSA-SF-C06).</p>
<p><strong>7. Acceptance</strong></p>
<p>I have read and understood the duties and responsibilities set out in this appointment, and I accept it. I consider myself competent to carry out these duties and to have the resources they require. Where that is not so, I may decline this appointment or refer it back in writing.</p>
<table>
<colgroup>
<col style="width: 23%" />
<col style="width: 23%" />
<col style="width: 21%" />
<col style="width: 18%" />
<col style="width: 12%" />
</colgroup>
<thead>
<tr class="header"><th><strong>CAPACITY</strong></th><th><strong>NAME</strong></th><th><strong>DESIGNATION</strong></th><th><strong>SIGNATURE</strong></th><th><strong>DATE</strong></th></tr>
</thead>
<tbody>
<tr class="odd"><td><strong>Appointed by (OHS Act s16(1))</strong></td><td>Johan van der Merwe</td><td>Managing Director</td><td><img class="sig-img" src="data:image/png;base64,iVBORw0KGgo=" alt="signature" /></td><td>06 July 2026</td></tr>
<tr class="even"><td><strong>Accepted by (Appointee)</strong></td><td><em>Sipho &quot;Sparks&quot; O’Neill &amp; Sons</em></td><td><em>Ladder &lt;Inspector&gt;</em></td><td></td><td><em></em></td></tr>
</tbody>
</table>
`;
