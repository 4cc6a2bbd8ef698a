// The page's one global style sheet. The root renders it ahead of every view, so its print rules apply to
// whatever is on screen when the user prints: screen-only parts drop out, the ground turns white, and every
// sheet starts a new A4 page and fills the printable width. The print rules come first, then the rules that
// hold at all times; the order matters to the cascade (see the striping note below).
import { noPrintClass, printWhiteClass } from '../shell/printClasses';
import { theme } from '../shell/kit/theme';

/** Class of the outer element of every sheet. Sheets are `section` elements and nothing else in a sheet
 * container is, so `.sheet:first-of-type` finds the first sheet in Chromium and WebKit alike. */
export const sheetClass = 'sheet';

/** The block of a sheet's last part and its footer; print keeps it on one page unless it holds flowing
 * content (a table or a document's body), which runs on over pages. */
export const sheetEndClass = 'sheet-end';

/** Class of every piece of a split table after the first (see tablePages.ts). */
export const continuedTableClass = 'table-continued';
/** Class of a piece whose first row is an even row of the whole table: its stripes are swapped. */
export const shiftedStripesClass = 'stripes-shifted';

const neverSplit = 'page-break-inside: avoid; break-inside: avoid;';
const exactColours = '-webkit-print-color-adjust: exact; print-color-adjust: exact;';

/** The margin of every printed page; the host's print sets the same margin, which WebKitGTK takes from it. */
export const pageMarginMm = 12;
/** The room kept under a document's last block for the footer: the 6mm above the footer, the footer itself and
 * the last block's own bottom margin, with some to spare. */
const footerRoomMm = 16;
/** The printable width of an A4 page inside those margins. */
export const printableWidthMm = 210 - 2 * pageMarginMm;
/** The printable height of an A4 page inside those margins. */
export const printedPageMm = 297 - 2 * pageMarginMm;
/** CSS pixels to the millimetre (96 to the inch). */
export const pxPerMm = 96 / 25.4;

// WebKit lays a printed page out wider than its printable width (1.25 times its width in points) and shrinks
// only content wider than that; a body exactly as wide as the printable width makes a CSS millimetre print as a
// millimetre there, as it does in Chromium, where this width is the page's own.
const printRules = `
@page { size: A4; margin: ${pageMarginMm}mm; }
@media print {
  .${noPrintClass} { display: none !important; }
  html, body { background: ${theme.paper} !important; height: auto !important; }
  body { width: ${printableWidthMm}mm !important; margin: 0 !important; }
  .${printWhiteClass} { background: ${theme.paper} !important; min-height: 0 !important; height: auto !important; }
  .brand-logo, .doc-content thead th, .doc-content tr.header th, .doc-content tr.odd td, img { ${exactColours} }
  .output-shell { min-height: 0 !important; height: auto !important; padding: 0 !important; background: ${theme.paper} !important; }
  .sheet {
    box-shadow: none !important; margin: 0 !important; padding: 0 !important; width: auto !important;
    max-width: 100% !important; min-height: 0 !important; height: auto !important; display: block !important;
    overflow: visible !important;
    page-break-before: always; break-before: page; break-after: auto; page-break-inside: auto;
  }
  .sheet:first-of-type { page-break-before: avoid; break-before: avoid; }
  /* the footer never stands alone on a page: it keeps the block before it on its page */
  .sheet-footer { margin-top: 6mm !important; ${neverSplit} page-break-before: avoid; break-before: avoid; }
  /* a flex box's items would move to the next page whole in WebKit */
  .${sheetEndClass} { display: block !important; }
  .${sheetEndClass}:not(:has(table, .doc-content)) { ${neverSplit} }
  /* A document's body runs on over pages, and WebKit moves a footer that does not fit to a page of its own. So
     the body's last block is never split and ends in room for the footer, which is drawn up into that room:
     the footer then always stands on the page of the body's last block, 6mm below it, in both engines. (A
     table other than the sign-off table has no room of its own to give, so it runs on as before.) */
  .doc-content > :last-child:not(table) { ${neverSplit} padding-bottom: ${footerRoomMm}mm; }
  .doc-content > table.sig-table:last-child { margin-bottom: ${footerRoomMm}mm; }
  .${sheetEndClass}:has(.doc-content > :last-child:is(:not(table), table.sig-table)) > .sheet-footer {
    margin-top: -${footerRoomMm - 6}mm !important;
  }
  .doc-content table { page-break-inside: auto; }
  .doc-content tr { ${neverSplit} }
  .doc-content thead { display: table-header-group; }
  .sig-table { ${neverSplit} }
  /* WebKit splits a table over two pages whatever it is asked; as the one box of its line a table is moved to
     the next page whole, in both engines */
  .doc-content table.sig-table { display: inline-table; vertical-align: top; }
  .doc-content h1, .doc-content h2, .doc-content h3, .doc-content p > strong { page-break-after: avoid; }
  .doc-content img.sig-img { max-height: 15mm; max-width: 100% !important; }
  .cert-page { ${neverSplit} }
  .cert-page img { max-height: 200mm !important; width: auto !important; }
  img { ${neverSplit} max-width: 100% !important; }
  .ra-table { page-break-inside: auto; }
  .ra-table tr { ${neverSplit} }
  .ra-table thead { display: table-header-group; }
  /* a long table is split by the page into one table per printed page */
  table.${continuedTableClass} { page-break-before: always; break-before: page; }
}
`;

