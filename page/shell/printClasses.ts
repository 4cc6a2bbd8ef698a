// The classes that mark a part of any screen for print: the print style sheet hides the one and turns the
// other white.

/** Screen-only parts carry this class; print hides them. */
export const noPrintClass = 'no-print';

/** Containers that are grey (or tinted) on screen and must print white carry this class (the root
 * container and any overlay that is not screen-only). */
export const printWhiteClass = 'print-white';
