// The changes the company screen makes to the record, each building the next record from the current one.
import type { AppState, CompanyDocument, RegionalContact } from '../../records/records';
import { cleanPrefix, type CompanyTextMember } from '../../records/company';
import { newId } from '../../records/ids';
import { newCompanyDocLabel } from '../../catalogue/companyDocTypes';

export function setCompanyMember(state: AppState, member: CompanyTextMember, value: string): AppState {
  const text = member === 'prefix' ? cleanPrefix(value) : value;
  return { ...state, company: { ...state.company, [member]: text } };
}

function withContacts(state: AppState, change: (contacts: RegionalContact[]) => RegionalContact[]): AppState {
  const contacts = state.company.regionalContacts ?? [];
  return { ...state, company: { ...state.company, regionalContacts: change(contacts) } };
}

export function setContact(state: AppState, at: number, member: keyof RegionalContact, value: string): AppState {
  return withContacts(state, (contacts) => contacts.map((c, k) => (k === at ? { ...c, [member]: value } : c)));
}

export function removeContact(state: AppState, at: number): AppState {
  return withContacts(state, (contacts) => contacts.filter((_, k) => k !== at));
}

export function addContact(state: AppState): AppState {
  return withContacts(state, (contacts) => [...contacts, { service: '', number: '' }]);
}

/** Appends a new, empty document of the type with this code. */
export function addCompanyDocument(state: AppState, code: string): AppState {
  const docs = state.companyDocs ?? [];
  const doc: CompanyDocument = {
    id: newId((id) => docs.some((d) => d.id === id)),
    code,
    label: newCompanyDocLabel(code),
    pages: [],
    issueDate: '',
    expiryDate: '',
  };
  return { ...state, companyDocs: [...docs, doc] };
}

/** Changes members of the document with this id; the record is unchanged when there is none. */
export function patchCompanyDocument(
  state: AppState,
  id: string,
  patch: Partial<Omit<CompanyDocument, 'id'>>,
): AppState {
  const docs = state.companyDocs ?? [];
  if (!docs.some((d) => d.id === id)) return state;
  return { ...state, companyDocs: docs.map((d) => (d.id === id ? { ...d, ...patch } : d)) };
}

export function dropCompanyDocument(state: AppState, id: string): AppState {
  const docs = state.companyDocs ?? [];
  if (!docs.some((d) => d.id === id)) return state;
  return { ...state, companyDocs: docs.filter((d) => d.id !== id) };
}

export function findCompanyDocument(state: AppState, id: string): CompanyDocument | undefined {
  return (state.companyDocs ?? []).find((d) => d.id === id);
}
