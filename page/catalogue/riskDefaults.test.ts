import { describe, expect, it } from 'vitest';
import {
  blankRiskRow,
  defaultMethodStatement,
  defaultRiskAssessment,
  ratingValue,
  riskBand,
  riskScore,
} from './riskDefaults';
import { riskLibrary } from './activityLibrary';
import { todayIso } from '../records/dates';
import { normaliseProject } from './safetyFiles';

describe('riskBand', () => {
  it.each([
    [-3, 'LOW'],
    [0, 'LOW'],
    [4, 'LOW'],
    [5, 'MEDIUM'],
    [9, 'MEDIUM'],
    [10, 'HIGH'],
    [15, 'HIGH'],
    [16, 'CRITICAL'],
    [25, 'CRITICAL'],
    [NaN, 'LOW'],
    [undefined, 'LOW'],
  ])('score %j is %s', (score, label) => expect(riskBand(score).label).toBe(label));

  it('gives every score of two 1–5 ratings its band and colours', () => {
    const bandOf: Record<number, string> = {};
    for (let l = 1; l <= 5; l++) for (let s = 1; s <= 5; s++) bandOf[l * s] = riskBand(l * s).label;
    expect(bandOf).toEqual({
      1: 'LOW',
      2: 'LOW',
      3: 'LOW',
      4: 'LOW',
      5: 'MEDIUM',
      6: 'MEDIUM',
      8: 'MEDIUM',
      9: 'MEDIUM',
      10: 'HIGH',
      12: 'HIGH',
      15: 'HIGH',
      16: 'CRITICAL',
      20: 'CRITICAL',
      25: 'CRITICAL',
    });
    expect(riskBand(16)).toEqual({ label: 'CRITICAL', bg: '#C00000', fg: '#fff' });
    expect(riskBand(10)).toEqual({ label: 'HIGH', bg: '#E07B39', fg: '#fff' });
    expect(riskBand(5)).toEqual({ label: 'MEDIUM', bg: '#F5DFA9', fg: '#6b4a00' });
    expect(riskBand(1)).toEqual({ label: 'LOW', bg: '#DCEFE7', fg: '#0E6E5C' });
  });
});

describe('riskScore', () => {
  it.each([
    [3, 4, 12],
    [5, 5, 25],
    ['3', 4, 12],
    [undefined, 4, 0],
    [3, null, 0],
    ['', 3, 0],
    ['high', 3, 0],
    [NaN, 3, 0],
    [{}, [], 0],
  ])('%j × %j scores %j, never NaN', (l, s, score) => expect(riskScore(l, s)).toBe(score));

  it('reads only plain numbers and digit text as ratings', () => {
    expect([2, ' 4 ', Infinity, '1e3', true].map(ratingValue)).toEqual([2, 4, 0, 0, 0]);
  });
});

describe('blankRiskRow', () => {
  it('starts at 9 · MEDIUM, 2 · LOW after the controls, with empty texts', () => {
    const row = blankRiskRow();
    expect(row).toEqual({
      id: row.id,
      activity: '',
      hazard: '',
      risk: '',
      persons: 'Employees, client personnel',
      controls: '',
      l: 3,
      s: 3,
      rl: 1,
      rs: 2,
    });
    expect(`${riskScore(row.l, row.s)} · ${riskBand(riskScore(row.l, row.s)).label}`).toBe('9 · MEDIUM');
    expect(`${riskScore(row.rl, row.rs)} · ${riskBand(riskScore(row.rl, row.rs)).label}`).toBe('2 · LOW');
  });

  it('inserting one library activity twice gives two rows with its texts and different ids', () => {
    const first = { ...blankRiskRow(), ...riskLibrary[5] };
    const second = { ...blankRiskRow(), ...riskLibrary[5] };
    expect(first.id).not.toBe(second.id);
    expect({ ...first, id: '' }).toEqual({ ...second, id: '' });
    expect(first.activity).toBe('Work from ladders / stepladders');
    expect(Object.isFrozen(riskLibrary[5])).toBe(true);
  });
});

describe('defaultRiskAssessment', () => {
  it.each([
    [{ fileDate: '2026-02-01' }, '2026-02-01'],
    [{ fileDate: '' }, todayIso],
    [{}, todayIso],
    [undefined, todayIso],
    [null, todayIso],
    [{ fileDate: null }, todayIso],
  ])('stored fields %j date it %s', (fields, date) => {
    expect(defaultRiskAssessment(normaliseProject({ fields }).fields)).toEqual({ assessor: '', date, rows: [] });
  });
});

describe('defaultMethodStatement', () => {
  it('is the same for every safety file and never shared', () => {
    const a = defaultMethodStatement();
    const b = defaultMethodStatement();
    expect(a).toEqual(b);
    expect(a.sequence).not.toBe(b.sequence);
    expect(a).toMatchObject({
      mode: 'generate',
      pages: [],
      overview: '',
      sequence: [],
      plant: '',
      supervision: '',
      emergency: '',
    });
    expect(a.ppe).toBe(
      'Safety footwear (SANS 20345); high-visibility vest; hard hat where mandated; safety glasses; hearing protection in demarcated zones; task-specific PPE per risk assessment.',
    );
    expect(a.permits).toBe(
      'Site induction completed before work commences. Permit to work obtained from the client where required by the site permit system.',
    );
  });
});
