// The company particulars as the forms that edit them: the set-up wizard lays the three groups out over its
// first two steps, with their examples and help notes; the company screen lists every field in the same order
// under a short label of its own where the wizard's label leans on its group caption.
import type { CompanyTextMember } from '../records/company';

export interface CompanyFormField {
  member: CompanyTextMember;
  /** The label in the set-up wizard, and on the company screen unless `profileLabel` is given. */
  label: string;
  /** The company screen's label, where it differs from the wizard's. */
  profileLabel?: string;
  placeholder?: string;
  hint?: string;
  required?: true;
  /** The input spans the whole row of its grid. */
  wide?: true;
}

const phonePlaceholder = '+27 …';

/** The company's own particulars (the wizard's first step). */
export const companyDetailFields: readonly CompanyFormField[] = [
  {
    member: 'name',
    label: 'Registered company name',
    placeholder: 'e.g. ABC Contractors (Pty) Ltd',
    required: true,
    hint: 'Exactly as registered with CIPC. Printed on the cover, directory and every controlled document.',
  },
  {
    member: 'short',
    label: 'Short / trading name',
    placeholder: 'e.g. ABC Contractors',
    hint: 'Used in running text inside documents. Defaults to the registered name without the (Pty) Ltd suffix.',
  },
  {
    member: 'prefix',
    label: 'Document number prefix',
    hint: 'Every document number starts with this (e.g. ABC-SF-A06). Derived from your initials if left blank. Choose once — changing it later renumbers all documents.',
  },
  { member: 'reg', label: 'Registration number', placeholder: 'e.g. 2013/000000/07' },
  { member: 'vat', label: 'VAT number', placeholder: 'e.g. 4000000000' },
  {
    member: 'address',
    label: 'Physical address',
    placeholder: 'Street, suburb, code',
    wide: true,
    hint: 'Use the physical address, not a PO Box — statutory certificates should match this address.',
  },
  { member: 'town', label: 'Town / city', placeholder: 'e.g. Durban' },
  {
    member: 'region',
    label: 'Region (for emergency contacts)',
    profileLabel: 'Region',
    placeholder: 'e.g. Durban / eThekwini',
    hint: 'Printed as the heading of the regional emergency-contacts table in A14.',
  },
  { member: 'tel', label: 'Office telephone', placeholder: phonePlaceholder },
  { member: 'mobile', label: 'Office mobile', placeholder: phonePlaceholder },
  { member: 'email', label: 'Email', placeholder: 'e.g. info@abccontractors.co.za' },
  { member: 'web', label: 'Website', placeholder: 'e.g. www.abccontractors.co.za' },
];

/** The chief executive (the wizard's second step, first group). */
export const ceoFields: readonly CompanyFormField[] = [
  {
    member: 'ceoName',
    label: 'Full name',
    profileLabel: 'CEO full name (s16(1))',
    placeholder: 'e.g. Thabo Mokoena',
    required: true,
    hint: 'The person carrying the s16(1) duty. Authorises every master document and signs the B01 designation.',
  },
  { member: 'ceoTitle', label: 'Title', profileLabel: 'CEO title', placeholder: 'Managing Director' },
  {
    member: 'ceoPhone',
    label: 'Phone',
    profileLabel: 'CEO phone',
    placeholder: phonePlaceholder,
    hint: 'Appears on the A14 Emergency Contact List.',
  },
  { member: 'ceoEmail', label: 'Email', profileLabel: 'CEO email' },
];

/** The second director (the wizard's second step, second group). */
export const directorFields: readonly CompanyFormField[] = [
  { member: 'dir2Name', label: 'Full name', profileLabel: 'Second director name' },
  {
    member: 'dir2Title',
    label: 'Title',
    profileLabel: 'Second director title',
    placeholder: 'e.g. Director (HR & Admin)',
  },
  { member: 'dir2Phone', label: 'Phone', profileLabel: 'Second director phone', placeholder: phonePlaceholder },
];

/** Every field in the order the company screen lists them. */
export const companyFormFields: readonly CompanyFormField[] = [...companyDetailFields, ...ceoFields, ...directorFields];

/** The label the company screen shows for a field. */
export function profileLabelOf(field: CompanyFormField): string {
  return field.profileLabel ?? field.label;
}
