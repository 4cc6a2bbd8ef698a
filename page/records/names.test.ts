import { describe, expect, it } from 'vitest';
import { abbreviateName, defaultPrefix, initialsOf } from './names';

describe('initialsOf and defaultPrefix', () => {
  it.each([
    ['', '', 'CO-SF'],
    ['   ', '', 'CO-SF'],
    ['Acme Thermal (Pty) Ltd', 'ATP', 'ATP-SF'],
    ['123 Main Street', 'MS', 'MS-SF'],
    ['infra red scanning services cc', 'IRS', 'IRS-SF'],
    ['Acme(Thermal)', 'AT', 'AT-SF'],
    ['Élan Thermal', 'T', 'T-SF'],
    ['  nexus\t\nheat  ', 'NH', 'NH-SF'],
    ['4 & 5 Holdings', 'H', 'H-SF'],
    [null, '', 'CO-SF'],
    [42, '', 'CO-SF'],
  ])('%j gives %j and %j', (name, initials, prefix) => {
    expect(initialsOf(name)).toBe(initials);
    expect(defaultPrefix(name)).toBe(prefix);
  });
});

describe('abbreviateName', () => {
  it.each([
    ['', ''],
    ['   ', ''],
    ['Thandi', 'Thandi'],
    ['  Thandi  ', 'Thandi'],
    ['Johan van der Merwe', 'J. van der Merwe'],
    ['  Sipho   Mandla \t Dlamini ', 'S. Mandla Dlamini'],
    ['élise du Toit', 'é. du Toit'],
    [undefined, ''],
    [{ name: 'x' }, ''],
  ])('%j gives %j', (name, short) => expect(abbreviateName(name)).toBe(short));
});
