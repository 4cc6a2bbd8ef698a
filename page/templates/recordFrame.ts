// The two frames that the registers and the forms share. The markup pieces they are built from, and that
// the plans, procedures and talk pack use directly, are in masterBlocks.ts. Texts given here are HTML:
// running text writes "&" as "&amp;".
import {
  blankRows,
  bodyRows,
  bulletList,
  cells,
  headerRow,
  heading,
  master,
  paragraph,
  signOffTable,
  signOffWidths,
  table,
  wideSignOffWidths,
} from './masterBlocks';
import { companyRow } from './signOffRows';

/** Bold body cells, for the label row of a form's label table. */
function boldCells(values: readonly string[]): string {
  return values.map((value) => `<td><strong>${value}</strong></td>`).join('');
}

// ---- Registers and checklists ----

export interface RegisterContent {
  /** Section 1: what the record is for. */
  purpose: string;
  /** The corrections instruction written out in full sentences, or in note form. */
  corrections: 'long' | 'short';
  /** An instruction of this register after the four standard ones. */
  fifth?: string;
  /** The register's columns: head text and share. */
  columns: readonly (readonly [head: string, width: number])[];
  /** How many blank rows the register prints for entries. */
  rows: number;
  /** Sign-off columns 24/24/21/17/12 instead of 23/23/21/18/12. */
  wideSignOff?: boolean;
}

const corrections = {
  long:
    'Correct an error by drawing a single line through it, so that it stays legible, and writing the correct ' +
    'entry alongside with the initials of the person making the correction. Correction fluid, correction tape ' +
    'and overwriting are not permitted.',
  short: 'Corrections: single line through the error, correct entry alongside, initialled; no correction fluid.',
};

/**
 * A register or checklist: purpose, instructions, the register table with its blank rows, and the sign-off
 * table authorised by the chief executive.
 */
export function registerMaster(content: RegisterContent): string {
  const instructions = [
    'Complete every field at the time of entry. An incomplete entry is not audit-defensible.',
    'Write every entry in ink, never in pencil.',
    corrections[content.corrections],
    'Sign each entry where the register has a signature column.',
    ...(content.fifth ? [content.fifth] : []),
  ];
  return master([
    heading(1, 'Purpose'),
    paragraph(content.purpose),
    heading(2, 'Instructions'),
    bulletList(instructions),
    heading(3, 'Register'),
    table(
      content.columns.map(([, width]) => width),
      bodyRows(blankRows(content.columns.length, content.rows)),
      { head: [headerRow(content.columns.map(([head]) => head))] },
    ),
    signOffTable([companyRow('Authorised by')], content.wideSignOff ? wideSignOffWidths : signOffWidths),
  ]);
}

// ---- Report forms ----

const equalShares: Record<number, number> = { 1: 100, 3: 33, 4: 25 };

/**
 * A label table of a form: no header row, one row of bold labels and one blank row for the entry, in
 * columns of equal share (one, three or four columns).
 */
export function labelTable(labels: readonly string[]): string {
  const share = equalShares[labels.length];
  if (share === undefined) throw new Error(`a label table has 1, 3 or 4 columns, not ${labels.length}`);
  return table(
    labels.map(() => share),
    bodyRows([boldCells(labels), cells(labels.map(() => ''))]),
  );
}

/** A form section: its numbered heading, then its tables, paragraphs and lists in order. */
export interface FormSection {
  title: string;
  blocks: readonly string[];
}

/** A report form: numbered sections; its last table is its closing signature block, with no signature image. */
export function formMaster(sections: readonly FormSection[]): string {
  return master(sections.flatMap((section, i) => [heading(i + 1, section.title), ...section.blocks]));
}
