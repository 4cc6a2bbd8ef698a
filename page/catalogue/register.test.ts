import { describe, expect, it } from 'vitest';
import {
  appointmentDocIds,
  defaultReviewDate,
  entryReviewDate,
  registerCatalogue,
  registerSections,
  sectionHeading,
} from './register';
import { todayIso } from '../records/dates';
import type { RegisterEntry } from '../records/records';
import { migrateRegister } from './registerMigrate';

const byCode = new Map(registerCatalogue.map((entry) => [entry.code, entry]));
const tally = (values: string[]) =>
  values.reduce<Record<string, number>>((acc, v) => ({ ...acc, [v]: (acc[v] ?? 0) + 1 }), {});

describe('registerCatalogue', () => {
  it('holds 65 entries in section order, codes A01 to D17 without B02 and C09', () => {
    expect(registerCatalogue).toHaveLength(65);
    const codes = registerCatalogue.map((e) => e.code);
    expect(codes[0]).toBe('A01');
    expect(codes[64]).toBe('D17');
    expect(codes).not.toContain('B02');
    expect(codes).not.toContain('C09');
    expect([...codes].sort()).toEqual(codes);
    expect(tally(registerCatalogue.map((e) => e.section))).toEqual({ A: 14, B: 19, C: 15, D: 17 });
    for (const entry of registerCatalogue) {
      expect(entry.id).toBe(entry.code);
      expect(entry.section).toBe(entry.code[0]);
      expect(entry.code).toMatch(/^[A-D][0-9]{2}$/);
    }
  });

  it('has the stated kinds and revisions, with "—" exactly on bind, client and pending entries', () => {
    expect(tally(registerCatalogue.map((e) => e.kind))).toEqual({
      template: 46,
      bind: 11,
      generated: 3,
      client: 2,
      pending: 1,
      ragen: 1,
      msgen: 1,
    });
    expect(tally(registerCatalogue.map((e) => e.rev))).toEqual({ '01': 51, '—': 14 });
    for (const entry of registerCatalogue) {
      expect(entry.rev === '—').toBe(['bind', 'client', 'pending'].includes(entry.kind));
    }
  });

  it('sets source only on bind entries, and the flags on exactly the named entries', () => {
    const codesWith = (pick: (e: (typeof registerCatalogue)[number]) => unknown) =>
      registerCatalogue.filter(pick).map((e) => e.code);
    expect(codesWith((e) => e.source === 'company')).toEqual(['A06', 'A07', 'A08', 'A09', 'A12', 'B19', 'D04', 'D10']);
    expect(['B16', 'B17', 'B18'].map((c) => byCode.get(c)!.source)).toEqual([
      'people-cert',
      'people-medical',
      'people-id',
    ]);
    expect(codesWith((e) => e.source !== undefined)).toEqual(codesWith((e) => e.kind === 'bind'));
    expect(codesWith((e) => e.always)).toEqual(['A01', 'A02', 'A03']);
    expect(codesWith((e) => e.expiry)).toEqual(['A06', 'A07', 'A08', 'B16', 'B17', 'D10']);
    expect(codesWith((e) => e.conditional)).toEqual([
      'B05',
      'B08',
      'B10',
      'B11',
      'B12',
      'B20',
      'C06',
      'C08',
      'C10',
      'C16',
    ]);
    for (const entry of registerCatalogue) {
      expect('custom' in entry || 'reviewDate' in entry).toBe(false);
      for (const flag of ['always', 'expiry', 'conditional'] as const) {
        if (flag in entry) expect(entry[flag]).toBe(true);
      }
    }
  });

  it.each([
    ['A02', 'Acknowledgment of Receipt (Client Sign-off)'],
    ['B01', 'CEO Designation — OHS Act s16(1)'],
    ['C03', 'Task-Based Risk Assessment — OHS Act s8 / CR 9'],
    ['C16', 'COVID-19 RA & SWP (annex — on request)'],
    ['D04', "WCl2 — Employer's Report of an Accident"],
  ])('%s is titled %j', (code, title) => expect(byCode.get(code)!.title).toBe(title));

  it('dates every entry with the load date, so each falls due for review a year later', () => {
    const due = defaultReviewDate(todayIso);
    expect(due).toMatch(/^\d{4}-\d{2}-\d{2}$/);
    for (const entry of registerCatalogue) {
      expect(entry.revDate).toBe(todayIso);
      expect(entryReviewDate(entry)).toBe(due);
    }
  });

  it('cannot be changed by accident', () => {
    expect(() => {
      (registerCatalogue[0] as { title: string }).title = 'x';
    }).toThrow(TypeError);
    expect(Object.isFrozen(registerCatalogue)).toBe(true);
  });

  it('names the thirteen appointment letters B03 to B15', () => {
    expect(appointmentDocIds).toEqual([
      'B03',
      'B04',
      'B05',
      'B06',
      'B07',
      'B08',
      'B09',
      'B10',
      'B11',
      'B12',
      'B13',
      'B14',
      'B15',
    ]);
  });
});

