// Building blocks of every master document (letters, policies, risk assessments, plans, procedures,
// registers and forms), written to the markup every master follows: bold-only numbered section headings,
// bulleted lists of one paragraph per item, tables with a colgroup of whole-number percentage widths, a
// header row of bold cells in the head and body rows classed "odd" and "even" from "odd". Texts given here
// are HTML: "&" is written "&amp;".
import { companyRow } from './signOffRows';

/** A numbered section heading: `<p><strong>2. Title</strong></p>`. */
export function heading(n: number, title: string): string {
  return headingText(`${n}. ${title}`);
}

/** A heading from its whole text: a sub-section ("1.1 Amendment record") or an unnumbered one. Bold only. */
export function headingText(text: string): string {
  return `<p><strong>${text}</strong></p>`;
}

/** One paragraph of running text. */
export function paragraph(text: string): string {
  return `<p>${text}</p>`;
}

/** A bulleted list, each item one paragraph. */
export function bulletList(items: readonly string[]): string {
  return `<ul>\n${items.map((item) => `<li><p>${item}</p></li>`).join('\n')}\n</ul>`;
}

/** The class of a body row by its place in the tbody: "odd" first, then alternating. */
export function rowClass(index: number): 'odd' | 'even' {
  return index % 2 === 0 ? 'odd' : 'even';
}

/**
 * Body rows from their cells' markup (each cell already wrapped in td). `first` is the place in the tbody of
 * the first of them, for rows that continue a body begun elsewhere.
 */
export function bodyRows(rows: readonly string[], first = 0): string {
  return rows.map((cells, i) => `<tr class="${rowClass(first + i)}">${cells}</tr>`).join('\n');
}

/** Plain cells of one body row. */
export function cells(values: readonly string[]): string {
  return values.map((value) => `<td>${value}</td>`).join('');
}

/** `count` rows of empty cells for entries by hand. */
export function blankRows(columns: number, count: number): string[] {
  return Array.from({ length: count }, () => cells(Array.from({ length: columns }, () => '')));
}

/** A header row of bold cells. */
export function headerRow(titles: readonly string[]): string {
  return `<tr class="header">${titles.map((title) => `<th><strong>${title}</strong></th>`).join('')}</tr>`;
}

/** The colgroup of a table, one col per column share. */
export function colgroup(widths: readonly number[]): string {
  return `<colgroup>\n${widths.map((w) => `<col style="width: ${w}%" />`).join('\n')}\n</colgroup>`;
}

export interface TableOptions {
  /** The rows of the thead, as whole tr elements; no thead when empty. */
  head?: readonly string[];
  /** The opening tag; a bare "<table>" unless given. */
  open?: string;
}

/** A table: colgroup, optional thead and one tbody of the given body markup. */
export function table(widths: readonly number[], body: string, options: TableOptions = {}): string {
  const head = options.head?.length ? `<thead>\n${options.head.join('\n')}\n</thead>\n` : '';
  return `${options.open ?? '<table>'}\n${colgroup(widths)}\n${head}<tbody>\n${body}\n</tbody>\n</table>`;
}

/** A details table: bold labels in a 32 % column, values in a 67 % column, no header row. */
export function detailsTable(rows: readonly (readonly [label: string, value: string])[]): string {
  return table([32, 67], bodyRows(rows.map(([label, value]) => `<td><strong>${label}</strong></td><td>${value}</td>`)));
}

/** Sign-off columns of most masters, and the wider name columns of the risk assessments and some registers. */
export const signOffWidths = [23, 23, 21, 18, 12] as const;
export const wideSignOffWidths = [24, 24, 21, 17, 12] as const;

/** The sign-off table: capacity, name, designation, signature and date, one body row per signer. */
export function signOffTable(rows: readonly string[], widths: readonly number[] = signOffWidths): string {
  return table(widths, bodyRows(rows), {
    head: [headerRow(['CAPACITY', 'NAME', 'DESIGNATION', 'SIGNATURE', 'DATE'])],
  });
}

/** A sign-off table of company rows only, signed by the chief executive. */
export function companySignOff(capacities: readonly string[], widths: readonly number[] = signOffWidths): string {
  return signOffTable(
    capacities.map((capacity) => companyRow(capacity)),
    widths,
  );
}

/** A master's text from its blocks: one block per line, ending with a newline. */
export function master(blocks: readonly string[]): string {
  return blocks.join('\n') + '\n';
}
