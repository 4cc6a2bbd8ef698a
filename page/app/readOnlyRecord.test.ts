import { describe, expect, it } from 'vitest';
import { initialState } from '../storage/prepareState';
import type { AppState, Project } from '../records/records';
import { keepChosenSafetyFile, readOnlyChange } from './readOnlyRecord';

const project = (id: string) => ({ id, createdAt: '2026-02-01', fields: {} }) as unknown as Project;
const record: AppState = { ...initialState(), projects: [project('P1'), project('P2')], activeProjectId: 'P1' };

describe('readOnlyChange', () => {
  it.each([
    ['another safety file chosen', { ...record, activeProjectId: 'P2' }, 'P2', false],
    ['a member changed', { ...record, people: [] }, 'P1', true],
    ['a member changed and another file chosen', { ...record, people: [], activeProjectId: 'P2' }, 'P2', true],
    ['a choice of no such safety file', { ...record, activeProjectId: 'P9' }, 'P1', false],
    ['a copy that changes nothing', { ...record }, 'P1', false],
  ])('%s', (_, next, shownFile, refused) => {
    const change = readOnlyChange(record, next);
    expect(change.refused).toBe(refused);
    expect(change.shown.activeProjectId).toBe(shownFile);
    // Nothing but the choice ever reaches the record shown.
    expect({ ...change.shown, activeProjectId: 'P1' }).toEqual(record);
  });
});

describe('keepChosenSafetyFile', () => {
  it('keeps the safety file shown while the stored record still has it, and takes the stored choice otherwise', () => {
    const stored = { ...record, activeProjectId: 'P1' };
    expect(keepChosenSafetyFile({ ...record, activeProjectId: 'P2' }, stored).activeProjectId).toBe('P2');
    expect(keepChosenSafetyFile({ ...record, activeProjectId: 'P9' }, stored)).toBe(stored);
  });
});
