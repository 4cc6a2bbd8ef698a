import { describe, expect, it } from 'vitest';
import { cleanPrefix, companyFromStored, defaultCompany, finishSetup, freshCompany, shortNameOf } from './company';

const services = [
  'Fire Brigade (local)',
  'Metro / Municipal Police (local)',
  'Nearest public hospital',
  'Nearest private hospital / trauma unit',
];

describe('defaultCompany', () => {
  it('is empty but for the CEO title and four emergency rows without numbers', () => {
    const { completed, ceoTitle, regionalContacts, ...texts } = defaultCompany;
    expect(completed).toBe(false);
    expect(ceoTitle).toBe('Managing Director');
    expect(regionalContacts).toEqual(services.map((service) => ({ service, number: '' })));
    expect(Object.keys(texts)).toHaveLength(20);
    expect(Object.values(texts).every((v) => v === '')).toBe(true);
  });

  it('is frozen throughout, and freshCompany shares nothing with it', () => {
    expect(() => {
      (defaultCompany.regionalContacts[0] as { number: string }).number = '10177';
    }).toThrow(TypeError);
    expect(() => (defaultCompany.regionalContacts as unknown[]).push({})).toThrow(TypeError);
    const fresh = freshCompany();
    expect(fresh).toEqual(defaultCompany);
    fresh.regionalContacts[0].number = '10177';
    fresh.regionalContacts.push({ service: 'Poison line', number: '' });
    expect(freshCompany().regionalContacts).toEqual(defaultCompany.regionalContacts);
  });
});

describe('companyFromStored', () => {
  it('lays a stored profile over the defaults and keeps what the user entered', () => {
    const profile = companyFromStored({
      completed: true,
      name: 'Acme Thermal (Pty) Ltd',
      prefix: 'ATP-SF',
      regionalContacts: [{ service: 'Fire', number: '10177' }],
      legacyNote: 'kept',
    });
    expect(profile).toMatchObject({
      completed: true,
      name: 'Acme Thermal (Pty) Ltd',
      prefix: 'ATP-SF',
      ceoTitle: 'Managing Director',
      town: '',
      regionalContacts: [{ service: 'Fire', number: '10177' }],
      legacyNote: 'kept',
    });
  });

  it('keeps an emptied contact list empty, and a user who cleared the CEO title keeps it cleared', () => {
    expect(companyFromStored({ regionalContacts: [], ceoTitle: '' })).toMatchObject({
      regionalContacts: [],
      ceoTitle: '',
    });
  });

  it.each([
    ['nothing', undefined],
    ['null', null],
    ['a list', []],
    ['text', 'Acme'],
  ])('gives the defaults for %s', (_, stored) => expect(companyFromStored(stored)).toEqual(defaultCompany));

  it('takes damaged members as defaults rather than passing them on', () => {
    const profile = companyFromStored({
      completed: 'yes',
      name: null,
      tel: 114567890,
      ceoTitle: { x: 1 },
      regionalContacts: [null, { service: 'Ambulance', number: 10177 }, 'row'],
    });
    expect(profile.completed).toBe(false);
    expect(profile.name).toBe('');
    expect(profile.tel).toBe('114567890');
    expect(profile.ceoTitle).toBe('Managing Director');
    expect(profile.regionalContacts).toEqual([{ service: 'Ambulance', number: '10177' }]);
    expect(companyFromStored({ regionalContacts: 'none' }).regionalContacts).toEqual(defaultCompany.regionalContacts);
  });
});

describe('finishing the set-up', () => {
  it.each([
    ['ABC Contractors (Pty) Ltd', 'ABC Contractors'],
    ['ABC Contractors (PTY) LTD.', 'ABC Contractors'],
    ['ABC Contractors (pty.) ltd.', 'ABC Contractors'],
    ['ABC Contractors(Pty)Ltd', 'ABC Contractors'],
    ['ABC Contractors Pty Ltd', 'ABC Contractors Pty Ltd'],
    ['  ABC Contractors (Pty) Ltd ', 'ABC Contractors (Pty) Ltd'],
    ['ABC Contractors (Pty) Ltd Group', 'ABC Contractors (Pty) Ltd Group'],
  ])('shortens %j to %j', (name, short) => {
    expect(shortNameOf(name)).toBe(short);
  });

  it.each([
    ['abc sf/1', 'ABCSF1'],
    ['##', ''],
    ['abc-sf', 'ABC-SF'],
  ])('cleans the prefix %j to %j', (prefix, clean) => {
    expect(cleanPrefix(prefix)).toBe(clean);
  });

  it('derives the short name and the prefix only where they were left empty, and keeps the rest as typed', () => {
    const base = { ...freshCompany(), name: ' ABC Contractors (Pty) Ltd', ceoName: 'Jo' };
    const done = finishSetup(base);
    expect(done).toMatchObject({ completed: true, short: 'ABC Contractors', prefix: 'ACP-SF', name: base.name });
    expect(done.regionalContacts).toEqual(defaultCompany.regionalContacts);
    expect(finishSetup({ ...base, short: 'ABC', prefix: 'x.y' })).toMatchObject({ short: 'ABC', prefix: 'XY' });
    expect(finishSetup({ ...base, name: '123' }).prefix).toBe('CO-SF');
  });
});
