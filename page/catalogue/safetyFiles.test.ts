import { describe, expect, it, vi } from 'vitest';
import { duplicateProject, normaliseProject } from './safetyFiles';
import { defaultMethodStatement } from './riskDefaults';
import { projectFormFields } from './projectForm';
import { todayIso } from '../records/dates';
import type { Project, ProjectFields } from '../records/records';

const fields = (over: Partial<ProjectFields> = {}): ProjectFields => {
  const all = Object.fromEntries(projectFormFields.map(({ key }) => [key, `${key} value`])) as unknown as ProjectFields;
  return {
    ...all,
    startDate: '2026-03-02',
    endDate: '2026-03-06',
    fileDate: '2026-02-20',
    cameraCalDue: '2026-09-01',
    ...over,
  };
};

const source = (): Project => ({
  id: 'P1767225600000',
  createdAt: '2026-01-01',
  fields: fields({ projectName: 'Substation survey' }),
  selectedDocIds: ['A01', 'C04', 'D18-1'],
  appointees: { B03: { name: 'Thandi Nkosi', designation: 'Manager', id: '8001015009087' } },
  personnelIds: ['w1', 'w2'],
  ra: {
    assessor: 'T. Nkosi',
    date: '2026-02-19',
    rows: [
      { id: 'r1', activity: 'Driving', hazard: 'h', risk: 'r', persons: 'p', controls: 'c', l: 2, s: 5, rl: 1, rs: 5 },
    ],
  },
  ms: {
    ...defaultMethodStatement(),
    mode: 'upload',
    pages: ['fpage1', 'fpage2'],
    overview: 'Scan the boards',
    sequence: [{ id: 's1', step: 'Arrive', detail: 'Sign in', resp: 'Lead' }],
  },
  overrides: { A04: { html: '<p>edited</p>', date: '2026-02-01' } },
  clientUploads: { A10: { pages: ['fclient'] } },
});

describe('normaliseProject', () => {
  it('returns a complete stored project as it was, sharing no list or map with it', () => {
    const stored = source();
    const project = normaliseProject(stored);
    expect(project).toEqual(stored);
    expect(project.ra.rows[0]).not.toBe(stored.ra.rows[0]);
    expect(project.ms.pages).not.toBe(stored.ms.pages);
    expect(project.appointees.B03).not.toBe(stored.appointees.B03);
    expect(project.clientUploads.A10.pages).not.toBe(stored.clientUploads.A10.pages);
  });

  it.each([
    ['no ra', undefined],
    ['an ra without rows', { assessor: 'Kept?', date: '2026-01-01' }],
    ['an ra whose rows is not a list', { assessor: 'x', rows: { 0: {} } }],
  ])('gives %s the default assessment dated with the file date, or the load date', (_, ra) => {
    expect(normaliseProject({ ...source(), ra }).ra).toEqual({ assessor: '', date: '2026-02-20', rows: [] });
    expect(normaliseProject({ ...source(), fields: fields({ fileDate: '' }), ra }).ra).toEqual({
      assessor: '',
      date: todayIso,
      rows: [],
    });
  });

  it('replaces a method statement without a mode by the defaults, losing its other members', () => {
    for (const ms of [undefined, { overview: 'lost', pages: ['fx'] }, { mode: '', plant: 'lost' }, { mode: 7 }]) {
      expect(normaliseProject({ ...source(), ms }).ms).toEqual(defaultMethodStatement());
    }
  });

  it('completes a method statement that has a mode with the default members it lacks', () => {
    const ms = normaliseProject({ ...source(), ms: { mode: 'generate', ppe: 'Own PPE text', plant: '' } }).ms;
    expect(ms).toEqual({ ...defaultMethodStatement(), ppe: 'Own PPE text', plant: '' });
  });

  it('gives missing or damaged maps and lists their empty value', () => {
    const project = normaliseProject({
      id: 'P1',
      fields: null,
      selectedDocIds: 'A01',
      personnelIds: [null, 'w1', 3],
      appointees: [],
      overrides: null,
      clientUploads: 'A10',
    });
    expect(project).toMatchObject({
      id: 'P1',
      createdAt: '',
      selectedDocIds: [],
      personnelIds: ['w1', '3'],
      appointees: {},
      overrides: {},
      clientUploads: {},
    });
    expect(Object.keys(project.fields)).toHaveLength(26);
    expect(Object.values(project.fields).every((v) => v === '')).toBe(true);
  });

  it('takes damaged members inside the records as the types readers expect', () => {
    const project = normaliseProject({
      ...source(),
      fields: { ...fields(), projectName: 4711, siteName: { x: 1 } },
      appointees: { B03: null, B04: { name: 'Sipho', id: 12 } },
      ra: { rows: [null, { id: 'r2', activity: 5, l: '4', s: undefined, rl: 'NaN', rs: 2 }] },
      ms: { mode: 'odd', pages: ['fa', null], sequence: [{ step: 1 }, 'x'], ppe: null },
      overrides: { A04: { html: null }, A05: 'x' },
      clientUploads: { A10: { pages: 'fclient' } },
    });
    expect(project.fields).toMatchObject({ projectName: '4711', siteName: '' });
    expect(project.appointees).toEqual({ B04: { name: 'Sipho', designation: '', id: '12' } });
    expect(project.ra).toEqual({
      assessor: '',
      date: '',
      rows: [{ id: 'r2', activity: '5', hazard: '', risk: '', persons: '', controls: '', l: 4, s: 0, rl: 0, rs: 2 }],
    });
    expect(project.ms).toMatchObject({
      mode: 'generate',
      pages: ['fa'],
      sequence: [{ step: '1', detail: '', resp: '' }],
      ppe: defaultMethodStatement().ppe,
    });
    expect(project.ms.sequence[0].id).toMatch(/^f[0-9a-z]+$/);
    expect(project.overrides).toEqual({ A04: { html: '', date: '' } });
    expect(project.clientUploads).toEqual({ A10: { pages: [] } });
  });

  it('of something that is no project gives an empty but complete one', () => {
    for (const stored of [undefined, null, 'P1', []]) {
      const project = normaliseProject(stored);
      expect(project.ms).toEqual(defaultMethodStatement());
      expect(project.ra).toEqual({ assessor: '', date: todayIso, rows: [] });
      expect(project.selectedDocIds).toEqual([]);
    }
  });
});

