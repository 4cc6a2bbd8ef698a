import { describe, expect, it } from 'vitest';
import type { CompanyProfile, Project } from '../records/records';
import { companyFromStored } from '../records/company';
import { normaliseProject } from '../catalogue/safetyFiles';
import { masterTemplates } from './masterTemplates';
import { mergeTemplate } from './merge';
import { compactMarkup } from './masterConventions';
import { tagTables } from '../output/masterSheet';

// Every hazard row as it must print: reference, initial and residual rating (L S R BAND), and the document
// codes its controls cite ("+" marks a document number written with the prefix, a bare code is cited bare).
const hazards = `
GA-01 3 4 12 HIGH | 2 4 8 MED | +D11
GA-02 3 3 9 MED | 2 3 6 MED |
GA-03 3 4 12 HIGH | 2 4 8 MED |
GA-04 3 5 15 HIGH | 1 5 5 MED | +C04 D10
GA-05 2 5 10 HIGH | 1 5 5 MED | +B16 D07
GA-06 3 5 15 HIGH | 2 4 8 MED | +D08 +C10 +C06
GA-07 3 2 6 MED | 2 2 4 LOW |
GA-08 3 3 9 MED | 2 3 6 MED | +C15
GA-09 4 4 16 EXTR | 2 4 8 MED | +B17
GA-10 3 3 9 MED | 2 3 6 MED |
GA-11 3 2 6 MED | 2 2 4 LOW | +D10
GA-12 3 5 15 HIGH | 1 5 5 MED |
GA-13 3 3 9 MED | 1 3 3 LOW | +A14
GA-14 3 3 9 MED | 1 3 3 LOW | +B07
LD-01 3 5 15 HIGH | 1 5 5 MED | +B08
LD-02 3 5 15 HIGH | 1 5 5 MED |
LD-03 3 5 15 HIGH | 1 5 5 MED |
LD-04 3 4 12 HIGH | 1 4 4 LOW |
LD-05 3 4 12 HIGH | 1 4 4 LOW |
LD-06 3 4 12 HIGH | 2 4 8 MED |
LD-07 2 5 10 HIGH | 1 5 5 MED | +C04
LD-08 3 4 12 HIGH | 2 3 6 MED |
LD-09 3 5 15 HIGH | 1 5 5 MED | +C10 +B11 +B17
LD-10 2 3 6 MED | 1 3 3 LOW |
HT-01 3 3 9 MED | 1 3 3 LOW | +B09 +D08
HT-02 3 3 9 MED | 1 3 3 LOW |
HT-03 3 3 9 MED | 2 3 6 MED |
HT-04 3 3 9 MED | 1 3 3 LOW |
HT-05 3 3 9 MED | 1 3 3 LOW |
HT-06 2 3 6 MED | 1 3 3 LOW |
HT-07 2 2 4 LOW | 1 2 2 LOW |
HT-08 2 3 6 MED | 1 3 3 LOW |
PT-01 3 5 15 HIGH | 1 5 5 MED | +B10
PT-02 3 5 15 HIGH | 1 5 5 MED |
PT-03 2 5 10 HIGH | 1 5 5 MED |
PT-04 3 4 12 HIGH | 1 4 4 LOW |
PT-05 3 3 9 MED | 2 3 6 MED |
PT-06 3 3 9 MED | 2 3 6 MED |
PT-07 4 4 16 EXTR | 2 4 8 MED |
PT-08 3 3 9 MED | 2 3 6 MED |
PT-09 3 2 6 MED | 1 2 2 LOW |
PT-10 2 3 6 MED | 1 3 3 LOW | +D09`
  .trim()
  .split('\n')
  .map((line) => {
    const [head, residual, cited] = line.split('|').map((part) => part.trim());
    const [ref, ...initial] = head.split(' ');
    return { ref, initial: initial.join(' '), residual, cited: cited ? cited.split(' ') : [] };
  });

const masters: [code: string, refPrefix: string][] = [
  ['C02', 'GA'],
  ['C06', 'LD'],
  ['C07', 'HT'],
  ['C08', 'PT'],
];

const bandOf = (r: number) => (r <= 4 ? 'LOW' : r <= 9 ? 'MED' : r <= 15 ? 'HIGH' : 'EXTR');
const textOf = (html: string) => html.replace(/<[^>]+>/g, '');

interface PrintedRow {
  ref: string;
  consequences: string;
  initial: string[];
  controls: string;
  residual: string[];
}

/** The body rows of a master's hazard table (its second table), cell by cell. */
function hazardRows(text: string): PrintedRow[] {
  const hazardTable = compactMarkup(text).split('<table')[2];
  const body = hazardTable.slice(hazardTable.indexOf('<tbody>'), hazardTable.indexOf('</tbody>'));
  return [...body.matchAll(/<tr class="\w+">(.*?)<\/tr>/g)].map((m) => {
    const cells = [...m[1].matchAll(/<td>(.*?)<\/td>/g)].map((c) => c[1]);
    expect(cells).toHaveLength(13);
    return {
      ref: textOf(cells[0]),
      consequences: /<\/p><p>(.*)<\/p>$/.exec(cells[2])?.[1] ?? '',
      initial: cells.slice(4, 8).map(textOf),
      controls: cells[8],
      residual: cells.slice(9, 13).map(textOf),
    };
  });
}