// Body rows are striped by their position in the body: the positional selectors are more specific than the
// class selectors, so a row's odd/even class never changes its colour (the class still decides, through
// the print rules above, which cells print their background exactly).
const screenRules = `
/* Every text is in the theme's font wherever it is mounted (a dialog lies under the body, outside the root), and
   form controls take their parent's font instead of the engine's control font. */
html, body { font-family: ${theme.sans}; }
button, input, select, textarea { font: inherit; }
@media screen { .sheet { content-visibility: auto; contain-intrinsic-size: auto 290mm; } }
/* The sheets' text carries no ligatures, on screen as in print: a PDF reader then finds and copies "fi", "ff"
   and "ffi" as the letters they are. */
.sheet { font-variant-ligatures: none; font-feature-settings: "liga" 0, "clig" 0; }
/* on screen the pieces of a split table stand joined as one table, its head shown once */
@media screen {
  table:has(+ table.${continuedTableClass}) { margin-bottom: 0 !important; }
  table.${continuedTableClass} { margin-top: 0 !important; }
  table.${continuedTableClass} > thead { display: none; }
}
/* a modal frame's dialog fills the window and draws its own layer: the engine's tinted backdrop under it
   would darken that layer */
dialog::backdrop { background: transparent; }
input[type="checkbox"] { width: 15px; height: 15px; }
button:hover { filter: brightness(0.97); }
.doc-content { font-size: 10.8px; line-height: 1.42; color: ${theme.ink}; }
.doc-content p { margin: 0 0 6px; }
.doc-content strong { color: ${theme.ink}; }
.doc-content th strong { color: inherit; }
.doc-content h1, .doc-content h2, .doc-content h3 { color: ${theme.navy}; margin: 10px 0 5px; font-size: 13px; }
.doc-content ul, .doc-content ol { margin: 3px 0 7px 17px; padding: 0; }
.doc-content li { margin: 1.5px 0; }
.doc-content table { width: 100%; border-collapse: collapse; margin: 5px 0 9px; font-size: 9.6px; table-layout: fixed; }
.doc-content th, .doc-content td {
  border: 1px solid ${theme.sheetRule}; padding: 7px 5px; text-align: left; vertical-align: top;
  word-wrap: break-word; overflow-wrap: anywhere; min-height: 28px;
}
.doc-content td:empty { min-height: 32px; height: 32px; }
.doc-content thead th, .doc-content tr.header th { background: ${theme.navy}; color: ${theme.onDark}; font-size: 9px; letter-spacing: 0.02em; }
.doc-content tr.odd td, .doc-content tbody tr:nth-child(odd) td { background: ${theme.sheetStripe}; }
.doc-content tr.even td, .doc-content tbody tr:nth-child(even) td { background: ${theme.paper}; }
.doc-content table.${shiftedStripesClass} tbody tr:nth-child(even) td { background: ${theme.sheetStripe}; }
.doc-content table.${shiftedStripesClass} tbody tr:nth-child(odd) td { background: ${theme.paper}; }
.doc-content em { font-style: normal; font-weight: 600; color: ${theme.navy}; }
.doc-content table.wide-matrix { font-size: 8px; }
.doc-content table.wide-matrix th, .doc-content table.wide-matrix td { padding: 5px 3px; line-height: 1.4; min-height: 28px; }
.doc-content table.wide-matrix thead th { font-size: 7.5px; }
/* the signature keeps its proportions and stays inside its cell: 13mm high, or less where the cell is narrower */
.doc-content img.sig-img { height: auto; width: auto; max-height: 13mm; max-width: 100%; display: block; }
.doc-content > table:last-of-type td { padding: 7px 6px; min-height: 28px; }
`;

/** The text of the root's style element. */
export const printStyleSheet = printRules + screenRules;
