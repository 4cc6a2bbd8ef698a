import { describe, expect, it } from 'vitest';
import type { AppState, BindSource, CompanyDocument, Person, RegisterEntry, RegisterKind } from '../records/records';
import { bindStatus } from './bindStatus';
import { prepareStoredState } from '../storage/prepareState';

const today = '2026-03-05';

const entry = (code: string, kind: RegisterKind, source?: BindSource): RegisterEntry => ({
  id: code,
  section: code[0],
  code,
  title: code,
  rev: '—',
  revDate: today,
  kind,
  source,
});
const companyEntry = entry('A06', 'bind', 'company');
const medical = entry('B17', 'bind', 'people-medical');
const ids = entry('B18', 'bind', 'people-id');
const certs = entry('B16', 'bind', 'people-cert');

const doc = (code: string, expiryDate: string, pages: string[] = []): CompanyDocument => ({
  id: `${code}-${expiryDate}`,
  code,
  label: code,
  pages,
  issueDate: '',
  expiryDate,
});
const worker = (p: Partial<Person>): Person => ({
  id: 'w',
  name: 'W',
  idNumber: '',
  designation: '',
  phone: '',
  idPages: ['id'],
  medicalPages: ['m'],
  medicalExpiry: '',
  certs: [],
  ...p,
});
// The record as the page holds it: damaged workers are read through the same preparation as a stored record.
const state = (companyDocs: CompanyDocument[], people: unknown[] = []) =>
  prepareStoredState({ register: [], companyDocs, people });
const label = (e: RegisterEntry, s: AppState) => bindStatus(e, s, today)?.label ?? null;

describe('bindStatus of company documents', () => {
  it.each([
    ['no document of the code', [doc('A07', '2026-01-01')], 'AWAITING UPLOAD'],
    ['a document without pages or expiry date', [doc('A06', '')], 'ON FILE'],
    ['an unreadable expiry date', [doc('A06', '2026-02-30')], 'ON FILE'],
    ['a valid document', [doc('A06', '2027-01-01', ['p'])], 'ON FILE'],
    ['one expiring today', [doc('A06', '2026-03-05')], 'ON FILE — EXPIRING'],
    [
      'an expired one beside a valid renewal',
      [doc('A06', '2027-03-01'), doc('A06', '2026-03-01')],
      'ON FILE — EXPIRED',
    ],
    ['an undated one beside an expiring one', [doc('A06', ''), doc('A06', '2026-04-05')], 'ON FILE — EXPIRING'],
  ])('%s: %s', (_, docs, expected) => expect(label(companyEntry, state(docs))).toBe(expected));

  it('gives the badge colours', () => {
    expect(bindStatus(companyEntry, state([]), today)).toEqual({
      label: 'AWAITING UPLOAD',
      color: '#A9741B',
      bg: '#F6EEDD',
    });
    expect(bindStatus(companyEntry, state([doc('A06', '2026-01-01')]), today)).toEqual({
      label: 'ON FILE — EXPIRED',
      color: '#fff',
      bg: '#C00000',
    });
    expect(bindStatus(companyEntry, state([doc('A06', '2026-03-06')]), today)).toEqual({
      label: 'ON FILE — EXPIRING',
      color: '#6b4a00',
      bg: '#F5DFA9',
    });
    expect(bindStatus(companyEntry, state([doc('A06', '')]), today)).toEqual({
      label: 'ON FILE',
      color: '#0E6E5C',
      bg: '#E4F0ED',
    });
  });
});

describe('bindStatus of personnel entries', () => {
  it('an empty personnel register shows NO PERSONNEL LOADED on every personnel entry', () => {
    for (const e of [medical, ids, certs]) expect(label(e, state([]))).toBe('NO PERSONNEL LOADED');
  });

  it.each([
    [
      'one of three without medical pages',
      [worker({}), worker({ medicalPages: [] }), worker({})],
      '1 MEDICAL(S) MISSING',
    ],
    [
      'another medical expired as well',
      [worker({}), worker({ medicalPages: [] }), worker({ medicalExpiry: '2026-03-01' })],
      'MEDICAL EXPIRED',
    ],
    [
      'a medical expiring within 31 days',
      [worker({ medicalExpiry: '2026-04-05' }), worker({ medicalPages: undefined })],
      'MEDICAL EXPIRING',
    ],
    ['pages but no expiry date', [worker({})], 'ON FILE'],
    ['a valid expiry and pages', [worker({ medicalExpiry: '2026-12-01' })], 'ON FILE'],
    [
      'two missing, one unreadable date',
      [
        worker({ medicalPages: [], medicalExpiry: '2026-02-30' }),
        worker({ medicalPages: null as unknown as string[] }),
      ],
      '2 MEDICAL(S) MISSING',
    ],
  ])('medical: %s', (_, people, expected) => expect(label(medical, state([], people))).toBe(expected));

  it.each([
    ['all with identity pages', [worker({}), worker({})], 'ON FILE'],
    [
      'two without',
      [worker({ idPages: [] }), worker({}), worker({ idPages: 'x' as unknown as string[] })],
      '2 ID(S) MISSING',
    ],
  ])('identity: %s', (_, people, expected) => expect(label(ids, state([], people))).toBe(expected));

  it.each([
    [
      'no certificate has a page',
      [worker({ certs: [{ id: 'c', label: 'L', pages: [], expiry: '' }] })],
      'AWAITING UPLOAD',
    ],
    [
      'an expired certificate with a page',
      [worker({}), worker({ certs: [{ id: 'c', label: 'L', pages: ['p'], expiry: '2020-01-01' }] })],
      'ON FILE',
    ],
    ['certificates not a list', [worker({ certs: null as unknown as [] })], 'AWAITING UPLOAD'],
  ])('certificates: %s', (_, people, expected) => expect(label(certs, state([], people))).toBe(expected));

  it('counts every worker of the register and only real worker records', () => {
    const people = [worker({ medicalPages: [] }), null, 'x', worker({ medicalPages: [] })];
    expect(label(medical, state([], people))).toBe('2 MEDICAL(S) MISSING');
    expect(label(medical, state([], [null, 3]))).toBe('NO PERSONNEL LOADED');
  });
});

describe('entries without a bind status', () => {
  it.each([
    ['a master document', entry('A04', 'template')],
    ['a client entry', entry('C16', 'client')],
    ['a generated sheet', entry('A01', 'generated')],
  ])('%s has none', (_, e) => expect(bindStatus(e, state([]), today)).toBeNull());

  it('a bind entry of no known source reports only an empty personnel register', () => {
    const unknown = { ...entry('A99', 'bind'), source: undefined };
    expect(label(unknown, state([]))).toBe('NO PERSONNEL LOADED');
    expect(bindStatus(unknown, state([], [worker({})]), today)).toBeNull();
  });

  it('a stored record without usable documents or workers gives, once prepared, the status of nothing stored', () => {
    expect(label(companyEntry, prepareStoredState({ register: [] }))).toBe('AWAITING UPLOAD');
    expect(label(medical, prepareStoredState({ register: [], people: 'none' }))).toBe('NO PERSONNEL LOADED');
  });
});
