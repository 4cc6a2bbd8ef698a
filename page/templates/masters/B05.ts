// Appointment: Construction H&S Officer — CR 8(5)
import { appointmentLetter } from '../letterFrame';

export default appointmentLetter({
  legalReference: 'Construction Regulations 2014, regulation 8(5)',
  purpose:
    'Regulation 8(5) of the Construction Regulations 2014 requires a contractor, where the risk profile of ' +
    'the work calls for it, to appoint in writing a construction health and safety officer, on a full-time or ' +
    'part-time basis, to assist in the control of all health and safety aspects of the work on site.',
  duties: [
    'Monitor the application of the health and safety plan and report any deviation to the Construction Manager;',
    'Carry out planned inspections and audits using the H&amp;S inspection checklist ({{DOC_PREFIX}}-D13);',
    'Keep the site safety file complete and current;',
    'Conduct inductions and toolbox talks, and communicate the risk assessments to everyone on site;',
    'Assist with incident records, investigations and statutory notices;',
    'Advise on changes in legislation, client requirements and site conditions.',
  ],
  competence:
    'The appointee is competent by training and experience in construction health and safety. Regulation 8(6) ' +
    'requires a construction health and safety officer to be registered with the statutory body approved by ' +
    'the Chief Inspector (the SACPCMP); the registration details are attached when this appointment is used.',
});
