import { afterEach, describe, expect, it, vi } from 'vitest';
import { initialState, prepareStoredState } from './prepareState';
import { registerCatalogue } from '../catalogue/register';

afterEach(() => vi.restoreAllMocks());

const person = {
  id: 'W1',
  name: 'Thabo',
  idNumber: '1',
  designation: 'Tech',
  phone: '0',
  idPages: ['f1'],
  medicalPages: [],
  medicalExpiry: '',
  certs: [{ id: 'C1', label: 'Cert', pages: ['f2'], expiry: '2027-01-01' }],
};
const doc = { id: 'D1', code: 'COIDA', label: 'Letter', pages: ['f3'], issueDate: '', expiryDate: '2027-01-01' };

function prepared(change: Record<string, unknown>) {
  const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
  const state = prepareStoredState({ ...initialState(), people: [person], companyDocs: [doc], ...change });
  return { state, warned: warn.mock.calls.flat().flat().join('\n') };
}

describe('prepareStoredState', () => {
  it('takes a well-formed record as it is, and says nothing', () => {
    const { state, warned } = prepared({});
    expect(state.people).toEqual([person]);
    expect(state.companyDocs).toEqual([doc]);
    expect(warned).toBe('');
  });

  it.each([
    ['people as text', { people: 'Thabo' }, 'people (string, not a list)'],
    ['people as an object', { people: { W1: person } }, 'people (an object, not a list)'],
    ['companyDocs as text', { companyDocs: 'none' }, 'companyDocs (string, not a list)'],
    ['a register of junk', { register: [null, 4, 'A04'] }, 'register[0] (null)'],
    ['projects as an object', { projects: { P1: {} } }, 'projects (an object, not a list)'],
    ['the company as text', { company: 'Acme' }, 'company (not an object'],
  ])('%s: lists and the company of the types the screens draw, and a warning naming it', (_name, change, told) => {
    const { state, warned } = prepared(change);
    for (const list of [
      state.people,
      state.companyDocs,
      state.projects,
      state.register,
      state.company.regionalContacts,
    ]) {
      expect(Array.isArray(list)).toBe(true);
    }
    expect(state.register).toHaveLength(registerCatalogue.length);
    expect(warned).toContain(told);
  });

  it('leaves out null and junk members of every list, down to pages and certificates', () => {
    const { state, warned } = prepared({
      people: [
        null,
        'x',
        7,
        [],
        { ...person, certs: [null, { label: 'No id', pages: [null, 'f9', 3] }], idPages: 'f1' },
        {},
      ],
      companyDocs: [null, { ...doc, pages: [{}, 'f3'] }],
      company: { name: 'Acme', regionalContacts: [null, { service: 'Fire', number: 10111 }] },
      projects: [null, { id: 'P1', ra: { rows: [null, { id: 'r1' }] } }],
      activeProjectId: 'P9',
    });
    expect(state.people).toHaveLength(2);
    const [worker, blank] = state.people;
    expect(worker.idPages).toEqual([]);
    expect(worker.certs).toHaveLength(1);
    expect(worker.certs[0]).toMatchObject({ label: 'No id', pages: ['f9', '3'], expiry: '' });
    expect(worker.certs[0].id).not.toBe('');
    expect(blank).toMatchObject({ name: '', idPages: [], medicalPages: [], certs: [] });
    expect(blank.id).not.toBe('');
    expect(state.companyDocs).toEqual([{ ...doc, pages: ['f3'] }]);
    expect(state.company.regionalContacts).toEqual([{ service: 'Fire', number: '10111' }]);
    expect(state.projects.map((p) => p.id)).toEqual(['P1']);
    expect(state.projects[0].ra.rows.map((r) => r.id)).toEqual(['r1']);
    expect(state.activeProjectId).toBeNull();
    for (const told of [
      'people[0] (null)',
      'people[1] (string)',
      'people[3] (a list)',
      'people[4].idPages (string, not a list)',
      'people[4].certs[0] (null)',
      '1 member(s) of people[4].certs[1].pages',
      'companyDocs[0] (null)',
      'company.regionalContacts[0] (null)',
      'projects[0] (null)',
      'activeProjectId ("P9": no such safety file)',
    ]) {
      expect(warned).toContain(told);
    }
  });
});
