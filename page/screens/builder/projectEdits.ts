// Changes to one safety file of the state record: its risk assessment, method statement, saved edits and
// client uploads. Each function takes the current record and gives the next one; the project is found by id,
// every other member and every other project stays as it is, and a project that is gone changes nothing.
import type {
  AppState,
  DocOverride,
  MethodStatement,
  MethodStep,
  Project,
  RiskAssessment,
  RiskRow,
} from '../../records/records';
import { asTextList, isRecord } from '../../records/coerce';
import { hasVisibleContent, sanitizeEditedHtml } from '../../shell/html';
import { defaultMethodStatement, defaultRiskAssessment } from '../../catalogue/riskDefaults';

export function findProject(state: AppState, projectId: string | null | undefined): Project | null {
  if (!projectId || !Array.isArray(state.projects)) return null;
  return state.projects.find((p) => isRecord(p) && p.id === projectId) ?? null;
}

export function updateProject(state: AppState, projectId: string, change: (project: Project) => Project): AppState {
  if (!findProject(state, projectId)) return state;
  return { ...state, projects: state.projects.map((p) => (p.id === projectId ? change(p) : p)) };
}

/** The project's risk assessment, or the defaults while it has none. */
export function riskAssessmentOf(project: Project): RiskAssessment {
  const ra: unknown = project.ra;
  if (!isRecord(ra)) return defaultRiskAssessment(project.fields);
  return {
    ...(ra as unknown as RiskAssessment),
    rows: Array.isArray(ra.rows) ? (ra.rows.filter(isRecord) as unknown as RiskRow[]) : [],
  };
}

/** The project's method statement, or the defaults while it has none. */
export function methodStatementOf(project: Project): MethodStatement {
  const ms: unknown = project.ms;
  if (!isRecord(ms)) return defaultMethodStatement(project.fields);
  const stored = ms as unknown as MethodStatement;
  return {
    ...stored,
    pages: asTextList(stored.pages),
    sequence: Array.isArray(stored.sequence) ? (stored.sequence.filter(isRecord) as unknown as MethodStep[]) : [],
  };
}

/** Merges a change into the shown risk assessment and stores the result. */
export function changeRiskAssessment(
  state: AppState,
  projectId: string,
  change: (ra: RiskAssessment) => Partial<RiskAssessment>,
): AppState {
  return updateProject(state, projectId, (p) => {
    const ra = riskAssessmentOf(p);
    return { ...p, ra: { ...ra, ...change(ra) } };
  });
}

/** Merges a change into the shown method statement and stores the result. */
export function changeMethodStatement(
  state: AppState,
  projectId: string,
  change: (ms: MethodStatement) => Partial<MethodStatement>,
): AppState {
  return updateProject(state, projectId, (p) => {
    const ms = methodStatementOf(p);
    return { ...p, ms: { ...ms, ...change(ms) } };
  });
}

/** Swaps a row with its neighbour above (-1) or below (+1); at either end the list stays as it is. */
export function moveRow<T extends { id: string }>(rows: readonly T[], id: string, direction: -1 | 1): T[] {
  const out = rows.slice();
  const at = out.findIndex((r) => r.id === id);
  const to = at + direction;
  if (at < 0 || to < 0 || to >= out.length) return out;
  [out[at], out[to]] = [out[to], out[at]];
  return out;
}

function overridesOf(project: Project): Record<string, DocOverride> {
  return isRecord(project.overrides) ? project.overrides : {};
}

/**
 * Stores the HTML of an edited document as the project's saved edit of the entry, sanitised. Content that shows
 * a reader nothing once sanitised is no edit: the entry's saved edit is removed instead.
 */
export function saveEdit(state: AppState, projectId: string, entryId: string, html: string, date: string): AppState {
  const clean = sanitizeEditedHtml(html);
  if (!hasVisibleContent(clean)) return removeEdit(state, projectId, entryId);
  return updateProject(state, projectId, (p) => ({
    ...p,
    overrides: { ...overridesOf(p), [entryId]: { html: clean, date } },
  }));
}

export function removeEdit(state: AppState, projectId: string, entryId: string): AppState {
  return updateProject(state, projectId, (p) => {
    const overrides = { ...overridesOf(p) };
    delete overrides[entryId];
    return { ...p, overrides };
  });
}

export function clientPagesOf(project: Project, entryId: string): string[] {
  const uploads = isRecord(project.clientUploads) ? project.clientUploads : {};
  const upload = Object.hasOwn(uploads, entryId) ? uploads[entryId] : undefined;
  return isRecord(upload) && Array.isArray(upload.pages) ? upload.pages : [];
}

function setClientPages(project: Project, entryId: string, pages: string[]): Project {
  const uploads = isRecord(project.clientUploads) ? project.clientUploads : {};
  const upload = Object.hasOwn(uploads, entryId) && isRecord(uploads[entryId]) ? uploads[entryId] : { pages: [] };
  return { ...project, clientUploads: { ...uploads, [entryId]: { ...upload, pages } } };
}

/** Drops one page id from the client upload; an upload left without pages stays, with an empty list. */
export function removeClientPage(state: AppState, projectId: string, entryId: string, pageId: string): AppState {
  return updateProject(state, projectId, (p) =>
    setClientPages(
      p,
      entryId,
      clientPagesOf(p, entryId).filter((id) => id !== pageId),
    ),
  );
}
