// The company documents behind a company-bound register entry, their dates and their pages. These
// documents belong to the whole company, not to one safety file.
import type { AppState, CompanyDocument } from '../../records/records';
import { isRecord } from '../../records/coerce';

function companyDocsOf(state: AppState): CompanyDocument[] {
  return Array.isArray(state.companyDocs) ? state.companyDocs.filter(isRecord) : [];
}

/** The company documents of a register code, in `companyDocs` order. */
export function companyDocsOfCode(state: AppState, code: string): CompanyDocument[] {
  return companyDocsOf(state).filter((d) => d.code === code);
}

export function changeCompanyDoc(
  state: AppState,
  docId: string,
  change: (doc: CompanyDocument) => Partial<CompanyDocument>,
): AppState {
  return { ...state, companyDocs: companyDocsOf(state).map((d) => (d.id === docId ? { ...d, ...change(d) } : d)) };
}

export function removeCompanyDocPage(state: AppState, docId: string, pageId: string): AppState {
  return changeCompanyDoc(state, docId, (d) => ({
    pages: (Array.isArray(d.pages) ? d.pages : []).filter((id) => id !== pageId),
  }));
}
