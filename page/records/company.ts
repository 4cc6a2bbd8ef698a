// The company profile's defaults, the start-up step that lays a stored profile over them, and the rules that
// derive and clean its members (the short name, the document number prefix, the finished first-run profile).
import type { CompanyProfile, RegionalContact } from './records';
import { asRecordList, asText, isRecord } from './coerce';
import { defaultPrefix } from './names';

const defaultServices = [
  'Fire Brigade (local)',
  'Metro / Municipal Police (local)',
  'Nearest public hospital',
  'Nearest private hospital / trauma unit',
];

function buildDefaults(): CompanyProfile {
  return {
    completed: false,
    name: '',
    short: '',
    prefix: '',
    reg: '',
    vat: '',
    address: '',
    town: '',
    region: '',
    tel: '',
    mobile: '',
    email: '',
    web: '',
    ceoName: '',
    ceoTitle: 'Managing Director',
    ceoPhone: '',
    ceoEmail: '',
    dir2Name: '',
    dir2Title: '',
    dir2Phone: '',
    logoId: '',
    sigId: '',
    regionalContacts: defaultServices.map((service) => ({ service, number: '' })),
  };
}

/** The profile defaults; frozen throughout, so take `freshCompany()` to build a profile from them. */
export const defaultCompany: Readonly<CompanyProfile> = (() => {
  const profile = buildDefaults();
  profile.regionalContacts.forEach((row) => Object.freeze(row));
  Object.freeze(profile.regionalContacts);
  return Object.freeze(profile);
})();

/** A new profile with the default values, sharing nothing with `defaultCompany`. */
export function freshCompany(): CompanyProfile {
  return buildDefaults();
}

/** The company members that are edited as one line of text. */
export type CompanyTextMember = Exclude<keyof CompanyProfile, 'completed' | 'regionalContacts'>;
const textMembers = (Object.keys(defaultCompany) as (keyof CompanyProfile)[]).filter(
  (key): key is CompanyTextMember => key !== 'completed' && key !== 'regionalContacts',
);

function contactFromStored(row: Record<string, unknown>): RegionalContact {
  return { service: asText(row.service), number: asText(row.number) };
}

/**
 * A stored profile laid over a fresh copy of the defaults: members the stored profile lacks, or holds as the
 * wrong type, take their defaults. Unknown members are kept as stored.
 */
export function companyFromStored(stored: unknown): CompanyProfile {
  const profile = freshCompany();
  if (!isRecord(stored)) return profile;
  const merged: CompanyProfile = { ...stored, ...profile };
  for (const key of textMembers) merged[key] = asText(stored[key], profile[key]);
  merged.completed = stored.completed === true;
  if (Array.isArray(stored.regionalContacts)) {
    merged.regionalContacts = asRecordList(stored.regionalContacts).map(contactFromStored);
  }
  return merged;
}

/** The company form at the very end of a registered name: "(Pty) Ltd", "(PTY.) LTD.", "(pty ltd", ... */
const companyFormSuffix = /\s*\(pty\.?\)?\s*ltd\.?$/i;

/** The registered name without its company-form suffix, trimmed. */
export function shortNameOf(name: string): string {
  return name.replace(companyFormSuffix, '').trim();
}

/** A document number prefix as stored: upper case, and only A to Z, 0 to 9 and "-". */
export function cleanPrefix(prefix: string): string {
  return prefix.toUpperCase().replace(/[^A-Z0-9-]/g, '');
}

/** The finished first-run profile: completed, with the short name and the prefix derived where they were left empty. */
export function finishSetup(work: CompanyProfile): CompanyProfile {
  return {
    ...work,
    completed: true,
    short: work.short !== '' ? work.short : shortNameOf(work.name),
    prefix: cleanPrefix(work.prefix !== '' ? work.prefix : defaultPrefix(work.name)),
  };
}