describe('duplicateProject', () => {
  const at = 1_767_312_000_123;

  it("clears the job's own particulars and keeps the rest", () => {
    const { project } = duplicateProject(source(), [], at, '2026-04-01');
    const was = source().fields;
    expect(project.id).toBe('P1767312000123');
    expect(project.createdAt).toBe('2026-04-01');
    expect(project.fields).toEqual({
      ...was,
      projectNo: '',
      clientCompany: '',
      clientContact: '',
      clientDesignation: '',
      clientPhone: '',
      clientEmail: '',
      siteName: '',
      siteAddress: '',
      startDate: '',
      endDate: '',
      fileDate: '2026-04-01',
      projectName: 'Substation survey (new job)',
    });
    expect(project.selectedDocIds).toEqual(['A01', 'C04', 'D18-1']);
    expect(project.personnelIds).toEqual(['w1', 'w2']);
    expect(project.appointees).toEqual(source().appointees);
    expect(project.ra).toEqual(source().ra);
    expect(project.overrides).toEqual({});
    expect(project.clientUploads).toEqual({});
    expect({ ...project.ms, pages: [] }).toEqual({ ...source().ms, pages: [] });
  });

  it('takes an id that no safety file of the list it joins has', () => {
    const list = [source(), { ...source(), id: `P${at}` }, { ...source(), id: `P${at + 1}` }];
    const { project } = duplicateProject(list[0], list, at, '2026-04-01');
    expect(project.id).toBe(`P${at + 2}`);
  });

  it("leaves an unnamed file unnamed, and dates a missing assessment with the copy's date", () => {
    const { project } = duplicateProject(
      { ...source(), fields: fields({ projectName: '' }), ra: undefined as never },
      [],
      at,
      '2026-04-01',
    );
    expect(project.fields.projectName).toBe('');
    expect(project.ra).toEqual({ assessor: '', date: '2026-04-01', rows: [] });
  });

  it('takes the current time and the load date, even for a page left open past midnight', () => {
    const later = Date.now() + 2 * 86_400_000;
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(later);
    try {
      const { project } = duplicateProject(source(), []);
      expect(project.id).toBe(`P${later}`);
      expect(project.createdAt).toBe(todayIso);
      expect(project.fields.fileDate).toBe(todayIso);
      expect(normaliseProject({ fields: {} }).ra.date).toBe(todayIso);
    } finally {
      vi.useRealTimers();
    }
  });

  it("gives the method statement's pages new ids, paired with the source page at each position", () => {
    const original = source();
    const taken = new Set(['fpage1', 'fpage2', 'fclient']);
    const { project, copiedPages } = duplicateProject(original, [], at, '2026-04-01', (id) => taken.has(id));
    expect(copiedPages.map(([from]) => from)).toEqual(['fpage1', 'fpage2']);
    expect(copiedPages.map(([, to]) => to)).toEqual(project.ms.pages);
    expect(new Set([...project.ms.pages, ...taken]).size).toBe(5);
    expect(original.ms.pages).toEqual(['fpage1', 'fpage2']);
  });

  it('shares nothing with the source, so editing one leaves the other alone', () => {
    const original = source();
    const { project } = duplicateProject(original, [], at, '2026-04-01');
    project.ms.pages.splice(0, 1);
    project.ra.rows[0].activity = 'Changed';
    project.appointees.B03.name = 'Someone else';
    project.selectedDocIds.push('A05');
    project.personnelIds.length = 0;
    expect(original).toEqual(source());
    original.ms.pages.pop();
    expect(project.ms.pages).toHaveLength(1);
  });

  it('copies a file without method-statement pages without pairs', () => {
    const { project, copiedPages } = duplicateProject(
      { ...source(), ms: defaultMethodStatement() },
      [],
      at,
      '2026-04-01',
    );
    expect(copiedPages).toEqual([]);
    expect(project.ms).toEqual(defaultMethodStatement());
  });
});
