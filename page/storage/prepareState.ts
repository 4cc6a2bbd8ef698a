// The record the page starts from, and the preparation of a stored (or restored) record: the company laid over
// its defaults, the register rebuilt from the catalogue, every safety file completed.
import type { AppState } from '../records/records';
import { companyFromStored, freshCompany } from '../records/company';
import { migrateRegister, defaultRegisterRev } from '../records/registerMigrate';
import { normaliseProject } from '../records/projects';
import { isRecord } from '../records/coerce';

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
 * A usable stored record prepared for use. Members the preparation does not name are taken as stored, and a
 * member the stored record lacks stays absent (readers take an absent list or map as empty).
 */
export function prepareStoredState(stored: Record<string, unknown> | AppState): AppState {
  const source = stored as Record<string, unknown>;
  const projects = Array.isArray(source.projects) ? source.projects : [];
  return {
    ...source,
    company: companyFromStored(source.company),
    register: migrateRegister(source.register),
    projects: projects.filter(isRecord).map(normaliseProject),
    registerRev: defaultRegisterRev,
  } as AppState;
}
