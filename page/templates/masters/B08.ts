// Appointment: Ladder Inspector — GSR 13A
import { appointmentLetter } from '../letterFrame';

export default appointmentLetter({
  legalReference: 'General Safety Regulations 1986, regulation 13A',
  purpose:
    'Regulation 13A of the General Safety Regulations 1986 requires that ladders be soundly constructed, ' +
    'properly maintained and safely used. This appointment names the competent person responsible for the ' +
    'ladders used by {{COMPANY_NAME}}.',
  duties: [
    'Inspect every {{COMPANY_SHORT}} ladder before its first use, at regular intervals and after any event that may have damaged it;',
    'Check the stiles, rungs, feet, locking devices, hinges and ropes against the requirements of GSR 13A;',
    'Record each inspection in the equipment register ({{DOC_PREFIX}}-D08) under the ladder’s unique number;',
    'Mark, withdraw and quarantine any defective ladder, and authorise its repair or disposal;',
    'Check with the supervisor that each ladder is correctly selected, placed at a 1:4 angle, secured and extended above the landing, and used safely;',
    'Ensure that ladders are stored safely when not in use.',
  ],
  competence: 'The appointee is competent by training and experience in ladder inspection.',
  applicability:
    'Invoked where the scope involves ladder use (see {{DOC_PREFIX}}-C03 line TH-09 and RA {{DOC_PREFIX}}-C06).',
});
