// Long tables printed over pages. WebKit cuts a table row across two pages whatever the style sheet asks and
// does not repeat a table's head on the next page. So a long table is laid out over pages by the page itself:
// its rows are measured in the sheet laid out for a moment at the printed page's text width, and the table is
// split into one table per page, each with the head, the pieces after the first starting a new page in print.
// Both engines then print the same pieces on the same pages.
import { continuedTableClass, pageMarginMm, printedPageMm, pxPerMm, shiftedStripesClass } from './printStyle';
import { sheetPaddingTopMm } from './sheet';

/** Height kept free at the foot of each printed page for a row that prints a little taller than measured. */
const spareMm = 6;

/**
 * The rows at which a table's pieces begin (the first piece begins at row 0), for rows of the given heights,
 * a head of `head`, `firstRoom` of page left where the table begins and `pageRoom` on every later page (all in
 * one unit). A row taller than a page stands alone in its piece, and a table whose first row does not fit where
 * it begins starts on the next page (a piece without rows is then printed first and shows nothing but its head,
 * so the first piece always holds at least one row).
 */
export function pieceStarts(heights: number[], head: number, firstRoom: number, pageRoom: number): number[] {
  const starts = [0];
  let room = firstRoom - head;
  heights.forEach((height, i) => {
    if (height > room && i > starts[starts.length - 1]) {
      starts.push(i);
      room = pageRoom - head;
    }
    room -= height;
  });
  return starts;
}

/** Where an element begins on its printed page, in millimetres from the page's top, given where its sheet is. */
function printedOffsetMm(sheet: Element, element: Element, shiftMm: number): number {
  return pageOffsetMm(sheetOffsetMm(sheet, element) + shiftMm);
}

/** How far below the top of its sheet's first printed page an element stands (as far as the screen shows). */
const sheetOffsetMm = (sheet: Element, element: Element) =>
  (element.getBoundingClientRect().top - sheet.getBoundingClientRect().top) / pxPerMm - sheetPaddingTopMm;
const pageOffsetMm = (y: number) => ((y % printedPageMm) + printedPageMm) % printedPageMm;

/**
 * Runs `measure` with the sheet's text column as wide as a printed page's (the sheet is as wide as the paper,
 * so side paddings of the page's margin leave the printable width), then gives the sheet its own back. The
 * change is undone before anything is painted.
 */
function atPrintWidth<T>(sheet: HTMLElement, measure: () => T): T {
  const { paddingLeft, paddingRight } = sheet.style;
  sheet.style.paddingLeft = sheet.style.paddingRight = `${pageMarginMm}mm`;
  try {
    return measure();
  } finally {
    sheet.style.paddingLeft = paddingLeft;
    sheet.style.paddingRight = paddingRight;
  }
}

const heightMm = (element: Element) => element.getBoundingClientRect().height / pxPerMm;

/**
 * The piece starts of a laid-out table whose body rows are `rows` (in order, over however many pieces they are
 * drawn in now), measured from where its first piece stands in `sheet`; `shiftMm` is how much further down the
 * printed page than on screen the table stands (from earlier tables' pieces moved to new pages).
 */
export function measuredPieceStarts(
  sheet: HTMLElement,
  first: HTMLTableElement,
  rows: Element[],
  shiftMm = 0,
): number[] {
  return atPrintWidth(sheet, () => {
    const head = first.tHead ? heightMm(first.tHead) : 0;
    const top = printedOffsetMm(sheet, first, shiftMm);
    const room = printedPageMm - spareMm;
    return pieceStarts(rows.map(heightMm), head, room - top, room);
  });
}

/**
 * Whether a table is one that runs over pages and may be split: it has a head and one body, is no sign-off
 * table, and no cell of its body spans rows (a piece would cut the cell off from the rows it spans).
 */
const splittable = (table: HTMLTableElement) =>
  !table.classList.contains('sig-table') &&
  table.tHead !== null &&
  table.tBodies.length === 1 &&
  !Array.from(table.tBodies[0].rows).some((row) => Array.from(row.cells).some((cell) => cell.rowSpan > 1));

/**
 * Splits the long tables of a document's body (a container whose HTML is not edited while it is shown) into one
 * table per printed page, each with a copy of the head. Returns how many tables were split.
 */
export function splitBodyTables(sheet: HTMLElement, body: Element): number {
  return atPrintWidth(sheet, () => splitTables(sheet, body));
}

function splitTables(sheet: HTMLElement, body: Element): number {
  // Split once: a body drawn again from its HTML comes back whole.
  if (body.querySelector(`:scope > table.${continuedTableClass}`)) return 0;
  let shiftMm = 0;
  let split = 0;
  for (const table of Array.from(body.querySelectorAll<HTMLTableElement>(':scope > table'))) {
    if (!splittable(table)) continue;
    const rows = Array.from(table.tBodies[0].rows);
    const starts = measuredPieceStarts(sheet, table, rows, shiftMm);
    if (starts.length < 2) continue;
    split++;
    // Where each piece's first row stands now, before the pieces move anything: print skips the rest of that
    // page and draws the head again above the row, so what follows stands that much further down.
    const head = table.tHead ? heightMm(table.tHead) : 0;
    const tops = starts.map((start) => sheetOffsetMm(sheet, rows[start]));
    let after: Element = table;
    for (let p = 1; p < starts.length; p++) {
      const piece = table.cloneNode(false) as HTMLTableElement;
      piece.classList.add(continuedTableClass);
      // Body rows are striped by their place in their body: a piece that begins on an even row keeps the stripes.
      if (starts[p] % 2 === 1) piece.classList.add(shiftedStripesClass);
      for (const part of Array.from(table.children))
        if (part.tagName === 'COLGROUP' || part.tagName === 'THEAD') piece.appendChild(part.cloneNode(true));
      const tbody = table.tBodies[0].cloneNode(false);
      rows.slice(starts[p], starts[p + 1]).forEach((row) => tbody.appendChild(row));
      piece.appendChild(tbody);
      shiftMm += printedPageMm - pageOffsetMm(tops[p] + shiftMm) + head;
      after.after(piece);
      after = piece;
    }
  }
  return split;
}
