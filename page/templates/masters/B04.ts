// Appointment: Construction Work Supervisor — CR 8(7)
import { appointmentLetter } from '../letterFrame';

export default appointmentLetter({
  legalReference: 'Construction Regulations 2014, regulation 8(7)',
  purpose:
    'Regulation 8(7) of the Construction Regulations 2014 requires a contractor to appoint, in writing, ' +
    'competent employees to supervise construction work. This appointment covers the supervision of the ' +
    '{{COMPANY_SHORT}} scope of work on the project named on the cover of this file.',
  duties: [
    'Supervise the work every day and ensure that it follows the method statement ({{DOC_PREFIX}}-C04);',
    'Hold a toolbox talk and check the controls before each task, and record attendance in the toolbox talk register ({{DOC_PREFIX}}-D07);',
    'Check personal protective equipment, tools, ladders and access equipment against their registers;',
    'Enforce the site rules, the permit system and the panel access protocol, under which {{COMPANY_SHORT}} staff remove no covers;',
    'Suspend any task where conditions differ from those assessed, and escalate the matter to the Construction Manager;',
    'Report incidents and unsafe conditions immediately, and preserve the scene where required;',
    'Stay in contact with the client’s escort and responsible person throughout the survey.',
  ],
  competence:
    'The appointee is competent for this appointment by virtue of training, experience and knowledge of the ' +
    'work supervised.',
});
