// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ProjectWizard, noAppointmentsNote, noPersonnelNote } from './ProjectWizard';
import { registerCatalogue } from '../../catalogue/register';
import { freshCompany } from '../../records/company';
import { normaliseProject } from '../../catalogue/safetyFiles';
import type { Person, Project, RegisterEntry } from '../../records/records';
import { blankPerson } from '../../records/people';
import type { ProjectWizardProps, ProjectWizardResult } from '../../shell/screenProps';

afterEach(cleanup);

const ownLine: RegisterEntry = {
  id: 'D18-1',
  section: 'D',
  code: 'D18',
  title: 'Hot work permit log',
  rev: '00',
  revDate: '2026-01-01',
  kind: 'template',
  custom: true,
};
const register = (): RegisterEntry[] => [...registerCatalogue.map((e) => ({ ...e })), ownLine];

function person(id: string, name: string, more: Partial<Person> = {}): Person {
  return { ...blankPerson(id), name, ...more };
}
const people = [
  person('w1', 'Thabo Nkosi', {
    designation: 'Technician',
    idNumber: '8001015009087',
    idPages: ['f1'],
    medicalPages: ['f2'],
  }),
  person('w2', '', { designation: 'Assistant' }),
];

function open(props: Partial<ProjectWizardProps> = {}) {
  const onSave = vi.fn<(result: ProjectWizardResult) => void>();
  const onCancel = vi.fn();
  render(
    <ProjectWizard
      register={register()}
      people={people}
      company={{ ...freshCompany(), prefix: 'TS-SF', ceoName: 'Lerato Mokoena' }}
      initial={null}
      allowCancel
      onCancel={onCancel}
      onSave={onSave}
      {...props}
    />,
  );
  return { onSave, onCancel };
}

const button = (name: string | RegExp) => screen.getByRole('button', { name }) as HTMLButtonElement;
const field = (id: string) => document.getElementById(id) as HTMLInputElement;
const type = (id: string, value: string) => fireEvent.change(field(id), { target: { value } });
const docRow = (id: string) => document.querySelector(`[data-entry="${id}"]`) as HTMLElement;
const ticked = (id: string) => (docRow(id).querySelector('input') as HTMLInputElement | null)?.checked ?? null;
const saved = (onSave: ReturnType<typeof vi.fn>) => onSave.mock.calls[0][0] as ProjectWizardResult;

function toDocuments() {
  type('field-projectName', 'MV switchboards');
  type('field-clientCompany', 'Client Ltd');
  fireEvent.click(button('Next — select documents'));
}
function toAppointees() {
  fireEvent.click(button('Next — personnel'));
  fireEvent.click(button('Next — appointees'));
}

