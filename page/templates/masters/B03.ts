// Appointment: Construction Manager — CR 8(1)
import { appointmentLetter } from '../letterFrame';

export default appointmentLetter({
  legalReference: 'Construction Regulations 2014, regulation 8(1)',
  purpose:
    'Regulation 8(1) of the Construction Regulations 2014 requires a contractor to appoint, in writing, one ' +
    'full-time competent person as construction manager, with the duty of managing all construction work on a ' +
    'single site, including the duty of ensuring compliance with health and safety requirements. This ' +
    'appointment covers the {{COMPANY_NAME}} scope of work on the project named on the cover of this file.',
  duties: [
    'Manage all {{COMPANY_SHORT}} work on site for the project on a full-time basis;',
    'Keep the site health and safety plan ({{DOC_PREFIX}}-C01) in force and available on site, and ensure that the client’s health and safety requirements for the project are met;',
    'Ensure that the risk assessments ({{DOC_PREFIX}}-C02/C03 and the task-specific assessments) are in place and communicated, and that their controls are verified before work starts;',
    'Oversee the supervisors and inspectors appointed for the project;',
    'Carry out and record site inspections, and stop any work that deviates from the plan or carries a high risk;',
    'Ensure that incidents and near-misses are reported and investigated as Section D of this file provides;',
    'Liaise with the client’s responsible person on permits, isolations, other contractors on site and any change to the method statement.',
  ],
  competence:
    'The appointee is competent for this appointment by virtue of training, experience, and knowledge of the ' +
    'work and of the Construction Regulations 2014.',
});
