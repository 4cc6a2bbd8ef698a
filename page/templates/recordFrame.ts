// The markup pieces of the plans, procedures, talk pack, registers, checklists and forms, and the two frames
// that the registers and the forms share. Every piece writes the markup all masters follow: bold-only
// numbered section headings, bulleted lists of one paragraph per item, tables with a colgroup of
// whole-number percentage widths, a bold header row in the head and body rows classed "odd" and "even" from
// "odd". Texts given here are HTML: running text writes "&" as "&amp;".
import { companyRow } from './signOffRows';

/** A section heading, numbered ("1. Purpose") or a sub-section ("1.1 Amendment record"): bold text only. */
export function heading(numberedTitle: string): string {
  return `<p><strong>${numberedTitle}</strong></p>`;
}

/** One paragraph of running text. */
export function para(text: string): string {
  return `<p>${text}</p>`;
}

/** A bulleted list, each item one paragraph. */
export function list(items: readonly string[]): string {
  return `<ul>\n${items.map((item) => `<li><p>${item}</p></li>`).join('\n')}\n</ul>`;
}

/** Body rows from their cells' markup (each cell already a td), classed "odd", "even", ... from "odd". */
function bodyRows(rows: readonly string[]): string {
  return rows.map((cells, i) => `<tr class="${i % 2 === 0 ? 'odd' : 'even'}">${cells}</tr>`).join('\n');
}

/** Plain body cells. */
export function cells(values: readonly string[]): string {
  return values.map((value) => `<td>${value}</td>`).join('');
}

/** Bold body cells, for the label row of a form's label table. */
function boldCells(values: readonly string[]): string {
  return values.map((value) => `<td><strong>${value}</strong></td>`).join('');
}

/**
 * A table: colgroup of the given shares, a header row of bold cells when head titles are given, and one
 * tbody of the given rows (each the markup of its cells).
 */
export function table(widths: readonly number[], rows: readonly string[], head?: readonly string[]): string {
  const cols = widths.map((w) => `<col style="width: ${w}%" />`).join('\n');
  const thead = head
    ? `<thead>\n<tr class="header">${head.map((title) => `<th><strong>${title}</strong></th>`).join('')}</tr>\n</thead>\n`
    : '';
  return `<table>\n<colgroup>\n${cols}\n</colgroup>\n${thead}<tbody>\n${bodyRows(rows)}\n</tbody>\n</table>`;
}

/** `count` rows of empty cells for entries by hand. */
export function blankRows(columns: number, count: number): string[] {
  return Array.from({ length: count }, () => cells(Array.from({ length: columns }, () => '')));
}

/** A details table: bold labels in a 32 % column, values in a 67 % column, no header row. */
export function detailsTable(rows: readonly (readonly [label: string, value: string])[]): string {
  return table([32, 67], rows.map(([label, value]) => `<td><strong>${label}</strong></td><td>${value}</td>`));
}

/** The two sets of sign-off column shares. */
export const narrowSignOff = [23, 23, 21, 18, 12] as const;
export const wideSignOff = [24, 24, 21, 17, 12] as const;

/** The sign-off table: capacity, name, designation, signature and date, one body row per signer. */
export function signOffTable(rows: readonly string[], widths: readonly number[] = narrowSignOff): string {
  return table(widths, rows, ['CAPACITY', 'NAME', 'DESIGNATION', 'SIGNATURE', 'DATE']);
}

/** Joins the blocks of a master into its text, which ends with a newline. */
export function master(blocks: readonly string[]): string {
  return blocks.join('\n') + '\n';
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
    heading('1. Purpose'),
    para(content.purpose),
    heading('2. Instructions'),
    list(instructions),
    heading('3. Register'),
    table(
      content.columns.map(([, width]) => width),
      blankRows(content.columns.length, content.rows),
      content.columns.map(([head]) => head),
    ),
    signOffTable([companyRow('Authorised by')], content.wideSignOff ? wideSignOff : narrowSignOff),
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
  return table(labels.map(() => share), [boldCells(labels), cells(labels.map(() => ''))]);
}

/** A form section: its numbered heading, then its tables, paragraphs and lists in order. */
export interface FormSection {
  title: string;
  blocks: readonly string[];
}

/** A report form: numbered sections; its last table is its closing signature block, with no signature image. */
export function formMaster(sections: readonly FormSection[]): string {
  return master(sections.flatMap((section, i) => [heading(`${i + 1}. ${section.title}`), ...section.blocks]));
}
