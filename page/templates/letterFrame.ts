// The frame that every appointment letter shares: appointment details, purpose, duties, authority,
// competence, an optional applicability note, and the acceptance with its sign-off table. Each letter's
// file under masters/ supplies only what differs (legal reference, purpose, duties, competence), so the
// standard paragraphs and the sign-off rows are the same in every letter by construction.
//
// Texts given here are HTML: running text writes "&" as "&amp;".
import { bulletList, detailsTable, heading, master, paragraph, signOffTable } from './masterBlocks';
import { boardRow, companyRow, signerRow } from './signOffRows';

export interface LetterContent {
  /** The bold text of the "Legal reference" row. */
  legalReference: string;
  /** The one paragraph of section 2: the duty this appointment discharges and what it covers. */
  purpose: string;
  /** Section 3: one imperative sentence per duty, each ending with ";" and the last with ".". */
  duties: readonly string[];
  /** The one paragraph of section 5: the basis of the appointee's competence. */
  competence: string;
  /** Section 6, in the letters that have one: when the appointment is invoked. */
  applicability?: string;
}

const authority =
  'The appointee has the authority to stop any {{COMPANY_SHORT}} task within the area of this appointment ' +
  'that carries an unacceptable risk to health or safety, until that risk has been controlled. The appointee ' +
  'has direct access to the {{CEO_TITLE}} on every matter of health and safety, and will be given the time, ' +
  'information and resources that these duties require. This appointment does not relieve the employer, or ' +
  'any other person, of a duty imposed by the Occupational Health and Safety Act 85 of 1993.';

const acceptance =
  'I have read and understood the duties and responsibilities set out in this appointment, and I accept it. ' +
  'I consider myself competent to carry out these duties and to have the resources they require. Where that ' +
  'is not so, I may decline this appointment or refer it back in writing.';

interface Frame {
  name: string;
  designation: string;
  signOff: string[];
}

function letter(content: LetterContent, frame: Frame): string {
  const details = detailsTable([
    ['Appointee name', frame.name],
    ['Identity number', '<em>{{APPOINTEE_ID}}</em>'],
    ['Designation', frame.designation],
    ['Appointed by', '{{CEO_NAME}} — {{CEO_TITLE}} (OHS Act s16(1))'],
    ['Effective date', '<em>{{EFFECTIVE_DATE}}</em>'],
    [
      'Valid until',
      '<em>{{REVIEW_DATE}}</em> or written revocation / completion of the project scope, whichever occurs first',
    ],
    [
      'Area of responsibility',
      'All {{COMPANY_NAME}} operations, including project <em>{{PROJECT_NO}}</em> at <em>{{SITE_NAME}}</em>',
    ],
    ['Legal reference', `<strong>${content.legalReference}</strong>`],
  ]);
  const parts = [
    heading(1, 'Appointment details'),
    details,
    heading(2, 'Purpose of this appointment'),
    paragraph(content.purpose),
    heading(3, 'Duties and responsibilities'),
    bulletList(content.duties),
    heading(4, 'Authority and resources'),
    paragraph(authority),
    heading(5, 'Competence'),
    paragraph(content.competence),
  ];
  let next = 6;
  if (content.applicability !== undefined) {
    parts.push(heading(next, 'Applicability'), paragraph(content.applicability));
    next += 1;
  }
  parts.push(heading(next, 'Acceptance'), paragraph(acceptance), signOffTable(frame.signOff));
  return master(parts);
}

/** A written appointment of a named appointee (B03 to B15): the appointee signs the acceptance row. */
export function appointmentLetter(content: LetterContent): string {
  return letter(content, {
    name: '<em>{{APPOINTEE_NAME}}</em>',
    designation: '<em>{{APPOINTEE_DESIGNATION}}</em>',
    signOff: [companyRow('Appointed by (OHS Act s16(1))'), signerRow('Accepted by (Appointee)')],
  });
}

/** The designation of the chief executive (B01): the board designates, the chief executive accepts. */
export function chiefExecutiveDesignation(content: LetterContent): string {
  return letter(content, {
    name: '{{CEO_NAME}}',
    designation: '{{CEO_TITLE}}',
    signOff: [boardRow, companyRow('Accepted by — Chief Executive Officer')],
  });
}
