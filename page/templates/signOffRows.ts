// The rows of the sign-off tables that close the master documents, exactly as the masters write them. A
// company row is signed for the company by the chief executive, with the scanned signature and a fixed date;
// the other rows are filled by the merge row by row and dated by hand.

/** The fixed date of every company sign-off row. */
export const signOffDate = '06 July 2026';

/** The scanned signature, exactly as every company sign-off row writes it. */
export const signatureImage = '<img class="sig-img" src="{{CEO_SIG_SRC}}" alt="signature" />';

/** A row signed for the company by the chief executive. */
export function companyRow(capacity: string, designation = '{{CEO_TITLE}}'): string {
  return `<td><strong>${capacity}</strong></td><td>{{CEO_NAME}}</td><td>${designation}</td><td>${signatureImage}</td><td>${signOffDate}</td>`;
}

/** A row the merge fills row by row: name, designation and a date written by hand. */
export function signerRow(capacity: string): string {
  return `<td><strong>${capacity}</strong></td><td><em>{{NAME}}</em></td><td><em>{{DESIGNATION}}</em></td><td></td><td><em>{{DATE}}</em></td>`;
}

/** The board's row of the chief executive's designation: the second director signs. */
export const boardRow =
  '<td><strong>Designated by — Board of Directors</strong></td><td>{{DIRECTOR2_NAME}}</td><td>{{DIRECTOR2_TITLE}}</td><td></td><td><em>{{DATE}}</em></td>';
