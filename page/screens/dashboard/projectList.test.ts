import { describe, expect, it } from 'vitest';
import {
  activeProjectOf,
  listedSections,
  projectOptionText,
  projectSummaryLine,
  projectsNewestFirst,
  selectedDocumentCount,
  withoutProject,
} from './projectList';
import { testProject, testState } from './testing';
import type { Person } from '../../records/records';

const worker = (id: string) => ({ id, name: id }) as Person;

describe('safety-file selector', () => {
  it('lists the newest first, a missing createdAt last, and the greater id first on a tie', () => {
    const projects = [
      testProject('P1', { createdAt: '2026-02-01' }),
      testProject('P9', { createdAt: '' }),
      testProject('P2', { createdAt: '2026-03-01' }),
      testProject('P10', { createdAt: '2026-03-01' }),
    ];
    // Ids compare as text: "P2" > "P10".
    expect(projectsNewestFirst(projects).map((p) => p.id)).toEqual(['P2', 'P10', 'P1', 'P9']);
  });

  it.each([
    ['a file with nothing set', {}, { createdAt: '2026-03-01' }, 'Untitled — client not set · compiled 01 March 2026'],
    ['a file with no dates at all', {}, { createdAt: '' }, 'Untitled — client not set'],
    [
      'a started file',
      { projectNo: 'KT-14', projectName: 'Substation survey', clientCompany: 'Eastgrid', startDate: '2026-04-01' },
      { createdAt: '2026-03-01' },
      'KT-14 Substation survey — Eastgrid · 01 April 2026',
    ],
  ])('joins the option of %s with single blanks', (_name, fields, extra, text) => {
    expect(projectOptionText(testProject('P1', extra, fields))).toBe(text);
  });

  it('has no active file when the id names no project', () => {
    const state = testState([testProject('P1')]);
    expect(activeProjectOf({ ...state, activeProjectId: 'gone' })).toBeNull();
    expect(activeProjectOf({ ...state, activeProjectId: null })).toBeNull();
    expect(activeProjectOf(state)?.id).toBe('P1');
  });
});

describe('active file card', () => {
  it.each([
    ['no workers listed', [], 'Client not set · all personnel'],
    // A listed worker who was removed from the register does not count.
    ['one listed worker gone', ['w1', 'w2', 'gone'], 'Client not set · 2 personnel'],
  ])('counts personnel truthfully with %s', (_name, personnelIds, line) => {
    const project = testProject('P1', { personnelIds });
    expect(projectSummaryLine(project, [worker('w1'), worker('w2')])).toBe(line);
  });

  it('shows site and dates, an empty end date as a dash', () => {
    const project = testProject('P1', {}, { clientCompany: 'Eastgrid', siteName: 'Brakpan', startDate: '2026-04-01' });
    expect(projectSummaryLine(project, [])).toBe('Eastgrid · Brakpan · 01 April 2026 → — · all personnel');
  });
});

describe('document list', () => {
  const state = testState();
  const project = testProject('P1', { selectedDocIds: ['A01', 'B03', 'removed-line', 'D01'] });

  it('lists selected entries and every client entry by section, leaving out empty sections', () => {
    const sections = listedSections(state.register, project);
    expect(sections.map((s) => [s.section.id, s.entries.map((e) => e.id)])).toEqual([
      ['A', ['A01', 'A10', 'A11']],
      ['B', ['B03']],
      ['D', ['D01']],
    ]);
  });

  it('counts only selected ids that name a register entry', () => {
    expect(selectedDocumentCount(state.register, project)).toBe(3);
    expect(project.selectedDocIds).toContain('removed-line');
  });
});

describe('deleting a safety file', () => {
  it.each([
    ['the only file', ['P1'], 'P1', [], null],
    ['one of several', ['P3', 'P1', 'P2'], 'P1', ['P3', 'P2'], 'P3'],
  ])('after deleting %s the first remaining one in stored order is active', (_name, ids, gone, left, active) => {
    const state = testState(
      ids.map((id) => testProject(id)),
      { activeProjectId: gone },
    );
    const next = withoutProject(state, gone);
    expect(next.projects.map((p) => p.id)).toEqual(left);
    expect(next.activeProjectId).toBe(active);
  });
});
