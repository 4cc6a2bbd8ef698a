// The two bind operations of uploaded pages: into the company document of a `bind`/`company` register entry,
// and into a safety file's client upload of a `client` entry. Each uploads first and binds into the record as
// it stands when the upload ends (pageLists.ts), so edits made meanwhile (and another upload that ended first)
// survive.
import type { AppState, CompanyDocument, RegisterEntry } from '../../records/records';
import { newId } from '../../records/ids';
import { say } from '../../shell/messages';
import { findCompanyDocType } from '../../catalogue/companyDocTypes';
import { uploadAndBindPages, type PageUpload } from './pageLists';

export const expiryReminderMessage =
  'Pages uploaded and bound in. This document carries an expiry date — set it on the Company page (or click the row to open the document view) so the app can warn you a month before it lapses.';

export interface CompanyBind {
  state: AppState;
  /** The bound document carries an expiry date that is not set yet. */
  reminder: boolean;
}

/**
 * Appends the page ids to the first company document of the entry's code, or to a new document of that code
 * when there is none.
 */
export function bindCompanyPages(state: AppState, entry: RegisterEntry, ids: readonly string[]): CompanyBind {
  const type = findCompanyDocType(entry.code);
  const expires = Boolean(type?.expiry);
  const docs = state.companyDocs ?? [];
  const at = docs.findIndex((doc) => doc.code === entry.code);
  if (at >= 0) {
    const doc = docs[at];
    const bound: CompanyDocument = { ...doc, pages: [...(doc.pages ?? []), ...ids] };
    return {
      state: { ...state, companyDocs: docs.map((d, k) => (k === at ? bound : d)) },
      reminder: expires && !doc.expiryDate,
    };
  }
  const created: CompanyDocument = {
    id: newId((id) => docs.some((doc) => doc.id === id)),
    code: entry.code,
    label: type ? type.label : entry.title,
    pages: [...ids],
    issueDate: '',
    expiryDate: '',
  };
  return { state: { ...state, companyDocs: [...docs, created] }, reminder: expires };
}

/**
 * Appends the page ids to the project's client upload of the entry. Null when the project or the register
 * entry no longer exists: there is nothing to bind into.
 */
export function bindClientPages(
  state: AppState,
  projectId: string,
  entryId: string,
  ids: readonly string[],
): AppState | null {
  const projects = state.projects ?? [];
  const project = projects.find((p) => p.id === projectId);
  if (!project || !(state.register ?? []).some((entry) => entry.id === entryId)) return null;
  const uploads = project.clientUploads ?? {};
  const existing = Object.hasOwn(uploads, entryId) ? uploads[entryId] : undefined;
  const upload = { ...existing, pages: [...(existing?.pages ?? []), ...ids] };
  const bound = { ...project, clientUploads: { ...uploads, [entryId]: upload } };
  return { ...state, projects: projects.map((p) => (p === project ? bound : p)) };
}

/** Binds always: a company document of the entry's code is made when there is none. */
export async function attachCompanyPages(entry: RegisterEntry, picked: File[], ctx: PageUpload): Promise<void> {
  let reminder = false;
  await uploadAndBindPages(
    picked,
    ctx,
    (current, ids) => {
      const bound = bindCompanyPages(current, entry, ids);
      reminder = bound.reminder;
      return bound.state;
    },
    () => {
      if (reminder) say(expiryReminderMessage);
    },
  );
}

/** `projectId` is the safety file that was active when the files were picked. */
export async function attachClientPages(
  entry: RegisterEntry,
  projectId: string | null,
  picked: File[],
  ctx: PageUpload,
): Promise<void> {
  if (!projectId) return;
  await uploadAndBindPages(picked, ctx, (current, ids) => bindClientPages(current, projectId, entry.id, ids));
}
