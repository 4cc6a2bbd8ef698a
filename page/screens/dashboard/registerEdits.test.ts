import { describe, expect, it } from 'vitest';
import { registerCatalogue } from '../../catalogue/register';
import type { AppState, RegisterEntry } from '../../records/records';
import { migrateRegister, ownCodesGiven } from '../../catalogue/registerMigrate';
import { addLine, editEntry, nextLineCode, reissueAll, removeLine, withRegister } from './registerEdits';

const catalogue = (): RegisterEntry[] => registerCatalogue.map((entry) => ({ ...entry }));
const line = (code: string): RegisterEntry => ({
  id: `${code}-1`,
  section: code[0],
  code,
  title: 'Own',
  rev: '00',
  revDate: '2026-01-01',
  kind: 'template',
  custom: true,
});

describe('nextLineCode', () => {
  it.each([
    ['A', 'A15'],
    ['B', 'B21'], // B has no B02 and ends at B20: the count plus one would repeat B20
    ['C', 'C17'], // C has no C09: the count plus one would repeat C16
    ['D', 'D18'],
  ])('section %s of the built-in register continues at %s', (section, code) => {
    expect(nextLineCode(catalogue(), section)).toBe(code);
  });

  it('continues after the highest line left, so a removal never makes a code repeat', () => {
    const register = [...catalogue(), line('B21'), line('B22')];
    expect(nextLineCode(removeLine(register, 'B21-1'), 'B')).toBe('B23');
  });

  it('starts a section without entries at 01 and, past 99, goes on in three digits rather than repeat a code', () => {
    expect(
      nextLineCode(
        catalogue().filter((e) => e.section !== 'D'),
        'D',
      ),
    ).toBe('D01');
    expect(nextLineCode([line('A01'), line('A99')], 'A')).toBe('A100');
  });

  it('never gives again the code of the highest line once removed, across later starts too', () => {
    const empty = { register: catalogue(), projects: [] } as unknown as AppState;
    let state = withRegister(empty, addLine(catalogue(), 'D', 1).register); // D18
    state = withRegister(state, addLine(state.register, 'D', 2, '2026-01-01', state.ownCodesGiven!.D).register); // D19
    expect(state.ownCodesGiven).toEqual({ D: 19 });
    state = withRegister(state, removeLine(state.register, state.register.find((e) => e.code === 'D19')!.id));
    expect(state.ownCodesGiven).toEqual({ D: 19 });
    // The stored figure survives a round trip through storage and the start-up rebuild.
    const stored = JSON.parse(JSON.stringify(state));
    const given = ownCodesGiven(stored.ownCodesGiven, migrateRegister(stored.register));
    expect(addLine(state.register, 'D', 3, '2026-01-01', given.D).entry.code).toBe('D20');
  });

  it('takes the figure of an older record from its own lines, and ignores damaged figures', () => {
    const register = [...catalogue(), line('B23')];
    expect(ownCodesGiven(undefined, register)).toEqual({ B: 23 });
    expect(ownCodesGiven({ B: 30, C: 'x', D: -4, E: 2.5, ab: 9 }, register)).toEqual({ B: 30 });
  });
});

describe('addLine', () => {
  it('makes a template line of the user own, dated today, reviewed a year later, after the section end', () => {
    const { register, entry } = addLine(catalogue(), 'B', 1700000000000, '2026-02-28');
    expect(entry).toEqual({
      id: 'B21-1700000000000',
      section: 'B',
      code: 'B21',
      title: 'New document — edit title',
      rev: '00',
      revDate: '2026-02-28',
      reviewDate: '2027-02-28',
      kind: 'template',
      custom: true,
    });
    const at = register.indexOf(entry);
    expect([register[at - 1].code, register[at + 1].code]).toEqual(['B20', 'C01']);
    expect(register).toHaveLength(registerCatalogue.length + 1);
  });

  it('puts the line of an empty section at the end', () => {
    const { register, entry } = addLine(
      catalogue().filter((e) => e.section !== 'D'),
      'D',
      5,
    );
    expect(register.at(-1)).toBe(entry);
  });

  it('moves the time on when the id it would take is already in the register', () => {
    const taken: RegisterEntry = { ...line('D18'), id: 'A15-5' };
    expect(addLine([...catalogue(), taken], 'A', 5).entry.id).toBe('A15-6');
  });
});

describe('reissueAll and editEntry', () => {
  it('re-issues every entry, uncontrolled ones and own lines alike, with the trimmed revision', () => {
    const before = [...catalogue(), line('D18')];
    const after = reissueAll(before, '  02 ', '2024-02-29');
    expect(after.every((e) => e.rev === '02' && e.revDate === '2024-02-29' && e.reviewDate === '2025-03-01')).toBe(
      true,
    );
    expect(before.find((e) => e.code === 'A06')!.rev).toBe('—');
  });

  it('replaces the one entry and leaves the old list untouched', () => {
    const before = catalogue();
    const after = editEntry(before, 'A04', 'rev', ' 3 ');
    expect(after.find((e) => e.id === 'A04')!.rev).toBe(' 3 ');
    expect(before.find((e) => e.id === 'A04')!.rev).toBe('01');
    expect(after.filter((e, k) => e !== before[k]).map((e) => e.id)).toEqual(['A04']);
  });

  it('never removes a built-in entry', () => {
    expect(removeLine(catalogue(), 'A04')).toHaveLength(registerCatalogue.length);
  });
});
