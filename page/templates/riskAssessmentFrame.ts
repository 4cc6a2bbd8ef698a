// The frame that the four standing risk assessments share: assessment details, methodology, the hazard
// table, the risk matrix with its action bands, an optional review section, and the sign-off by the risk
// assessor and the chief executive. Each assessment's file under masters/ supplies its details, its
// methodology paragraph and its hazard rows; the matrix, the bands and the sign-off are the same in all.
//
// Ratings are written into each row as they print (likelihood, severity, rating and band); nothing computes
// them when the page runs. Texts given here are HTML: "&" is written "&amp;" and ">" "&gt;".
import {
  bodyRows,
  bulletList,
  companySignOff,
  detailsTable,
  heading,
  headerRow,
  master,
  paragraph,
  table,
  wideSignOffWidths,
} from './masterBlocks';

export type RiskBandLabel = 'LOW' | 'MED' | 'HIGH' | 'EXTR';

/** A rating as it prints: likelihood, severity, their product and its band. */
export type Rating = readonly [l: number, s: number, r: number, band: RiskBandLabel];

export interface HazardRow {
  ref: string;
  activity: string;
  /** The bold title of the hazard. */
  hazard: string;
  /** The potential consequences, separated by semicolons. */
  consequences: string;
  persons: string;
  initial: Rating;
  /** The control measures, separated by semicolons and ending with a full stop. */
  controls: string;
  residual: Rating;
}

export interface RiskAssessmentContent {
  details: readonly (readonly [label: string, value: string])[];
  methodology: string;
  /** The title of section 3. */
  hazardSection: string;
  /** The head of the hazard table's second column. */
  activityHead: string;
  /** Column shares of the hazard table's thirteen columns. */
  hazardWidths: readonly number[];
  /** Whether the hazard table opens with style="width:100%;" (it then keeps the normal table type). */
  fullWidth: boolean;
  rows: readonly HazardRow[];
  /** Section "Review and communication", in the assessments that have one. */
  review?: readonly string[];
}

/** The action bands as the assessments print them: band, range and required action. */
export const actionBands: readonly (readonly [band: RiskBandLabel, range: string, action: string])[] = [
  ['LOW', 'Low (1–4)', 'Acceptable. Maintain existing controls; monitor.'],
  [
    'MED',
    'Medium (5–9)',
    'Tolerable with controls in place. Verify controls before task start; supervisor monitoring.',
  ],
  [
    'HIGH',
    'High (10–15)',
    'Task proceeds only with all stated controls implemented, management authorisation and active supervision.',
  ],
  [
    'EXTR',
    'Extreme (16–25)',
    'Stop. Do not proceed until the risk is redesigned or reduced; senior management review required.',
  ],
];

const likelihoods = ['Rare (1)', 'Unlikely (2)', 'Possible (3)', 'Likely (4)', 'Almost certain (5)'];
const severities = ['Insignificant (1)', 'Minor (2)', 'Moderate (3)', 'Major (4)', 'Catastrophic (5)'];

const bold = (text: string | number) => `<td><strong>${text}</strong></td>`;
const plain = (text: string | number) => `<td>${text}</td>`;

function ratingCells([l, s, r, band]: Rating): string {
  return plain(l) + plain(s) + bold(r) + bold(band);
}

function hazardTable(content: RiskAssessmentContent): string {
  const groupHead =
    '<tr class="header"><th colspan="4"></th><th colspan="4"><strong>INITIAL RISK</strong></th>' +
    '<th><strong>HIERARCHY-OF-CONTROL MEASURES</strong></th><th colspan="4"><strong>RESIDUAL RISK</strong></th></tr>';
  // The column heads are the second row of the head; that row alone in the head is classed "odd".
  const columnHead =
    '<tr class="odd">' +
    [
      'REF',
      content.activityHead,
      'HAZARD / POTENTIAL CONSEQUENCE',
      'PERSONS AT RISK',
      'L',
      'S',
      'R',
      'BAND',
      'CONTROL MEASURES',
      'L',
      'S',
      'R',
      'BAND',
    ]
      .map((title) => `<th><strong>${title}</strong></th>`)
      .join('') +
    '</tr>';
  const rows = content.rows.map(
    (row) =>
      bold(row.ref) +
      plain(row.activity) +
      `<td><p><strong>${row.hazard}</strong></p><p>${row.consequences}</p></td>` +
      plain(row.persons) +
      ratingCells(row.initial) +
      plain(row.controls) +
      ratingCells(row.residual),
  );
  return table(content.hazardWidths, bodyRows(rows), {
    head: [groupHead, columnHead],
    open: content.fullWidth ? '<table style="width:100%;">' : '<table>',
  });
}

const matrixTable = table(
  [24, 15, 15, 15, 15, 15],
  bodyRows(
    severities.map((severity, s) => bold(severity) + likelihoods.map((_, l) => bold((s + 1) * (l + 1))).join('')),
  ),
  { head: [headerRow(['SEVERITY \\ LIKELIHOOD', ...likelihoods])] },
);

const bandsTable = table(
  [9, 12, 78],
  bodyRows(actionBands.map(([band, range, action]) => bold(band) + bold(range) + plain(action))),
);

const signOff = companySignOff(
  ['Compiled by (Risk Assessor CR 9(1))', 'Approved by (OHS Act s16(1))'],
  wideSignOffWidths,
);

/** A standing risk assessment, from its details, methodology and hazard rows. */
export function riskAssessment(content: RiskAssessmentContent): string {
  const blocks = [
    heading(1, 'Assessment details'),
    detailsTable(content.details),
    heading(2, 'Methodology'),
    paragraph(content.methodology),
    heading(3, content.hazardSection),
    hazardTable(content),
    heading(4, 'Risk matrix and action bands'),
    matrixTable,
    bandsTable,
  ];
  let next = 5;
  if (content.review) {
    blocks.push(heading(next, 'Review and communication'), bulletList(content.review));
    next += 1;
  }
  blocks.push(heading(next, 'Sign-off'), signOff);
  return master(blocks);
}
