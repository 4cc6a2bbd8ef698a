// What the dashboard shows of the safety files: the selector's order and option texts, the active file's
// summary line, and which register entries its document list holds.
import type { AppState, Person, Project, RegisterEntry } from '../../records/records';
import { formatDate } from '../../records/dates';
import { personnelCount } from '../../records/projects';
import { registerSections, type RegisterSection } from '../../catalogue/register';

/** The project whose id is the active one; null when none is set or the id names no project. */
export function activeProjectOf(state: AppState): Project | null {
  const id = state.activeProjectId;
  if (!id) return null;
  return state.projects.find((p) => p.id === id) ?? null;
}

function compareText(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

/** Newest first by `createdAt` (as text), ties broken by the greater `id` first. */
export function projectsNewestFirst(projects: Project[]): Project[] {
  return [...projects].sort((a, b) => compareText(b.createdAt, a.createdAt) || compareText(b.id, a.id));
}

export function projectOptionText(project: Project): string {
  const f = project.fields;
  const when = f.startDate
    ? '· ' + formatDate(f.startDate)
    : project.createdAt
      ? '· compiled ' + formatDate(project.createdAt)
      : '';
  return [f.projectNo, f.projectName || 'Untitled', '—', f.clientCompany || 'client not set', when]
    .filter((part) => part !== '')
    .join(' ');
}

/** The card's third line: client, site, dates and personnel. */
export function projectSummaryLine(project: Project, people: Person[]): string {
  const f = project.fields;
  let line = f.clientCompany || 'Client not set';
  if (f.siteName) line += ' · ' + f.siteName;
  if (f.startDate) line += ' · ' + formatDate(f.startDate) + ' → ' + formatDate(f.endDate);
  return line + ' · ' + personnelCount(project, people) + ' personnel';
}

export interface ListedSection {
  section: RegisterSection;
  entries: RegisterEntry[];
}

/** Per register section, in register order: the entries the project selects, and every client entry. */
export function listedSections(register: RegisterEntry[], project: Project): ListedSection[] {
  const selected = new Set(project.selectedDocIds);
  const listed = register.filter((entry) => selected.has(entry.id) || entry.kind === 'client');
  return registerSections
    .map((section) => ({ section, entries: listed.filter((entry) => entry.section === section.id) }))
    .filter((group) => group.entries.length > 0);
}

/** The number of selected ids that name a register entry. */
export function selectedDocumentCount(register: RegisterEntry[], project: Project): number {
  const known = new Set(register.map((entry) => entry.id));
  return project.selectedDocIds.filter((id) => known.has(id)).length;
}

/** The projects without the given one, and the file that becomes active: the first remaining in stored order. */
export function withoutProject(state: AppState, projectId: string): AppState {
  const projects = state.projects.filter((p) => p.id !== projectId);
  return { ...state, projects, activeProjectId: projects.length > 0 ? projects[0].id : null };
}
