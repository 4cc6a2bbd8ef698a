import { describe, expect, it } from 'vitest';
import { defaultRegisterRev, migrateRegister } from './registerMigrate';
import { registerCatalogue } from './register';
import type { RegisterEntry } from '../records/records';

const catalogued = (code: string) => registerCatalogue.find((e) => e.code === code)!;
const custom = (code: string, extra: Partial<RegisterEntry> = {}): RegisterEntry => ({
  id: `${code}-1767225600000`,
  section: code[0],
  code,
  title: `Own ${code}`,
  rev: '00',
  revDate: '2026-01-01',
  reviewDate: '2027-01-01',
  kind: 'template',
  custom: true,
  ...extra,
});
const ids = (register: RegisterEntry[]) => register.map((e) => e.id);

describe('migrateRegister', () => {
  it.each([
    ['nothing', undefined],
    ['an empty list', []],
    ['not a list', { A01: {} }],
    ['null', null],
  ])('of %s gives the catalogue unchanged, as copies', (_, stored) => {
    const register = migrateRegister(stored);
    expect(register).toEqual(registerCatalogue);
    expect(register[0]).not.toBe(registerCatalogue[0]);
    expect(Object.isFrozen(register[0])).toBe(false);
  });

  it("keeps a built-in entry's title, revision and dates, and takes everything else from the catalogue", () => {
    const [a04, b05] = migrateRegister([
      {
        id: 'B05',
        code: 'B99',
        section: 'D',
        kind: 'bind',
        source: 'company',
        title: '',
        rev: '03',
        revDate: '2025-05-05',
        reviewDate: '2026-01-31',
        conditional: false,
        expiry: true,
      },
      { id: 'A04', title: 'SHE Policy (signed)', rev: '02', revDate: '2025-02-01' },
    ]).filter((e) => e.id === 'A04' || e.id === 'B05');
    expect(b05).toEqual({ ...catalogued('B05'), rev: '03', revDate: '2025-05-05', reviewDate: '2026-01-31' });
    expect(a04).toEqual({
      ...catalogued('A04'),
      title: 'SHE Policy (signed)',
      rev: '02',
      revDate: '2025-02-01',
      reviewDate: '',
    });
  });

  it('takes revision and dates as stored even when absent there, and the catalogue title for a blank one', () => {
    const a05 = migrateRegister([{ id: 'A05', title: '   ' }]).find((e) => e.id === 'A05');
    expect(a05).toEqual({ ...catalogued('A05'), rev: '', revDate: '', reviewDate: '' });
  });

  it('lets the later of two stored entries with one id win', () => {
    const register = migrateRegister([
      { id: 'A04', rev: '02' },
      { id: 'A04', rev: '05' },
    ]);
    expect(register.filter((e) => e.id === 'A04').map((e) => e.rev)).toEqual(['05']);
  });

  it("drops stored entries the catalogue no longer has unless they are the user's own", () => {
    const register = migrateRegister([{ id: 'B02', code: 'B02', section: 'B', title: 'Retired', kind: 'template' }]);
    expect(ids(register)).toEqual(ids([...registerCatalogue]));
  });

  it("puts the user's lines behind their section's last line in stored order, wherever they were stored", () => {
    const d18 = custom('D18');
    const d19 = custom('D19');
    const b21 = custom('B21');
    const e01 = custom('E01');
    const stored = [d18, { ...catalogued('A01') }, b21, e01, { ...catalogued('D17') }, d19];
    const register = migrateRegister(stored);
    expect(register).toHaveLength(69);
    expect(ids(register).slice(-4)).toEqual(['D17', d18.id, d19.id, e01.id]);
    expect(ids(register).indexOf(b21.id)).toBe(ids(register).indexOf('B20') + 1);
    expect(register.find((e) => e.id === d18.id)).toEqual(d18);
  });

  it("keeps a stored built-in id as the built-in entry even when marked as the user's own", () => {
    const register = migrateRegister([{ ...catalogued('C04'), custom: true, title: 'Method Statement (v2)' }]);
    expect(register.filter((e) => e.id === 'C04')).toEqual([
      { ...catalogued('C04'), title: 'Method Statement (v2)', reviewDate: '' },
    ]);
  });

  it('survives damaged stored entries without crashing or passing bad types on', () => {
    const register = migrateRegister([
      null,
      'A01',
      7,
      { title: 'no id' },
      { id: 'A06', title: 12, rev: null, revDate: { d: 1 }, reviewDate: ['x'] },
      { id: 'D20-1', section: 'D', custom: true, title: null, kind: 'weird', rev: 1 },
    ]);
    expect(register.find((e) => e.id === 'A06')).toEqual({
      ...catalogued('A06'),
      title: '12',
      rev: '',
      revDate: '',
      reviewDate: '',
    });
    expect(register.at(-1)).toEqual({
      id: 'D20-1',
      section: 'D',
      code: '',
      title: '',
      rev: '1',
      revDate: '',
      kind: 'template',
      custom: true,
    });
    expect(register).toHaveLength(66);
  });

  it('has the register revision "01"', () => expect(defaultRegisterRev).toBe('01'));
});
