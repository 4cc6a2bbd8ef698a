// Appointment: Fire & Emergency Controller — CR 29
import { appointmentLetter } from '../letterFrame';

export default appointmentLetter({
  legalReference:
    'Construction Regulations 2014, regulation 29; Environmental Regulations for Workplaces 1987, regulation 9',
  purpose:
    'Regulation 29 of the Construction Regulations 2014 sets the fire precautions on construction sites, and ' +
    'regulation 9 of the Environmental Regulations for Workplaces 1987 sets the fire precautions and means of ' +
    'escape at workplaces. This appointment names the person responsible for fire prevention and emergency ' +
    'coordination in {{COMPANY_SHORT}} activities.',
  duties: [
    'Ensure that serviced fire-fighting equipment is available and listed in the fire equipment register ({{DOC_PREFIX}}-D15);',
    'Learn the site’s emergency procedures, alarms, escape routes and assembly points at induction, and pass them on to the survey team;',
    'Keep the emergency contact list ({{DOC_PREFIX}}-A14) up to date with each project’s numbers;',
    'Coordinate the {{COMPANY_SHORT}} response with the client’s emergency controller;',
    'Confirm the hot-work and EX-area controls of {{DOC_PREFIX}}-C03 (line TH-12) before any such work;',
    'Take part in the site’s emergency drills while {{COMPANY_SHORT}} is on site.',
  ],
  competence: 'The appointee is competent by training in basic fire fighting and emergency coordination.',
});
