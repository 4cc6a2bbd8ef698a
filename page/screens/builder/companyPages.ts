// The company documents behind a company-bound register entry, their dates and their pages. These
// documents belong to the whole company, not to one safety file.
import type { AppState, CompanyDocument } from '../../records/records';

/** The company documents of a register code, in `companyDocs` order. */
export function companyDocsOfCode(state: AppState, code: string): CompanyDocument[] {
  return state.companyDocs.filter((d) => d.code === code);
}

export function changeCompanyDoc(
  state: AppState,
  docId: string,
  change: (doc: CompanyDocument) => Partial<CompanyDocument>,
): AppState {
  return { ...state, companyDocs: state.companyDocs.map((d) => (d.id === docId ? { ...d, ...change(d) } : d)) };
}

export function removeCompanyDocPage(state: AppState, docId: string, pageId: string): AppState {
  return changeCompanyDoc(state, docId, (d) => ({ pages: d.pages.filter((id) => id !== pageId) }));
}
