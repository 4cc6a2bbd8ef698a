// Changes to one safety file of the state record: its risk assessment, method statement, saved edits and
// client uploads. Each function takes the current record and gives the next one; the project is found by id,
// every other member and every other project stays as it is, and a project that is gone changes nothing.
import type { AppState, MethodStatement, Project, RiskAssessment } from '../../records/records';
import { clientPagesOf } from '../../records/projects';
import { hasVisibleContent, sanitizeEditedHtml } from '../../shell/html';

export function findProject(state: AppState, projectId: string | null | undefined): Project | null {
  if (!projectId) return null;
  return state.projects.find((p) => p.id === projectId) ?? null;
}

export function updateProject(state: AppState, projectId: string, change: (project: Project) => Project): AppState {
  if (!findProject(state, projectId)) return state;
  return { ...state, projects: state.projects.map((p) => (p.id === projectId ? change(p) : p)) };
}

/** Merges a change into the project's risk assessment and stores the result. */
export function changeRiskAssessment(
  state: AppState,
  projectId: string,
  change: (ra: RiskAssessment) => Partial<RiskAssessment>,
): AppState {
  return updateProject(state, projectId, (p) => {
    return { ...p, ra: { ...p.ra, ...change(p.ra) } };
  });
}

/** Merges a change into the project's method statement and stores the result. */
export function changeMethodStatement(
  state: AppState,
  projectId: string,
  change: (ms: MethodStatement) => Partial<MethodStatement>,
): AppState {
  return updateProject(state, projectId, (p) => {
    return { ...p, ms: { ...p.ms, ...change(p.ms) } };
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

/**
 * Stores the HTML of an edited document as the project's saved edit of the entry, sanitised. Content that shows
 * a reader nothing once sanitised is no edit: the entry's saved edit is removed instead.
 */
export function saveEdit(state: AppState, projectId: string, entryId: string, html: string, date: string): AppState {
  const clean = sanitizeEditedHtml(html);
  if (!hasVisibleContent(clean)) return removeEdit(state, projectId, entryId);
  return updateProject(state, projectId, (p) => ({
    ...p,
    overrides: { ...p.overrides, [entryId]: { html: clean, date } },
  }));
}

export function removeEdit(state: AppState, projectId: string, entryId: string): AppState {
  return updateProject(state, projectId, (p) => {
    const overrides = { ...p.overrides };
    delete overrides[entryId];
    return { ...p, overrides };
  });
}

function setClientPages(project: Project, entryId: string, pages: string[]): Project {
  const upload = Object.hasOwn(project.clientUploads, entryId) ? project.clientUploads[entryId] : { pages: [] };
  return { ...project, clientUploads: { ...project.clientUploads, [entryId]: { ...upload, pages } } };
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
