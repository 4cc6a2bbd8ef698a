// A small record for the dashboard's tests: the built-in register and safety files made from a few fields.
import type { AppState, Project } from '../../records/records';
import { registerCatalogue } from '../../catalogue/register';
import { freshCompany } from '../../records/company';
import { normaliseProject } from '../../catalogue/safetyFiles';

export function testProject(
  id: string,
  extra: Record<string, unknown> = {},
  fields: Record<string, string> = {},
): Project {
  return normaliseProject({ id, createdAt: '2026-03-01', ...extra, fields });
}

export function testState(projects: Project[] = [], extra: Partial<AppState> = {}): AppState {
  return {
    company: { ...freshCompany(), completed: true, name: 'Kestrel Thermal', prefix: 'KT-SF' },
    companyDocs: [],
    people: [],
    register: registerCatalogue.map((entry) => ({ ...entry })),
    projects,
    activeProjectId: projects[0]?.id ?? null,
    registerRev: '01',
    ...extra,
  };
}

/** A setState that applies the change at once to a record the test reads back. */
export function recordHolder(state: AppState) {
  const holder = {
    state,
    setState: (next: AppState | ((current: AppState) => AppState)) => {
      holder.state = typeof next === 'function' ? next(holder.state) : next;
    },
  };
  return holder;
}
