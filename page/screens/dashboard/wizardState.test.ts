import { describe, expect, it } from 'vitest';
import { initialDraft, pickAppointee } from './wizardState';
import type { Project } from '../../records/records';

describe('wizard copies', () => {
  it('a person id that names nobody leaves the appointees as they were', () => {
    const appointees = { B03: { name: 'Sipho', designation: 'Manager', id: '' } };
    expect(pickAppointee(appointees, 'B03', 'nobody', [])).toBe(appointees);
  });

  it('a stored file with missing or damaged members starts from empty copies', () => {
    const stored = {
      id: 'P1',
      fields: { projectName: 'X' },
      selectedDocIds: ['A04', 7, null, 'A04'],
      appointees: { B03: 'bad', B04: { name: 'Ann', note: 'kept' } },
    };
    const draft = initialDraft(stored as unknown as Project, [], []);
    expect(draft.selected).toEqual(['A04', '7']);
    expect(draft.personnelIds).toEqual([]);
    expect(draft.appointees).toEqual({ B04: { name: 'Ann', designation: '', id: '', note: 'kept' } });
    expect(draft.fields.projectName).toBe('X');
  });
});
