// What each built-in master document must contain, by register code: its family, how many numbered section
// headings it has, which placeholders it uses outside its sign-off table, and the rows of its sign-off table
// in order. The conventions check (masterConventions.ts) holds every master text in the store to its row
// here, so a new or edited master cannot drift from the markup that the merge, the table tagging and the
// print style sheet rely on.

import { boardRow, companyRow, signerRow } from './signOffRows';

export type MasterFamily =
  | 'policy'
  | 'chart/list'
  | 'appointment letter'
  | 'plan/procedure'
  | 'risk-assessment master'
  | 'talk pack'
  | 'register/checklist'
  | 'form';

export interface MasterCatalogueRow {
  code: string;
  family: MasterFamily;
  /** Count of numbered section headings ("1. ", "2. ", ...; sub-sections such as "1.1 " not counted). */
  sections: number;
  /** Placeholders used outside the sign-off table, exactly. */
  placeholders: readonly string[];
  /** The sign-off table's body rows in order, each as its cells; empty when the master has no sign-off table. */
  signOff: readonly string[];
}

/** Masters whose sign-off columns are 24/24/21/17/12 rather than 23/23/21/18/12. */
export const wideSignOffMasters: ReadonlySet<string> = new Set([
  'C02',
  'C06',
  'C07',
  'C08',
  'D01',
  'D05',
  'D06',
  'D08',
  'D13',
  'D15',
  'D16',
  'D17',
]);

/** Masters whose hazard tables carry style="width:100%;" on the table element. */
export const fullWidthTableMasters: ReadonlySet<string> = new Set(['C06', 'C07', 'C08']);

/** The placeholders of every appointment letter. */
const letterSet = [
  '{{COMPANY_NAME}}',
  '{{COMPANY_SHORT}}',
  '{{CEO_NAME}}',
  '{{CEO_TITLE}}',
  '{{DOC_PREFIX}}',
  '{{PROJECT_NO}}',
  '{{SITE_NAME}}',
  '{{EFFECTIVE_DATE}}',
  '{{REVIEW_DATE}}',
  '{{APPOINTEE_NAME}}',
  '{{APPOINTEE_ID}}',
  '{{APPOINTEE_DESIGNATION}}',
];
const without = (list: string[], ...drop: string[]) => list.filter((key) => !drop.includes(key));

const authorisedS16 = [companyRow('Authorised by (OHS Act s16(1))')];
const authorised = [companyRow('Authorised by')];
const appointment = [companyRow('Appointed by (OHS Act s16(1))'), signerRow('Accepted by (Appointee)')];
const riskSignOff = [companyRow('Compiled by (Risk Assessor CR 9(1))'), companyRow('Approved by (OHS Act s16(1))')];

function row(
  code: string,
  family: MasterFamily,
  sections: number,
  placeholders: string[],
  signOff: string[],
): MasterCatalogueRow {
  return { code, family, sections, placeholders, signOff };
}

const letter = (code: string, sections: number, placeholders = letterSet) =>
  row(code, 'appointment letter', sections, placeholders, appointment);

