// The company profile's defaults, and the start-up step that lays a stored profile over them.
import type { CompanyProfile, RegionalContact } from './records';
import { asRecordList, asText, isRecord } from './coerce';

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

type TextMember = Exclude<keyof CompanyProfile, 'completed' | 'regionalContacts'>;
const textMembers = (Object.keys(defaultCompany) as (keyof CompanyProfile)[]).filter(
  (key): key is TextMember => key !== 'completed' && key !== 'regionalContacts',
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
