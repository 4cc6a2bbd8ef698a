// The kinds of compliance document the company keeps on file. The first eight carry the codes of the
// register's company-bound entries; OTHER is for anything else the company tracks (it binds into no file).

export interface CompanyDocType {
  code: string;
  label: string;
  /** Whether a document of this type carries an expiry date. */
  expiry: boolean;
  hint: string;
}

export const otherDocCode = 'OTHER';

/** The label of a new document of the type OTHER, for the user to replace. */
export const newOtherDocLabel = 'New document — edit label';

export const companyDocTypes: readonly CompanyDocType[] = [
  {
    code: 'A06',
    label: 'Letter of Good Standing (COIDA)',
    expiry: true,
    hint: 'Issued by the Compensation Fund. Expires yearly — the app flags it a month before expiry. Renew via the Department of Employment & Labour / CompEasy.',
  },
  {
    code: 'A07',
    label: 'Public Liability Insurance Schedule',
    expiry: true,
    hint: 'Your current insurance schedule showing cover amount and period of insurance. Enter the period-end date as the expiry.',
  },
  {
    code: 'A08',
    label: 'SARS Tax Clearance / Tax Compliance Status (incl. PAYE)',
    expiry: true,
    hint: 'SARS Tax Compliance Status PIN letter or clearance certificate. Typically valid 12 months — enter the valid-until date.',
  },
  {
    code: 'A09',
    label: 'Company Registration (CIPC)',
    expiry: false,
    hint: 'CIPC registration certificate (e.g. COR14.1 / COR14.3). No expiry.',
  },
  {
    code: 'A12',
    label: 'OHS Act 85 of 1993 — reference copy',
    expiry: false,
    hint: 'Optional: a scanned cover of your OHS Act copy. Many clients accept a divider page instead.',
  },
  {
    code: 'B19',
    label: 'Training / Induction Records',
    expiry: false,
    hint: 'Company induction or training records to bind into the file.',
  },
  {
    code: 'D04',
    label: "WCl2 — Employer's Report of an Accident (blank form)",
    expiry: false,
    hint: 'The current blank WCl2 form bound into the file for use if an incident occurs.',
  },
  {
    code: 'D10',
    label: 'Instrument Calibration Certificate',
    expiry: true,
    hint: 'One entry per instrument. Enter the calibration-due date as expiry — the app flags it a month before.',
  },
  {
    code: otherDocCode,
    label: 'Other company document',
    expiry: true,
    hint: 'Any other document to bind into safety files: BBBEE certificate, VAT registration, letterheads of appointment, association memberships, etc. Expiry date optional.',
  },
];

/** The type with exactly this code, or undefined (an upload to an entry of another code labels by the entry's title). */
export function findCompanyDocType(code: unknown): CompanyDocType | undefined {
  return companyDocTypes.find((type) => type.code === code);
}

/** The type of a stored document: the type of its code, or OTHER for a code no type has. */
export function companyDocTypeOf(code: unknown): CompanyDocType {
  return findCompanyDocType(code) ?? companyDocTypes[companyDocTypes.length - 1];
}

/** The label a new document of the chosen type starts with. */
export function newCompanyDocLabel(code: unknown): string {
  const type = companyDocTypeOf(code);
  return type.code === otherDocCode ? newOtherDocLabel : type.label;
}

/** The help note beside a document's expiry date field: its type's hint, and only for a type that expires. */
export function expiryHintOf(code: unknown): string {
  const type = companyDocTypeOf(code);
  return type.expiry ? type.hint : '';
}
