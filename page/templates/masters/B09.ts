// Appointment: Hand Tools Inspector — s8(2)
import { appointmentLetter } from '../letterFrame';

export default appointmentLetter({
  legalReference: 'OHS Act 85 of 1993, s8(2)(a) and (e) (general duties)',
  purpose:
    'Section 8(2)(a) and (e) of the Act require the employer to provide and maintain systems of work, plant ' +
    'and equipment that are safe, and to take the measures needed to ensure that they are used safely. This ' +
    'appointment names the competent person responsible for the hand tools used by {{COMPANY_NAME}}.',
  duties: [
    'Inspect hand tools before they are issued and at regular intervals;',
    'Record the inspections against the tool list ({{DOC_PREFIX}}-D09) and in the equipment register ({{DOC_PREFIX}}-D08);',
    'Withdraw defective tools from use and control their repair or disposal;',
    'Ensure that the tools on site match the tool list declared at site entry;',
    'Check with the supervisor that tools are correctly chosen and used.',
  ],
  competence: 'The appointee is competent by training and experience with the tools controlled.',
});
