// Appointment: Fall Protection Planner — CR 10(1)(a)
import { appointmentLetter } from '../letterFrame';

export default appointmentLetter({
  legalReference: 'Construction Regulations 2014, regulation 10(1)(a) and (b)',
  purpose:
    'Regulation 10(1) of the Construction Regulations 2014 requires a contractor to designate in writing a ' +
    'competent person responsible for drawing up the fall protection plan, and to ensure that the plan is ' +
    'carried out, amended where necessary and maintained. This appointment merges the two earlier versions of ' +
    'this letter.',
  duties: [
    'Draw up the fall protection plan ({{DOC_PREFIX}}-C10) for any {{COMPANY_SHORT}} work at height that cannot be avoided;',
    'Base its prevention and arrest measures on the work-at-height risk assessment ({{DOC_PREFIX}}-C03 line TH-09; {{DOC_PREFIX}}-C06);',
    'Have a rescue plan ready before work at height starts;',
    'Verify the training, medical fitness and equipment inspections of everyone who works at height;',
    'Amend the plan when conditions change, and audit its use.',
  ],
  competence:
    'The appointee is competent in fall protection planning by training, experience and knowledge of ' +
    'regulation 10 of the Construction Regulations 2014.',
  applicability: 'Invoked where work above 2 m or with fall risk cannot be avoided.',
});
