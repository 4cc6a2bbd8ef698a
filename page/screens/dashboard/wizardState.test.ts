import { describe, expect, it } from 'vitest';
import { initialDraft, pickAppointee } from './wizardState';
import { normaliseProject } from '../../catalogue/safetyFiles';

describe('wizard copies', () => {
  it('a person id that names nobody leaves the appointees as they were', () => {
    const appointees = { B03: { name: 'Sipho', designation: 'Manager', id: '' } };
    expect(pickAppointee(appointees, 'B03', 'nobody', [])).toBe(appointees);
  });

  it('a stored file with missing or damaged members starts, once prepared, from empty copies', () => {
    const stored = normaliseProject({
      id: 'P1',
      fields: { projectName: 'X' },
      selectedDocIds: ['A04', 7, null, 'A04'],
      appointees: { B03: 'bad', B04: { name: 'Ann', note: 'kept' } },
    });
    const draft = initialDraft(stored, [], []);
    expect(draft.selected).toEqual(['A04', '7']);
    expect(draft.personnelIds).toEqual([]);
    expect(draft.appointees).toEqual({ B04: { name: 'Ann', designation: '', id: '', note: 'kept' } });
    expect(draft.fields.projectName).toBe('X');
    // The wizard edits its copies; the safety file stays as it was until the wizard is saved.
    expect(draft.fields).not.toBe(stored.fields);
    expect(draft.personnelIds).not.toBe(stored.personnelIds);
    expect(draft.appointees.B04).not.toBe(stored.appointees.B04);
  });
});
