// What the safety-file wizard works on: copies of a safety file's details, selection, workers and appointees,
// made when it opens, and the rules that change them. Nothing here touches the state record.
import type { Appointee, Person, Project, ProjectFields, RegisterEntry } from '../../records/records';
import type { ProjectWizardResult } from '../../shell/screenProps';
import { blankProjectFields } from '../../catalogue/projectForm';

export interface WizardDraft {
  fields: ProjectFields;
  /** Ticked register ids, in the order they were ticked; ids that name no entry are kept as they came. */
  selected: string[];
  personnelIds: string[];
  appointees: Record<string, Appointee>;
}

/** The wizard's starting copies: of the safety file being edited, or the defaults of a new one. */
export function initialDraft(initial: Project | null, register: RegisterEntry[], people: Person[]): WizardDraft {
  if (initial) {
    const appointees: Record<string, Appointee> = {};
    for (const [id, appointee] of Object.entries(initial.appointees)) appointees[id] = { ...appointee };
    return {
      fields: { ...initial.fields },
      selected: [...new Set(initial.selectedDocIds)],
      personnelIds: [...initial.personnelIds],
      appointees,
    };
  }
  return {
    fields: blankProjectFields(),
    selected: register.filter((entry) => !entry.conditional && entry.kind !== 'client').map((entry) => entry.id),
    personnelIds: people.map((person) => person.id),
    appointees: {},
  };
}

/** How many ticked ids name an entry of the register; an id of a removed line is not counted. */
export function countSelected(selected: string[], register: RegisterEntry[]): number {
  const ids = new Set(register.map((entry) => entry.id));
  return selected.filter((id) => ids.has(id)).length;
}

export function toggleId(list: string[], id: string): string[] {
  return list.includes(id) ? list.filter((item) => item !== id) : [...list, id];
}

/** The entries of a section that can be ticked: every kind except client-supplied. */
export function tickableEntries(register: RegisterEntry[], section: string): RegisterEntry[] {
  return register.filter((entry) => entry.section === section && entry.kind !== 'client');
}

export function allTicked(selected: string[], entries: RegisterEntry[]): boolean {
  return entries.length > 0 && entries.every((entry) => selected.includes(entry.id));
}

/** "Select all" ticks every tickable entry of the section; "Deselect all" (when all are ticked) unticks them. */
export function toggleSection(selected: string[], register: RegisterEntry[], section: string): string[] {
  const entries = tickableEntries(register, section);
  const ids = new Set(entries.map((entry) => entry.id));
  if (allTicked(selected, entries)) return selected.filter((id) => !ids.has(id));
  return [...selected, ...entries.map((entry) => entry.id).filter((id) => !selected.includes(id))];
}

/** Replaces the entry's appointee with the person's name, designation and identity number; nobody, no change. */
export function pickAppointee(
  appointees: Record<string, Appointee>,
  registerId: string,
  personId: string,
  people: Person[],
): Record<string, Appointee> {
  const person = people.find((p) => p.id === personId);
  if (!person) return appointees;
  return {
    ...appointees,
    [registerId]: { name: person.name, designation: person.designation, id: person.idNumber },
  };
}

/** Sets one member of the entry's appointee and keeps its others (a missing record starts empty). */
export function setAppointeeMember(
  appointees: Record<string, Appointee>,
  registerId: string,
  member: keyof Appointee,
  value: string,
): Record<string, Appointee> {
  const current = Object.hasOwn(appointees, registerId)
    ? appointees[registerId]
    : { name: '', designation: '', id: '' };
  return { ...appointees, [registerId]: { ...current, [member]: value } };
}

export function wizardResult(draft: WizardDraft): ProjectWizardResult {
  return {
    fields: draft.fields,
    selectedDocIds: [...draft.selected],
    appointees: draft.appointees,
    personnelIds: [...draft.personnelIds],
  };
}