describe('ProjectWizard, a new safety file', () => {
  it('needs a project name and client company, blanks counting; nothing is trimmed', () => {
    open();
    expect(screen.getByText('New safety file')).toBeTruthy();
    expect(screen.getByText('Step 1 of 4')).toBeTruthy();
    expect(button('Next — select documents').disabled).toBe(true);
    type('field-projectName', '  ');
    expect(button('Next — select documents').disabled).toBe(true);
    type('field-clientCompany', ' ');
    expect(button('Next — select documents').disabled).toBe(false);
    fireEvent.click(button('Next — select documents'));
    expect(screen.getByText('Select documents for this file')).toBeTruthy();
    fireEvent.click(button('Back'));
    expect(field('field-projectName').value).toBe('  ');
    expect(field('field-fileDate').closest('[data-date-field]')).not.toBeNull();
  });

  it('ticks every unconditional entry, own lines included, and every worker; saves them with the count', () => {
    const { onSave } = open();
    toDocuments();
    expect(ticked('D18-1')).toBe(true);
    expect(ticked('B05')).toBe(false); // where applicable
    expect(docRow('B05').textContent).toContain('where applicable');
    expect(ticked('A10')).toBeNull(); // client-supplied: no tick box
    fireEvent.click(docRow('A10'));
    expect(ticked('A10')).toBeNull();
    const expected = register()
      .filter((e) => !e.conditional && e.kind !== 'client')
      .map((e) => e.id);
    toAppointees();
    fireEvent.click(button(`Create safety file (${expected.length} documents)`));
    const result = saved(onSave);
    expect([...result.selectedDocIds].sort()).toEqual([...expected].sort());
    expect(result.personnelIds).toEqual(['w1', 'w2']);
    expect(result.fields.projectName).toBe('MV switchboards');
    expect(result.appointees).toEqual({});
  });

  it('with no workers saves an empty list (all workers) and says how to add them', () => {
    const { onSave } = open({ people: [], allowCancel: false });
    expect(screen.queryByRole('button', { name: 'Cancel' })).toBeNull();
    toDocuments();
    fireEvent.click(button('Next — personnel'));
    expect(screen.getByText(noPersonnelNote)).toBeTruthy();
    fireEvent.click(button('Next — appointees'));
    expect(screen.queryByRole('combobox')).toBeNull(); // no personnel to pick from
    fireEvent.click(button(/^Create safety file/));
    expect(saved(onSave).personnelIds).toEqual([]);
  });

  it('a section button ticks all its non-client entries, conditional ones too, and then unticks them', () => {
    open();
    toDocuments();
    const sectionButton = (id: string) => document.querySelector(`[data-section="${id}"] button`) as HTMLButtonElement;
    expect(sectionButton('B').textContent).toBe('Select all');
    fireEvent.click(sectionButton('B'));
    expect(ticked('B05')).toBe(true);
    expect(sectionButton('B').textContent).toBe('Deselect all');
    fireEvent.click(sectionButton('B'));
    expect(['B01', 'B05', 'B20'].map(ticked)).toEqual([false, false, false]);
    // section A: every entry but the two client-supplied ones is ticked, which counts as all
    expect(sectionButton('A').textContent).toBe('Deselect all');
    fireEvent.click(sectionButton('A'));
    expect([ticked('A04'), ticked('A10'), sectionButton('A').textContent]).toEqual([false, null, 'Select all']);
    // a click on the row toggles, and so does the tick box itself (once, not twice)
    fireEvent.click(docRow('B01'));
    expect(ticked('B01')).toBe(true);
    fireEvent.click(docRow('B01').querySelector('input')!);
    expect(ticked('B01')).toBe(false);
  });

  it('Next and Back put the focus on the new step: its heading for the lists, else its first field', () => {
    open();
    expect(document.activeElement).toBe(field('field-projectNo'));
    toDocuments();
    expect(document.activeElement?.textContent).toBe('Select documents for this file');
    fireEvent.click(button('Next — personnel'));
    expect(document.activeElement?.textContent).toBe('Personnel on site');
    fireEvent.click(button('Next — appointees'));
    expect(document.activeElement).toBe(document.querySelector('[data-wizard-body] select'));
    fireEvent.click(button('Back'));
    fireEvent.click(button('Back'));
    fireEvent.click(button('Back'));
    expect(document.activeElement).toBe(field('field-projectNo'));
  });

  it('blocks step 2 while no ticked id names a register entry', () => {
    open();
    toDocuments();
    // the section's button is drawn anew when its label changes: it is found again each time
    const sectionButton = (section: string) =>
      document.querySelector(`[data-section="${section}"] button`) as HTMLButtonElement;
    for (const section of ['A', 'B', 'C', 'D']) {
      if (sectionButton(section).textContent === 'Select all') fireEvent.click(sectionButton(section));
      fireEvent.click(sectionButton(section));
    }
    expect(button('Next — personnel').disabled).toBe(true);
  });

  it('lists workers with their details and missing marks; unticking all saves an empty list', () => {
    const { onSave } = open();
    toDocuments();
    fireEvent.click(button('Next — personnel'));
    const rows = [...document.querySelectorAll('[data-person]')] as HTMLElement[];
    expect(rows[0].textContent).toContain('Technician · ID 8001015009087');
    expect(rows[0].textContent).not.toContain('no ID copy');
    expect(rows[1].textContent).toContain('Unnamed worker');
    expect(rows[1].textContent).toContain('Assistant');
    expect(rows[1].textContent).toContain('no ID copy');
    expect(rows[1].textContent).toContain('no medical');
    rows.forEach((row) => fireEvent.click(row.querySelector('input')!));
    fireEvent.click(rows[1].querySelector('input')!);
    fireEvent.click(button('Next — appointees'));
    fireEvent.click(button(/^Create safety file/));
    expect(saved(onSave).personnelIds).toEqual(['w2']);
  });
});