/** The 45 built-in masters, in register order. */
export const masterCatalogue: readonly MasterCatalogueRow[] = [
  row('A04', 'policy', 4, ['{{COMPANY_NAME}}'], authorisedS16),
  row('A05', 'policy', 3, ['{{COMPANY_NAME}}'], authorised),
  row(
    'A13',
    'chart/list',
    3,
    [
      '{{CEO_NAME}}',
      '{{CEO_TITLE_UPPER}}',
      '{{DIRECTOR2_NAME}}',
      '{{DIRECTOR2_TITLE_UPPER}}',
      '{{PROJECT_NO}}',
      '{{PROJECT_NAME}}',
      '{{CLIENT_CONTACT}}',
      '{{CLIENT_DESIGNATION}}',
      '{{CORLITH_SUPERVISOR}}',
      '{{SUPERVISOR_NAME}}',
      '{{CM_NAME}}',
    ],
    authorisedS16,
  ),
  row(
    'A14',
    'chart/list',
    3,
    [
      '{{COMPANY_NAME}}',
      '{{COMPANY_TEL}}',
      '{{COMPANY_MOBILE}}',
      '{{COMPANY_TOWN}}',
      '{{COMPANY_REGION}}',
      '{{CEO_NAME}}',
      '{{CEO_PHONE}}',
      '{{DIRECTOR2_NAME}}',
      '{{DIRECTOR2_PHONE}}',
      '{{REGIONAL_CONTACT_ROWS}}',
      '{{CLIENT_CONTACT}}',
      '{{CLIENT_PHONE}}',
      '{{SITE_NAME}}',
      '{{SITE_EMERGENCY_NO}}',
      '{{ASSEMBLY_POINT}}',
      '{{NEAREST_HOSPITAL}}',
    ],
    authorised,
  ),
  row(
    'B01',
    'appointment letter',
    6,
    without(letterSet, '{{DOC_PREFIX}}', '{{APPOINTEE_NAME}}', '{{APPOINTEE_DESIGNATION}}'),
    [boardRow, companyRow('Accepted by — Chief Executive Officer')],
  ),
  letter('B03', 6),
  letter('B04', 6),
  letter('B05', 6),
  letter('B06', 6, without(letterSet, '{{DOC_PREFIX}}')),
  letter('B07', 6),
  letter('B08', 7),
  letter('B09', 6),
  letter('B10', 6),
  letter('B11', 7),
  letter('B12', 7),
  letter('B13', 6),
  letter('B14', 6),
  letter('B15', 6),
  row(
    'C01',
    'plan/procedure',
    17,
    [
      '{{COMPANY_NAME}}',
      '{{COMPANY_SHORT}}',
      '{{CEO_INITIAL}}',
      '{{CEO_TITLE}}',
      '{{DOC_PREFIX}}',
      '{{PROJECT_NO}}',
      '{{PROJECT_NAME}}',
      '{{CLIENT_COMPANY}}',
      '{{CLIENT_CONTACT}}',
      '{{CLIENT_DESIGNATION}}',
      '{{SITE_NAME}}',
      '{{SITE_ADDRESS}}',
      '{{SCOPE}}',
      '{{START_DATE}}',
      '{{END_DATE}}',
      '{{DURATION}}',
      '{{CORLITH_SUPERVISOR}}',
    ],
    [
      companyRow('Compiled by', '{{CEO_TITLE}} — s16(1)'),
      companyRow('Approved — {{COMPANY_NAME}}', '{{CEO_TITLE}} — s16(1)'),
      signerRow('Approved — Client'),
    ],
  ),
  row(
    'C02',
    'risk-assessment master',
    6,
    ['{{COMPANY_NAME}}', '{{COMPANY_SHORT}}', '{{CEO_NAME}}', '{{CEO_TITLE}}', '{{DOC_PREFIX}}'],
    riskSignOff,
  ),
  row(
    'C05',
    'plan/procedure',
    12,
    ['{{COMPANY_NAME}}', '{{COMPANY_SHORT}}', '{{CEO_TITLE}}', '{{DOC_PREFIX}}'],
    [companyRow('Compiled by'), companyRow('Approved by (OHS Act s16(1))')],
  ),
  row('C06', 'risk-assessment master', 5, ['{{DOC_PREFIX}}'], riskSignOff),
  row('C07', 'risk-assessment master', 5, ['{{COMPANY_SHORT}}', '{{DOC_PREFIX}}'], riskSignOff),
  row('C08', 'risk-assessment master', 5, ['{{COMPANY_SHORT}}', '{{DOC_PREFIX}}'], riskSignOff),
  row(
    'C10',
    'plan/procedure',
    16,
    [
      '{{COMPANY_NAME}}',
      '{{COMPANY_SHORT}}',
      '{{CEO_NAME}}',
      '{{CEO_TITLE}}',
      '{{DOC_PREFIX}}',
      '{{PROJECT_NO}}',
      '{{PROJECT_NAME}}',
      '{{CLIENT_COMPANY}}',
      '{{SITE_NAME}}',
      '{{SITE_ADDRESS}}',
      '{{DATE}}',
    ],
    [
      companyRow('Prepared by (Fall Protection Planner — CR 10(1)(a))'),
      companyRow('Approved by (OHS Act s16(1))'),
      signerRow('Accepted — Client responsible person'),
    ],
  ),
  row(
    'C11',
    'plan/procedure',
    10,
    ['{{COMPANY_NAME}}', '{{COMPANY_SHORT}}', '{{CEO_TITLE}}', '{{DOC_PREFIX}}'],
    [companyRow('Prepared by (Fire &amp; Emergency Controller — CR 29)'), companyRow('Approved by (OHS Act s16(1))')],
  ),
  row('C12', 'policy', 12, ['{{COMPANY_NAME}}', '{{COMPANY_SHORT}}', '{{DOC_PREFIX}}'], authorisedS16),
  row('C13', 'talk pack', 2, ['{{COMPANY_NAME}}', '{{COMPANY_SHORT}}', '{{DOC_PREFIX}}'], []),
  row('C14', 'policy', 3, ['{{COMPANY_NAME}}', '{{COMPANY_SHORT}}', '{{DOC_PREFIX}}'], authorisedS16),
  row('C15', 'policy', 3, ['{{COMPANY_NAME}}', '{{COMPANY_SHORT}}', '{{DOC_PREFIX}}'], authorisedS16),
  row('D01', 'register/checklist', 3, ['{{COMPANY_SHORT}}', '{{DOC_PREFIX}}'], authorised),
  row('D02', 'form', 11, ['{{COMPANY_SHORT}}', '{{DOC_PREFIX}}'], []),
  row('D03', 'form', 11, ['{{DOC_PREFIX}}'], []),
  row('D05', 'register/checklist', 3, ['{{COMPANY_SHORT}}'], authorised),
  row('D06', 'register/checklist', 3, [], authorised),
  row('D07', 'register/checklist', 3, ['{{COMPANY_SHORT}}', '{{DOC_PREFIX}}'], authorised),
  row('D08', 'register/checklist', 3, ['{{COMPANY_SHORT}}'], authorised),
  row('D09', 'register/checklist', 3, [], authorised),
  row('D11', 'register/checklist', 3, [], authorised),
  row('D12', 'register/checklist', 3, ['{{COMPANY_SHORT}}', '{{DOC_PREFIX}}'], authorised),
  row('D13', 'register/checklist', 3, [], authorised),
  row('D14', 'form', 7, ['{{DOC_PREFIX}}'], []),
  row('D15', 'register/checklist', 3, ['{{COMPANY_SHORT}}'], authorised),
  row('D16', 'register/checklist', 3, ['{{DOC_PREFIX}}'], authorised),
  row('D17', 'register/checklist', 3, ['{{COMPANY_SHORT}}', '{{DOC_PREFIX}}'], authorised),
];

/** The catalogue row of a register code, or undefined when the code has no built-in master. */
export function catalogueRowOf(code: string): MasterCatalogueRow | undefined {
  return masterCatalogue.find((entry) => entry.code === code);
}
