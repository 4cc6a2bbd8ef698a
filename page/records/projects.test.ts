import { describe, expect, it } from 'vitest';
import { newProjectId, personnelCount, projectPersonnel } from './projects';
import type { Person, Project } from './records';

describe('newProjectId', () => {
  const at = 1_767_312_000_123;
  const list = (...ids: string[]) => ids.map((id) => ({ id }) as Project);

  it.each([
    ['an empty list takes the time itself', list(), `P${at}`],
    ['ids of other times do not matter', list(`P${at - 1}`, `P${at + 1}`, 'P1'), `P${at}`],
    ['a taken time moves on to the first free millisecond', list(`P${at}`, `P${at + 1}`, `P${at + 3}`), `P${at + 2}`],
  ])('%s', (_name, projects, id) => {
    expect(newProjectId(projects, at)).toBe(id);
  });
});

describe('projectPersonnel and personnelCount', () => {
  const people = [
    { id: 'w1', name: 'A' },
    { id: 'w2', name: 'B' },
    { id: 'w3', name: 'C' },
  ] as Person[];

  it.each([
    ['an empty list means every worker', [], ['w1', 'w2', 'w3'], 'all'],
    ['listed workers in register order', ['w3', 'w1'], ['w1', 'w3'], 2],
    ['removed workers do not count', ['w2', 'gone', 'also-gone'], ['w2'], 1],
    ['a list of removed workers only counts none', ['gone'], [], 0],
    ['an id listed twice counts once', ['w1', 'w1'], ['w1'], 1],
  ])('%s', (_, personnelIds, onSite, count) => {
    const project = { personnelIds };
    expect(projectPersonnel(project, people).map((p) => p.id)).toEqual(onSite);
    expect(personnelCount(project, people)).toBe(count);
  });
});
