// @vitest-environment jsdom
import { render } from '@testing-library/react';
import type { CompanyProfile, Project } from '../records/records';
import { todayIso } from '../records/dates';
import { normaliseProject } from '../catalogue/safetyFiles';
import { riskBand } from '../catalogue/riskDefaults';
import { MethodStatementDocument, RiskAssessmentDocument } from './riskDocuments';
import { fixtureProject, fixtureState } from './testing/fixture';
import type { ShownEntry } from './sheet';

const state = fixtureState(todayIso);
const company = state.company;
const c03: ShownEntry = {
  id: 'C03',
  section: 'C',
  code: 'C03',
  title: 'Task-Based Risk Assessment',
  rev: '—',
  revDate: '',
  kind: 'ragen',
  docNo: 'KTS-SF-C03',
};
const c04: ShownEntry = {
  ...c03,
  id: 'C04',
  code: 'C04',
  title: 'Method Statement — Site Works',
  rev: '01',
  kind: 'msgen',
  docNo: 'KTS-SF-C04',
};

function ra(project: Project, co: CompanyProfile = company) {
  return render(<RiskAssessmentDocument doc={c03} project={project} company={co} sigSrc="" logoSrc="" />).container;
}
function ms(project: Project, co: CompanyProfile = company, files = {}) {
  return render(<MethodStatementDocument doc={c04} project={project} company={co} files={files} sigSrc="" logoSrc="" />)
    .container;
}
const fieldValue = (container: HTMLElement, label: string) =>
  Array.from(container.querySelectorAll('div')).find(
    (d) => d.children.length === 2 && d.children[0].textContent === label,
  )?.children[1].textContent;

describe('risk assessment', () => {
  test('score cells carry the band colours of their products; ratings missing from a stored row score 0', () => {
    const p = fixtureProject(todayIso);
    p.ra.rows.push({ ...p.ra.rows[0], l: undefined as unknown as number, s: 'x' as unknown as number });
    const rows = Array.from(ra(p).querySelectorAll('.ra-table tbody tr'));
    const score = (row: Element, col: number) => row.children[col] as HTMLElement;
    expect(score(rows[0], 7).textContent).toBe('16');
    expect(score(rows[0], 7).style.background).toBe(hex(riskBand(16).bg));
    expect(score(rows[0], 11).textContent).toBe('4');
    expect(score(rows[0], 11).style.color).toBe(hex(riskBand(4).fg));
    expect([score(rows[2], 5).textContent, score(rows[2], 7).textContent]).toEqual(['—', '0']);
    expect(ra(p).textContent).not.toContain('NaN');
  });

  test.each([
    ['its own assessor', 'A. Assessor', true, 'A. Assessor'],
    ['the B06 appointee', '', true, 'Lerato Dlamini'],
    ['the responsible person', '', false, 'Pieter Jacobs'],
  ])('names %s', (_n, assessor, withAppointee, expected) => {
    const p = fixtureProject(todayIso);
    p.ra.assessor = assessor;
    if (!withAppointee) delete p.appointees.B06;
    const container = ra(p);
    expect(fieldValue(container, 'Assessed by')).toBe(expected);
    expect(container.querySelector('.sig-table')!.textContent).toContain(`Assessed by — ${expected}`);
  });

  test('the heading keeps the revision "—"; no rows or no record renders nothing', () => {
    expect(ra(fixtureProject(todayIso)).textContent).toContain('KTS-SF-C03 · REV —Task-Based Risk Assessment');
    expect(ra({ ...fixtureProject(todayIso), ra: { assessor: '', date: '', rows: [] } }).innerHTML).toBe('');
    expect(ra(normaliseProject({ id: 'p' })).innerHTML).toBe('');
  });
});

function hex(colour: string): string {
  const probe = document.createElement('div');
  probe.style.color = colour;
  return probe.style.color;
}

describe('method statement', () => {
  const headings = (container: HTMLElement) =>
    Array.from(container.querySelectorAll('div'))
      .map((d) => d.textContent ?? '')
      .filter((t) => /^\d\. [A-Z]/.test(t) && t.length < 40);

  test('without steps the sections read 1, 3, 4, 5, 6, 7; a step without a responsible person names the lead', () => {
    const p = fixtureProject(todayIso);
    const withSteps = ms(p);
    expect(headings(withSteps)).toEqual([
      '1. Overview & methodology',
      '2. Sequence of work',
      '3. Plant, tools & equipment',
      '4. Personal protective equipment',
      '5. Permits & authorisations',
      '6. Supervision & competence',
      '7. Emergency arrangements',
    ]);
    const firstStep = withSteps.querySelector('tbody tr')!;
    expect(firstStep.lastElementChild!.textContent).toBe('Pieter Jacobs');
    p.ms.sequence = [];
    expect(headings(ms(p)).map((h) => h[0])).toEqual(['1', '3', '4', '5', '6', '7']);
  });

  test.each([
    ['ABC-SF', 'ABC-SF'],
    ['', 'CO-SF'],
  ])('with prefix %j the statement cites %s-A14, -C11 and -C03', (prefix, cited) => {
    const text = ms(fixtureProject(todayIso), { ...company, prefix }).textContent!;
    expect(text).toContain(`Full contact list at ${cited}-A14; emergency preparedness plan at ${cited}-C11.`);
    expect(text).toContain(
      `This method statement is read with the task-based risk assessment ${cited}-C03; any deviation requires reassessment before work proceeds.`,
    );
  });

  test('empty emergency particulars print "—" inside the sentence; fallbacks for plant and supervision', () => {
    const p = fixtureProject(todayIso);
    p.fields.siteEmergencyNo = '';
    const text = ms(p).textContent!;
    expect(text).toContain(
      'Site emergency number: — · Assembly point: Main gate · Nearest hospital: Brakpan Hospital.',
    );
    expect(text).toContain('3. Plant, tools & equipmentIR camera T-640');
    expect(text).toContain(
      'Pieter Jacobs supervises all works on site. Statutory appointees per Section B of this file.',
    );
  });

  test('uploaded: one UPLOADED sheet per page, heading and note on the first only; without pages nothing', () => {
    const p = fixtureProject(todayIso);
    p.ms = { ...p.ms, mode: 'upload', pages: ['m1', 'm2', 'm3'] };
    const sheets = Array.from(ms(p, company, { m1: 'data:image/jpeg;base64,AA' }).querySelectorAll('section.sheet'));
    expect(sheets).toHaveLength(3);
    expect(
      sheets.map((s) =>
        s.textContent!.includes('Current signed method statement bound as uploaded · verify validity before issue'),
      ),
    ).toEqual([true, false, false]);
    expect(sheets.every((s) => s.textContent!.includes('UPLOADED'))).toBe(true);
    expect(sheets[0].querySelector('img')!.getAttribute('alt')).toBe('Method Statement — Site Works page 1');
    p.ms.pages = [];
    expect(ms(p).innerHTML).toBe('');
  });

  test('generated with neither overview nor step renders nothing; a stored statement lacking members uses the defaults', () => {
    const p = fixtureProject(todayIso);
    p.ms = { ...p.ms, overview: '', sequence: [] };
    expect(ms(p).innerHTML).toBe('');
    const partial = normaliseProject({ ...fixtureProject(todayIso), ms: { mode: 'generate', overview: 'Only this' } });
    expect(ms(partial).textContent).toContain('4. Personal protective equipmentSafety footwear (SANS 20345)');
  });
});