describe.each(masters)('risk assessment %s', (code, prefix) => {
  const rows = hazardRows(masterTemplates[code]);
  const expected = hazards.filter((h) => h.ref.startsWith(prefix));

  it('prints its hazard rows in order with their ratings, and every rating is L × S in its band', () => {
    expect(rows.map((row) => row.ref)).toEqual(expected.map((h) => h.ref));
    rows.forEach((row, i) => {
      expect(row.initial.join(' '), row.ref).toBe(expected[i].initial);
      expect(row.residual.join(' '), row.ref).toBe(expected[i].residual);
      for (const [l, s, r, band] of [row.initial, row.residual]) {
        expect(Number(r), row.ref).toBe(Number(l) * Number(s));
        expect(band, row.ref).toBe(bandOf(Number(r)));
      }
    });
  });

  it('words each row as two or three consequences and four to six controls citing its documents', () => {
    rows.forEach((row, i) => {
      expect(row.consequences.split('; ').length, row.ref).toBeGreaterThanOrEqual(2);
      expect(row.consequences.split('; ').length, row.ref).toBeLessThanOrEqual(3);
      const measures = row.controls.split('; ');
      expect(measures.length, `${row.ref}: ${row.controls}`).toBeGreaterThanOrEqual(4);
      expect(measures.length, row.ref).toBeLessThanOrEqual(6);
      expect(row.controls.endsWith('.'), row.ref).toBe(true);
      const cited = [...row.controls.matchAll(/(\{\{DOC_PREFIX\}\}-)?\b([A-D]\d\d)\b/g)].map(
        (m) => (m[1] ? '+' : '') + m[2],
      );
      expect(cited, row.ref).toEqual(expected[i].cited);
    });
  });
});

const company: CompanyProfile = companyFromStored({
  name: 'Thermoscan Africa (Pty) Ltd',
  short: '',
  prefix: '',
  ceoName: 'Johan van der Merwe',
  ceoTitle: '',
});
const project = (fields: Record<string, unknown>): Project => normaliseProject({ fields });

describe('merged risk assessments', () => {
  it.each(masters.map(([code]) => code))('%s differs between safety files only where the company does', (code) => {
    const a = mergeTemplate(
      masterTemplates[code],
      project({ projectNo: 'P-1', fileDate: '2026-01-02', siteName: 'A' }),
      code,
      company,
      '',
    );
    const b = mergeTemplate(
      masterTemplates[code],
      project({ projectNo: 'P-2', fileDate: '2027-05-06', siteName: 'B', leadName: 'X' }),
      code,
      company,
      '',
    );
    expect(a).toBe(b);
    expect(a).toContain('<td>Johan van der Merwe</td><td>Managing Director</td><td></td><td>06 July 2026</td>');
  });

  it('numbers cited documents with the fallback prefix and names the company in full without a short name', () => {
    const c02 = mergeTemplate(masterTemplates.C02, project({}), 'C02', company, '');
    expect(c02).toContain('Task-specific RAs: CO-SF-C03 (thermography), C06 (ladders)');
    expect(c02).toContain(
      'All Thermoscan Africa (Pty) Ltd employees, visitors, subcontractors and third parties affected by Thermoscan Africa (Pty) Ltd activities',
    );
    const c07 = mergeTemplate(
      masterTemplates.C07,
      project({}),
      'C07',
      { ...company, prefix: 'TSA-SF', short: 'Thermoscan' },
      '',
    );
    expect(c07).toContain('All Thermoscan survey sites; excludes power tools (see TSA-SF-C08)');
  });

  it('prints only the baseline hazard table in the small wide-table type', () => {
    const wideTables = (code: string) =>
      (tagTables(masterTemplates[code]).match(/<table class="wide-matrix">/g) ?? []).length;
    expect(wideTables('C02')).toBe(2);
    for (const code of ['C06', 'C07', 'C08']) {
      expect(wideTables(code)).toBe(1);
      expect(masterTemplates[code]).toContain('<table style="width:100%;">');
    }
  });

  it('prints the action bands and the matrix the same in all four', () => {
    const tail = (code: string) => {
      const text = compactMarkup(masterTemplates[code]);
      return text.slice(text.indexOf('Risk matrix and action bands'), text.lastIndexOf('<p><strong>'));
    };
    for (const code of ['C06', 'C07', 'C08']) expect(tail(code)).toBe(tail('C06'));
    const c02 = tail('C02');
    expect(c02.startsWith(tail('C06'))).toBe(true);
    expect(c02).toContain(
      '<td><strong>EXTR</strong></td><td><strong>Extreme (16–25)</strong></td><td>Stop. Do not proceed until the risk is redesigned or reduced; senior management review required.</td>',
    );
    expect(c02).toContain(
      '<tr class="odd"><td><strong>Catastrophic (5)</strong></td><td><strong>5</strong></td><td><strong>10</strong></td><td><strong>15</strong></td><td><strong>20</strong></td><td><strong>25</strong></td></tr>',
    );
  });
});
