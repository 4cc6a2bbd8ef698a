// The particulars of a safety file as the form that edits them: six captioned groups of fields, each with its
// caption, example, help note and input type. The safety-file wizard lays it out; a new safety file starts
// from blankProjectFields.
import { todayIso } from '../records/dates';
import type { ProjectFields } from '../records/records';

export interface ProjectFormField {
  key: keyof ProjectFields;
  label: string;
  placeholder?: string;
  hint?: string;
  required?: true;
  /** The input spans the whole row of its group. */
  wide?: true;
  /** The input spans two columns of its group: its example is too long for one. */
  double?: true;
  type?: 'date';
  /** The value a new safety file starts with. */
  default?: string;
}

export interface ProjectFormGroup {
  label: string;
  fields: ProjectFormField[];
}

export const projectForm: readonly ProjectFormGroup[] = [
  {
    label: 'Project',
    fields: [
      {
        key: 'projectNo',
        label: 'Project number',
        placeholder: 'e.g. PRJ-2026-014',
        hint: 'Your internal project or job number. It appears on the cover, every footer, and the file name.',
      },
      {
        key: 'projectName',
        label: 'Project name',
        placeholder: 'e.g. Electrical maintenance — MV switchboards',
        hint: 'Required. A short descriptive name for the works covered by this safety file.',
        required: true,
      },
      { key: 'siteName', label: 'Site / plant name', placeholder: 'e.g. Client plant name' },
      { key: 'siteAddress', label: 'Site physical address', placeholder: 'Street, town', wide: true },
      {
        key: 'scope',
        label: 'Scope of work',
        placeholder: 'Brief scope description',
        hint: 'One or two sentences. This text is inserted into the H&S Plan, risk assessments and method statements.',
        wide: true,
      },
      { key: 'startDate', label: 'Project start date', type: 'date' },
      {
        key: 'endDate',
        label: 'Proposed end date',
        hint: 'Also used as the review / valid-until date on appointments and the H&S plan.',
        type: 'date',
      },
      { key: 'fileDate', label: 'File compilation date', type: 'date', default: todayIso },
    ],
  },
  {
    label: 'Client',
    fields: [
      {
        key: 'clientCompany',
        label: 'Client company',
        placeholder: 'Registered company name',
        hint: 'Required. Client sign-off blocks in the file use the client contact below — never your own personnel.',
        required: true,
      },
      {
        key: 'clientContact',
        label: 'Contact person',
        placeholder: 'Full name',
        hint: 'The client representative who will sign acceptance blocks (e.g. their SHE Manager).',
      },
      { key: 'clientDesignation', label: 'Designation', placeholder: 'e.g. SHE Manager' },
      { key: 'clientPhone', label: 'Phone', placeholder: '+27 …' },
      { key: 'clientEmail', label: 'Email', placeholder: 'e.g. naledi.khumalo@client.example', double: true },
    ],
  },
  {
    label: 'Compiled by',
    fields: [
      {
        key: 'compiledByName',
        label: 'Compiled by',
        placeholder: 'Practitioner full name',
        hint: 'The person compiling this safety file — your own practitioner, not the client. Defaults to your company s16(1) if left blank. Prints in the COMPILED BY block on the cover page.',
      },
      { key: 'compiledByDesignation', label: 'Designation', placeholder: 'e.g. SHE Practitioner' },
    ],
  },
  {
    label: 'Responsible person on site',
    fields: [
      {
        key: 'leadName',
        label: 'Responsible person',
        placeholder: 'Full name',
        hint: 'Your senior person on site. Used as the default appointee where no specific appointment is made.',
      },
      { key: 'leadDesignation', label: 'Designation', placeholder: 'e.g. Site Supervisor' },
      { key: 'leadPhone', label: 'Phone', placeholder: '+27 …' },
      { key: 'leadEmail', label: 'Email', placeholder: 'e.g. sipho.dlamini@yourcompany.example', double: true },
    ],
  },
  {
    label: 'Equipment on site',
    fields: [
      {
        key: 'cameraModel',
        label: 'Primary instrument / equipment',
        placeholder: 'e.g. FLIR E96 · S/N …',
        hint: 'Main instrument or item of equipment. Calibration certificates upload under Company → D10.',
      },
      {
        key: 'cameraCalDue',
        label: 'Calibration due date',
        hint: 'The app flags this a month before it falls due.',
        type: 'date',
      },
      { key: 'thermographerCert', label: 'Operator certification', placeholder: 'e.g. Level 2 — cert no.' },
      {
        key: 'secondaryInstruments',
        label: 'Secondary instruments / equipment',
        placeholder: 'e.g. clamp meter, laser distance meter',
        wide: true,
      },
    ],
  },
  {
    label: 'Site emergency details',
    fields: [
      {
        key: 'siteEmergencyNo',
        label: 'Site emergency number',
        placeholder: 'From induction',
        hint: 'Obtained at site induction. Printed in the directory and A14 Emergency Contact List.',
      },
      { key: 'assemblyPoint', label: 'Assembly point', placeholder: 'From induction' },
      {
        key: 'nearestHospital',
        label: 'Nearest hospital / trauma unit',
        placeholder: 'Name & town',
        hint: 'Verify the name and number for THIS site — do not carry over from a previous project.',
      },
    ],
  },
];

/** The 26 fields of the form, group after group. */
export const projectFormFields: readonly ProjectFormField[] = projectForm.flatMap((group) => group.fields);

/** The particulars of a new safety file: every field empty except its compilation date, the day the page loaded. */
export function blankProjectFields(): ProjectFields {
  const fields = {} as ProjectFields;
  for (const field of projectFormFields) fields[field.key] = field.default ?? '';
  return fields;
}
