// The record the page starts from, and the preparation of a stored (or restored) record: every member taken as
// the type the screens draw (list members of the wrong shape left out, and logged), the company laid over its
// defaults, the register rebuilt from the catalogue, every safety file completed.
import type { AppState } from '../records/records';
import { companyFromStored, freshCompany } from '../records/company';
import { migrateRegister, defaultRegisterRev, ownCodesGiven } from '../catalogue/registerMigrate';
import { normaliseProject } from '../catalogue/safetyFiles';
import { companyDocumentFromStored, personFromStored } from '../records/people';
import { isRecord, readRecords, recordsOf } from '../records/coerce';
import { withoutUnstorable, type Unstorable } from '../records/storable';

/** The initial record of a first run. */
export function initialState(): AppState {
  return {
    company: freshCompany(),
    companyDocs: [],
    people: [],
    register: migrateRegister(),
    projects: [],
    activeProjectId: null,
    registerRev: defaultRegisterRev,
  };
}

/** Whether a stored or restored value can become the record: an object with a register list. */
export function isUsableStoredState(value: unknown): value is Record<string, unknown> & { register: unknown[] } {
  return isRecord(value) && Array.isArray(value.register);
}

/**
 * A usable stored record prepared for use: each member of the types the screens draw, whatever was stored (what
 * that guarantees is told at `AppState`; the rest of the page relies on it and checks no shape again).
 * Members the preparation does not name are kept as stored, except values no store can hold (nested too deeply,
 * texts far too long), which are left out and handed to `onUnstorable` so that the caller can keep them and
 * tell the user. What had to be left out is logged as a warning.
 */
export function prepareStoredState(
  stored: Record<string, unknown> | AppState,
  onUnstorable?: (dropped: Unstorable[]) => void,
): AppState {
  const storable = withoutUnstorable(stored as Record<string, unknown>);
  const source = storable.record;
  if (storable.dropped.length > 0) {
    console.warn(
      'Left out of the stored record, being a value no store can hold:',
      storable.dropped.map((item) => item.path),
    );
    onUnstorable?.(storable.dropped);
  }
  const dropped: string[] = [];
  const note = (what: string) => void dropped.push(what);

  if (source.company !== undefined && !isRecord(source.company)) note('company (not an object; the defaults are used)');
  const company = companyFromStored(source.company);
  if (isRecord(source.company)) recordsOf(source.company.regionalContacts, 'company.regionalContacts', note);
  const register = migrateRegister(recordsOf(source.register, 'register', note));
  const projects = recordsOf(source.projects, 'projects', note).map(normaliseProject);
  const active = source.activeProjectId;
  const state: AppState = {
    ...source,
    company,
    companyDocs: readRecords(source.companyDocs, 'companyDocs', note, (doc, at) =>
      companyDocumentFromStored(doc, at, note),
    ),
    people: readRecords(source.people, 'people', note, (person, at) => personFromStored(person, at, note)),
    register,
    projects,
    activeProjectId: typeof active === 'string' && projects.some((p) => p.id === active) ? active : null,
    registerRev: defaultRegisterRev,
    ownCodesGiven: ownCodesGiven(source.ownCodesGiven, register),
  };
  if (active !== undefined && active !== null && state.activeProjectId === null) {
    note(`activeProjectId (${typeof active === 'string' ? JSON.stringify(active) : 'not text'}: no such safety file)`);
  }
  if (dropped.length > 0) console.warn('Left out of the stored record, being of a shape no screen can show:', dropped);
  return state;
}
