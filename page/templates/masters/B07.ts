// Appointment: Incident Investigator — GAR 9
import { appointmentLetter } from '../letterFrame';

export default appointmentLetter({
  legalReference: 'General Administrative Regulations 2003, regulation 9 (read with OHS Act s24 and COIDA)',
  purpose:
    'Regulation 9 of the General Administrative Regulations 2003 requires an employer to record every incident ' +
    'reportable under section 24 of the Act, with its particulars, and to have incidents investigated. This ' +
    'appointment names the person who records and investigates incidents for {{COMPANY_NAME}}. The company’s ' +
    'earlier letter for this appointment cited CR 9(2); incident investigation belongs under GAR 9, whereas ' +
    'regulation 9 of the Construction Regulations concerns risk assessment.',
  duties: [
    'Enter every incident and near-miss in the incident register ({{DOC_PREFIX}}-D01) from the report form ({{DOC_PREFIX}}-D02);',
    'Investigate incidents as GAR 9(2) requires, and write up each investigation in the investigation report ({{DOC_PREFIX}}-D03) on time;',
    'Establish the root causes and follow each corrective action through to closure;',
    'Support the notification of section 24 incidents to the Department of Employment and Labour, and the COIDA WCl2 ({{DOC_PREFIX}}-D04) where medical treatment is needed;',
    'Keep the scene of an incident as section 24(3) requires until it is released;',
    'Feed the lessons learnt into the risk assessments and the toolbox talks.',
  ],
  competence:
    'The appointee is competent by training in incident investigation methodology and by familiarity with the ' +
    'statutory reporting requirements of the Act, the General Administrative Regulations and COIDA.',
});
