import { describe, expect, it } from 'vitest';
import type { CompanyProfile, Project } from '../records/records';
import { companyFromStored } from '../records/company';
import { normaliseProject } from '../catalogue/safetyFiles';
import { masterTemplates } from './masterTemplates';
import { mergeTemplate } from './merge';
import { compactMarkup } from './masterConventions';

const company: CompanyProfile = companyFromStored({
  name: 'Thermoscan Africa (Pty) Ltd',
  short: 'Thermoscan',
  prefix: '',
  ceoName: 'Johan van der Merwe',
  ceoTitle: '',
});

const sig = 'data:image/png;base64,iVBORw0KGgo=';

function project(fields: Record<string, unknown> = {}): Project {
  return normaliseProject({
    fields: {
      projectNo: 'P-14',
      projectName: 'Rosslyn MCC survey',
      clientCompany: 'Rosslyn Brewery',
      clientContact: 'Anna Botha',
      clientDesignation: 'Plant Engineer',
      siteName: 'Rosslyn',
      siteAddress: '1 Brewery Rd',
      leadName: 'Pieter Nel',
      ...fields,
    },
  });
}

const merge = (code: string, p: Project = project(), sigSrc = sig, c: CompanyProfile = company) =>
  compactMarkup(mergeTemplate(masterTemplates[code], p, code, c, sigSrc));

const tables = (html: string) => [...html.matchAll(/<table>(.*?)<\/table>/g)].map((m) => m[1]);
const rowsOf = (table: string) =>
  [...table.matchAll(/<tr class="(\w+)">(.*?)<\/tr>/g)].map((m) => ({ cls: m[1], cells: m[2] }));
const cellsOf = (row: string) => [...row.matchAll(/<t[dh]>(.*?)<\/t[dh]>/g)].map((m) => m[1]);
const widthsOf = (table: string) => [...table.matchAll(/width: (\d+)%/g)].map((m) => Number(m[1]));
const valueOf = (html: string, label: string) =>
  new RegExp(`<td><strong>${label.replace(/[()|]/g, '\\$&')}</strong></td><td>(.*?)</td>`).exec(html)?.[1];
const signOffRow = (html: string, capacity: string) =>
  new RegExp(`<td><strong>${capacity.replace(/[()]/g, '\\$&')}</strong></td>(.*?)</tr>`).exec(html)?.[1];

// [code, register columns, blank rows, has a fifth instruction]
const registers: [string, number, number, boolean][] = [
  ['D01', 10, 22, false],
  ['D05', 8, 22, true],
  ['D06', 7, 22, false],
  ['D07', 5, 20, true],
  ['D08', 9, 20, true],
  ['D09', 6, 22, true],
  ['D11', 3, 20, true],
  ['D12', 5, 18, true],
  ['D13', 6, 18, false],
  ['D15', 9, 15, false],
  ['D16', 7, 20, true],
  ['D17', 7, 30, true],
];

describe.each(registers)('register %s', (code, columns, blank, fifth) => {
  it('prints its blank rows empty and alternating whatever the safety file, then the sign-off', () => {
    const merged = merge(code, project({ fileDate: '2026-02-20', startDate: '2026-03-01' }));
    const [register, signOff, ...rest] = tables(merged);
    expect(rest).toHaveLength(0);
    expect(register).toContain('<thead><tr class="header">');
    const body = rowsOf(register.slice(register.indexOf('<tbody>')));
    expect(body).toHaveLength(blank);
    body.forEach((row, i) => {
      expect(row.cls).toBe(i % 2 === 0 ? 'odd' : 'even');
      expect(row.cells).toBe('<td></td>'.repeat(columns));
    });
    expect(rowsOf(signOff).map((row) => cellsOf(row.cells)[0])).toEqual(
      ['CAPACITY', 'Authorised by'].map((t) => `<strong>${t}</strong>`),
    );
  });

  it('gives four standard instructions and its own fifth', () => {
    const items = [...masterTemplates[code].matchAll(/<li><p>(.*?)<\/p><\/li>/g)].map((m) => m[1]);
    expect(items).toHaveLength(fifth ? 5 : 4);
    expect(items[2]).toMatch(/single line through/);
  });

  it('keeps five sign-off cells, the signature cell empty, without a scanned signature', () => {
    expect(signOffRow(merge(code, project(), ''), 'Authorised by')).toBe(
      '<td>Johan van der Merwe</td><td>Managing Director</td><td></td><td>06 July 2026</td>',
    );
  });
});

