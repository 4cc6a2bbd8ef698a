// Appointment: Risk Assessor — CR 9(1)
import { appointmentLetter } from '../letterFrame';

export default appointmentLetter({
  legalReference: 'Construction Regulations 2014, regulation 9(1)',
  purpose:
    'Regulation 9(1) of the Construction Regulations 2014 requires a contractor to have risk assessments ' +
    'performed by a competent person appointed in writing, before the work starts and while it is carried ' +
    'out. This appointment replaces every earlier risk assessor appointment form of the {{COMPANY_SHORT}} ' +
    'document set.',
  duties: [
    'Carry out the baseline and task-specific risk assessments for the {{COMPANY_SHORT}} scope of work, as filed in Section C of this file;',
    'Rate each hazard for initial and residual risk with the company’s 5×5 method, and select its controls by the hierarchy of control;',
    'Tie each risk assessment to its method statement and safe work procedures;',
    'Review the assessments when the work or its conditions change, after any incident and at least every 12 months;',
    'Communicate the assessments to everyone on site and record their attendance;',
    'Base the safe work plans on the assessment, and obtain written management approval before any work with a residual HIGH rating goes ahead.',
  ],
  competence:
    'The appointee is competent in hazard identification and risk assessment by training, experience and ' +
    'knowledge of the work assessed.',
});