describe('registerSections', () => {
  it('lists A to D with their headings', () => {
    expect(registerSections.map(sectionHeading)).toEqual([
      'Section A — Administrative & Legal',
      'Section B — Appointments & Competence',
      'Section C — Risk Management & Procedures',
      'Section D — Registers & Ongoing Records',
    ]);
  });
});

describe('defaultReviewDate', () => {
  it.each([
    ['2025-06-30', '2026-06-30'],
    ['  2025-06-30\t', '2026-06-30'],
    ['2024-02-29', '2025-03-01'],
    ['2023-02-29', '2024-02-29'],
    ['2025-04-31', '2026-05-01'],
    ['2025-13-01', '2027-01-01'],
    ['2025-00-10', '2025-12-10'],
    ['2025-01-00', '2025-12-31'],
    ['2025-12-31', '2026-12-31'],
    ['2025-03-30', '2026-03-30'], // a clock-change weekend in many zones
    ['2025-10-19', '2026-10-19'],
    ['0050-07-01', '0051-07-01'], // two-digit years are not read as 19xx
    ['9999-01-01', ''], // the year after has five digits
  ])('%j gives %j', (revDate, due) => expect(defaultReviewDate(revDate)).toBe(due));

  it.each(['', '2025-6-30', '30/06/2025', '2025-06-30T00:00', '２０２５-06-30', undefined, null, 20250630, {}])(
    '%j gives an empty text',
    (revDate) => expect(defaultReviewDate(revDate)).toBe(''),
  );
});

describe('entryReviewDate', () => {
  const line = (dates: Pick<RegisterEntry, 'reviewDate' | 'revDate'>): RegisterEntry => ({
    id: 'D18-1',
    section: 'D',
    code: 'D18',
    title: 'Own line',
    rev: '01',
    kind: 'template',
    custom: true,
    ...dates,
  });

  it.each([
    [{ reviewDate: '2027-01-15', revDate: '2025-03-01' }, '2027-01-15'],
    [{ reviewDate: 'next spring', revDate: '2025-03-01' }, 'next spring'],
    [{ reviewDate: '', revDate: '2025-03-01' }, '2026-03-01'],
    [{ revDate: '2025-03-01' }, '2026-03-01'],
    [{ reviewDate: '', revDate: '' }, ''],
  ])('%j gives %j', (dates, due) => expect(entryReviewDate(line(dates))).toBe(due));

  it('gives no date for a stored line whose dates were of the wrong type, once prepared', () => {
    const stored = { ...line({ revDate: '' }), reviewDate: null, revDate: 42 };
    const prepared = migrateRegister([stored]).find((entry) => entry.id === stored.id);
    expect(prepared && entryReviewDate(prepared)).toBe('');
  });
});