describe('registers and forms merged', () => {
  it('number their references with the default prefix when the company has none', () => {
    expect(merge('D02')).toContain('the Incident Investigator (CO-SF-B07)');
    expect(merge('D02')).toContain('the CO-SF-D03 investigation determines root cause');
    expect(merge('D17')).toContain('<th><strong>CO-SF DOC NO</strong></th>');
    const prefixed = merge('D17', project(), sig, { ...company, prefix: 'TSA-SF' });
    expect(prefixed).toContain('<th><strong>TSA-SF DOC NO</strong></th>');
    expect(prefixed).toContain('the index (TSA-SF-A01)');
  });

  it.each(['D06', 'D09', 'D11', 'D13'])('%s reads the same for every safety file of one company', (code) => {
    const other = project({
      projectNo: 'Q-99',
      siteName: 'Elsewhere',
      clientContact: 'Someone',
      fileDate: '2026-01-01',
    });
    expect(merge(code, other)).toBe(merge(code));
  });

  it.each(['D02', 'D03', 'D14'])('form %s: label tables of equal shares, blank entry rows, no signature', (code) => {
    const merged = merge(code);
    expect(merge(code, project(), '')).toBe(merged);
    expect(merged).not.toContain('<img');
    const all = tables(merged);
    const labelTables = all.filter((t) => !t.includes('<thead>'));
    expect(all.length - labelTables.length).toBe(code === 'D14' ? 1 : 0);
    for (const t of labelTables) {
      const widths = widthsOf(t);
      expect([[100], [33, 33, 33], [25, 25, 25, 25]]).toContainEqual(widths);
      const [labels, entry, ...more] = rowsOf(t);
      expect(more).toHaveLength(0);
      expect([labels.cls, entry.cls]).toEqual(['odd', 'even']);
      expect(cellsOf(labels.cells).every((c) => /^<strong>[^<]+<\/strong>$/.test(c))).toBe(true);
      expect(entry.cells).toBe('<td></td>'.repeat(widths.length));
    }
    expect(widthsOf(all[all.length - 1])).toEqual([33, 33, 33]);
  });

  it('D14 observation record has its header row and twelve blank rows', () => {
    const record = tables(merge('D14')).find((t) => t.includes('<thead>'))!;
    expect(cellsOf(rowsOf(record)[0].cells)).toEqual(
      ['#', 'OBSERVATION ITEM', 'C / N / NA', 'NOTE'].map((t) => `<strong>${t}</strong>`),
    );
    expect(rowsOf(record)).toHaveLength(13);
  });
});

describe('plans merged', () => {
  it('C01 prints "—" for missing dates and the duration, and its fixed amendment row', () => {
    const merged = merge('C01', project({ fileDate: '2026-02-20' }));
    expect(valueOf(merged, 'Start date / proposed end date')).toBe('<em>—</em> to <em>—</em>');
    expect(valueOf(merged, 'Estimated duration on site')).toBe(
      '<em>—</em> (typically 1–5 working days per survey visit)',
    );
    const amendments = rowsOf(tables(merged)[0]);
    expect(cellsOf(amendments[1].cells).slice(0, 2)).toEqual(['01', '06 July 2026']);
    expect(cellsOf(amendments[1].cells)[3]).toMatch(/^J\.? van der Merwe$/);
    expect(amendments.slice(2).map((r) => r.cells)).toEqual(Array(3).fill('<td></td>'.repeat(4)));
  });

  it('C01 with dates prints them long and keeps the fixed dates', () => {
    const merged = merge('C01', project({ startDate: '2026-03-05', endDate: '2026-03-09', fileDate: '2026-02-20' }));
    expect(valueOf(merged, 'Start date / proposed end date')).toBe('<em>05 March 2026</em> to <em>09 March 2026</em>');
    expect(valueOf(merged, 'Plan compilation date')).toBe('06 July 2026');
    expect(merged.split('06 July 2026').length - 1).toBe(5);
  });

  it('C01 company rows default the title and add s16(1); the client row takes the client contact, undated', () => {
    const merged = merge('C01', project({ fileDate: '2026-02-20' }));
    for (const capacity of ['Compiled by', 'Approved — Thermoscan Africa \\(Pty\\) Ltd']) {
      expect(
        new RegExp(
          `<td><strong>${capacity}</strong></td><td>Johan van der Merwe</td><td>Managing Director — s16\\(1\\)</td>`,
        ).test(merged),
        capacity,
      ).toBe(true);
    }
    expect(signOffRow(merged, 'Approved — Client')).toBe(
      '<td><em>Anna Botha</em></td><td><em>Plant Engineer</em></td><td></td><td><em></em></td>',
    );
  });

  it('C10 dates the assessment with the compilation date, blank without one, while the client row stays undated', () => {
    const dated = merge('C10', project({ fileDate: '2026-02-20' }));
    expect(valueOf(dated, 'Assessment date')).toBe('<em>20 February 2026</em>');
    expect(signOffRow(dated, 'Accepted — Client responsible person')).toBe(
      '<td><em>Anna Botha</em></td><td><em>Plant Engineer</em></td><td></td><td><em></em></td>',
    );
    expect(valueOf(merge('C10'), 'Assessment date')).toBe('<em></em>');
    expect(valueOf(dated, 'Fall Protection Planner (CR 10(1)(a))')).toBe(
      'Johan van der Merwe — Managing Director (appointment CO-SF-B12)',
    );
  });

  it('C13 has no table and eight talks of one shape with one attendance paragraph', () => {
    const text = compactMarkup(masterTemplates.C13);
    expect(text).not.toContain('<table');
    const talks = text.split(/(?=<p><strong>[^<]+<\/strong><\/p><p><strong>Reference:<\/strong>)/).slice(1);
    expect(talks).toHaveLength(8);
    const attendance = new Set<string>();
    talks.forEach((talk, i) => {
      expect(talk).toMatch(new RegExp(`<p><strong>Reference:</strong> TBT-0${i + 1} · Rev 01 · 06 July 2026</p>`));
      const labels = [...talk.matchAll(/<p><strong>([^<]+)<\/strong><\/p>/g)].map((m) => m[1]).slice(1);
      expect(labels).toEqual(['Key message', 'Discussion points', 'Feedback check', 'Attendance']);
      expect(talk).toMatch(/<p><strong>Feedback check<\/strong><\/p><p><em>[^<]+\?<\/em><\/p>/);
      attendance.add(/<p><strong>Attendance<\/strong><\/p><p>(.*?)<\/p>/.exec(talk)![1]);
    });
    expect(attendance.size).toBe(1);
    expect([...attendance][0]).toContain('{{DOC_PREFIX}}-D07');
  });
});
