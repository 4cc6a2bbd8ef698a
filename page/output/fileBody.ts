// Which register entries a safety file's complete output prints, and what each of them prints as.
import type { AppState, CompanyProfile, Project, RegisterEntry } from '../records/records';
import { todayIso } from '../records/dates';
import { formatDocNo } from '../templates/merge';
import { masterTextOf } from './masterSheet';
import { boundPageCount, boundSections } from './uploadedPages';
import { hasMethodStatement, hasRiskRows } from './projectRecords';
import { clientPagesOf } from '../records/projects';
import type { ShownEntry } from './sheet';

/** An entry as the sheets show it: with its document number for the company. */
export function showEntry(company: CompanyProfile, entry: RegisterEntry): ShownEntry {
  return { ...entry, docNo: formatDocNo(company, entry) };
}

/** The register entries a safety file selects, in register order; selected ids that name no entry count for nothing. */
export function selectedEntries(state: AppState, project: Project): RegisterEntry[] {
  const ids = new Set(project.selectedDocIds);
  return state.register.filter((entry) => ids.has(entry.id));
}

/** The register's client-supplied entries, in register order, selected or not. */
export function clientEntries(state: AppState): RegisterEntry[] {
  return state.register.filter((entry) => entry.kind === 'client');
}

/** The file ids of the pages a client supplied for an entry of a safety file (the sheets take it from here). */
export { clientPagesOf };

export type FrontSheetId = 'A01' | 'A02' | 'A03';

const frontSheetTitles: Record<FrontSheetId, string> = {
  A01: 'Safety File Cover Page & Index',
  A02: 'Acknowledgment of Receipt',
  A03: 'Work / Project Directory',
};

/** The register entry of a front sheet, or a stand-in with its code when the register lacks it. */
export function frontEntry(state: AppState, id: FrontSheetId): RegisterEntry {
  const found = state.register.find((entry) => entry.id === id);
  if (found) return found;
  return { id, section: 'A', code: id, title: frontSheetTitles[id], rev: '01', revDate: todayIso, kind: 'generated' };
}

/**
 * The entries of the file body, in register order: the selected ones that are not generated, and every
 * client entry with uploaded pages, selected or not. With `only`, just that entry if it is among them.
 */
export function fileBodyEntries(state: AppState, project: Project, only: string | null = null): RegisterEntry[] {
  const selected = new Set(selectedEntries(state, project).map((entry) => entry.id));
  return state.register.filter((entry) => {
    if (only !== null && entry.id !== only) return false;
    if (selected.has(entry.id) && entry.kind !== 'generated') return true;
    return entry.kind === 'client' && clientPagesOf(project, entry.id).length > 0;
  });
}

export type BodyRendering = 'risk-assessment' | 'method-statement' | 'master' | 'bound' | 'client' | 'divider';

/** What a file-body entry prints as: its document when there is something to print, else a divider. */
export function bodyRenderingOf(entry: RegisterEntry, state: AppState, project: Project): BodyRendering {
  switch (entry.kind) {
    case 'ragen':
      if (hasRiskRows(project)) return 'risk-assessment';
      break;
    case 'msgen':
      if (hasMethodStatement(project)) return 'method-statement';
      break;
    case 'template':
      if (masterTextOf(entry.code) !== '') return 'master';
      break;
    case 'bind':
      if (boundSections(entry, state, project).length > 0) return 'bound';
      break;
    case 'client':
      if (clientPagesOf(project, entry.id).length > 0) return 'client';
      break;
  }
  return 'divider';
}

/**
 * How many sheets a file-body entry prints as: one per page for uploaded pages, else one (a document of
 * its own, which may run over several printed pages, counts as one).
 */
export function bodySheetCount(
  entry: RegisterEntry,
  rendering: BodyRendering,
  state: AppState,
  project: Project,
): number {
  switch (rendering) {
    case 'bound':
      return boundPageCount(boundSections(entry, state, project));
    case 'client':
      return clientPagesOf(project, entry.id).length;
    case 'method-statement': {
      const { ms } = project;
      return ms.mode === 'upload' ? ms.pages.length : 1;
    }
    default:
      return 1;
  }
}

/** The file ids of the page images a file-body entry prints, in order (repeats included). */
export function bodyImageIds(
  entry: RegisterEntry,
  rendering: BodyRendering,
  state: AppState,
  project: Project,
): string[] {
  switch (rendering) {
    case 'bound':
      return boundSections(entry, state, project).flatMap((section) => section.pages);
    case 'client':
      return clientPagesOf(project, entry.id);
    case 'method-statement': {
      const ms = project.ms;
      return ms.mode === 'upload' ? ms.pages : [];
    }
    default:
      return [];
  }
}

/** The message of a divider sheet, by the entry's kind. */
export function dividerMessage(kind: unknown): string {
  switch (kind) {
    case 'ragen':
      return "No activities captured yet — open the project's Risk assessment & method statement builder and add the activities for this scope.";
    case 'msgen':
      return 'No method statement captured yet — generate it from input or upload the current signed document in the builder.';
    case 'bind':
      return 'No document uploaded yet — upload it under the Company or Personnel tab, or insert the current signed document behind this page. Verify validity before issue.';
    case 'pending':
      return 'Master document pending — source awaited. Insert the populated document behind this divider once issued.';
    case 'template':
      return 'This annex is supplied on request. Insert the populated document behind this divider if required for this project.';
    default:
      return 'Supplied by the client — insert on receipt.';
  }
}
