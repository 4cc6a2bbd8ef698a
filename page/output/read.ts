// The particulars the sheets print, read safely. A record restored from an old or hand-edited backup may lack
// members or hold the wrong type; the sheets take the safety file's fields and the company's texts through
// these helpers, so a missing text prints as empty (and then as "—"), never as a crash or "undefined".
import type { CompanyProfile, ProjectFields } from '../records/records';
import { asText, isRecord } from '../records/coerce';

/** The texts of the members a sheet reads, taken from any object (missing ones empty). */
function textsOf<K extends string>(value: unknown, keys: readonly K[]): Record<K, string> {
  const source = isRecord(value) ? value : {};
  const out = {} as Record<K, string>;
  for (const key of keys) out[key] = asText(source[key]);
  return out;
}

const fieldKeys = [
  'projectNo',
  'projectName',
  'siteName',
  'siteAddress',
  'scope',
  'startDate',
  'endDate',
  'fileDate',
  'clientCompany',
  'clientContact',
  'clientDesignation',
  'clientPhone',
  'clientEmail',
  'compiledByName',
  'compiledByDesignation',
  'leadName',
  'leadDesignation',
  'leadPhone',
  'leadEmail',
  'cameraModel',
  'cameraCalDue',
  'thermographerCert',
  'secondaryInstruments',
  'siteEmergencyNo',
  'assemblyPoint',
  'nearestHospital',
] as const satisfies readonly (keyof ProjectFields)[];

const companyTextKeys = [
  'name',
  'short',
  'prefix',
  'reg',
  'vat',
  'address',
  'town',
  'region',
  'tel',
  'mobile',
  'email',
  'web',
  'ceoName',
  'ceoTitle',
  'ceoPhone',
  'ceoEmail',
  'dir2Name',
  'dir2Title',
  'dir2Phone',
  'logoId',
  'sigId',
] as const satisfies readonly (keyof CompanyProfile)[];

export type CompanyTexts = Record<(typeof companyTextKeys)[number], string>;

/** A safety file's particulars, every member a text. */
export function fieldsOf(project: unknown): ProjectFields {
  return textsOf(isRecord(project) ? project.fields : undefined, fieldKeys);
}

/** The company profile's texts, every member a text. */
export function companyTexts(company: unknown): CompanyTexts {
  return textsOf(company, companyTextKeys);
}

/** Members present and not empty, joined by a separator. */
export function joinPresent(parts: readonly string[], separator: string): string {
  return parts.filter((part) => part !== '').join(separator);
}

/** A name with its title or designation behind a separator when there is one; empty without a name. */
export function nameWith(name: string, extra: string, separator: string): string {
  if (name === '') return '';
  return extra === '' ? name : name + separator + extra;
}