describe('ProjectWizard, appointees', () => {
  it('a picked person replaces what was typed, empty designation and ID included; the picker returns to its first item', () => {
    const { onSave } = open();
    toDocuments();
    toAppointees();
    expect(document.querySelector('[data-appointment="B05"]')).toBeNull(); // not ticked
    type('appointee-name-B03', 'Typed name');
    type('appointee-designation-B03', 'Typed role');
    type('appointee-id-B04', '12345');
    const picker = screen.getByRole('combobox', { name: 'Pick from personnel for B03' }) as HTMLSelectElement;
    expect([...picker.options].map((o) => o.text)).toEqual(['Pick from personnel…', 'Thabo Nkosi', 'Unnamed']);
    fireEvent.change(picker, { target: { value: 'w2' } });
    expect(picker.value).toBe('');
    expect([field('appointee-name-B03').value, field('appointee-designation-B03').value]).toEqual(['', 'Assistant']);
    fireEvent.click(button(/^Create safety file/));
    expect(saved(onSave).appointees).toEqual({
      B03: { name: '', designation: 'Assistant', id: '' },
      B04: { name: '', designation: '', id: '12345' },
    });
  });

  it('an appointment unticked later is hidden but keeps its record; none ticked shows the note', () => {
    const { onSave } = open();
    toDocuments();
    toAppointees();
    type('appointee-name-B03', 'Sipho');
    fireEvent.click(button('Back'));
    fireEvent.click(button('Back'));
    const sectionB = () => document.querySelector('[data-section="B"] button') as HTMLButtonElement;
    fireEvent.click(sectionB()); // Select all
    fireEvent.click(sectionB()); // Deselect all
    toAppointees();
    expect(screen.getByText(noAppointmentsNote)).toBeTruthy();
    fireEvent.click(button(/^Create safety file/));
    expect(saved(onSave).appointees).toEqual({ B03: { name: 'Sipho', designation: '', id: '' } });
  });

  it('placeholders and the intro fall back to the responsible person and the CEO', () => {
    open();
    type('field-leadName', 'Naledi Khumalo');
    toDocuments();
    toAppointees();
    expect(field('appointee-name-B03').placeholder).toBe('Naledi Khumalo');
    expect(field('appointee-designation-B03').placeholder).toBe('Role');
    expect(document.body.textContent).toContain('Lerato Mokoena');
  });
});

describe('ProjectWizard, editing', () => {
  function project(): Project {
    return normaliseProject({
      id: 'P1',
      createdAt: '2026-01-01',
      fields: { projectName: 'Old', clientCompany: 'Client' },
      selectedDocIds: ['A04', 'GONE-1', 'B03'],
      appointees: { B03: { name: 'Sipho', designation: 'Manager', id: '' } },
      personnelIds: ['w2'],
    });
  }

  it('starts from copies of the file, hides and does not count a removed line, and hands it back', () => {
    const initial = project();
    const { onSave, onCancel } = open({ initial });
    expect(screen.getByText('Edit project')).toBeTruthy();
    type('field-projectName', 'New');
    fireEvent.click(button('Next — select documents'));
    expect(document.querySelector('[data-entry="GONE-1"]')).toBeNull();
    expect(ticked('A04')).toBe(true);
    expect(ticked('A05')).toBe(false);
    fireEvent.click(button('Next — personnel'));
    const boxes = [...document.querySelectorAll('[data-person] input')] as HTMLInputElement[];
    expect(boxes.map((b) => b.checked)).toEqual([false, true]);
    fireEvent.click(button('Next — appointees'));
    expect(field('appointee-name-B03').value).toBe('Sipho');
    type('appointee-name-B03', 'Sipho D.');
    fireEvent.click(button('Save changes (2 documents)'));
    const result = saved(onSave);
    expect(result.selectedDocIds).toEqual(['A04', 'GONE-1', 'B03']);
    expect(result.fields.projectName).toBe('New');
    expect(result.appointees!.B03.name).toBe('Sipho D.');
    expect(initial.fields.projectName).toBe('Old');
    expect(initial.appointees.B03.name).toBe('Sipho');
    expect(onCancel).not.toHaveBeenCalled();
  });

  it('Cancel hands nothing over, and a click on the backdrop does not close the dialog', () => {
    const { onSave, onCancel } = open({ initial: project() });
    fireEvent.click(screen.getByRole('dialog'));
    expect(onCancel).not.toHaveBeenCalled();
    fireEvent.click(button('Cancel'));
    expect(onCancel).toHaveBeenCalledTimes(1);
    expect(onSave).not.toHaveBeenCalled();
  });
});
