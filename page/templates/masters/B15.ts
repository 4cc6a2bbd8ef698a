// Appointment: First Aider — GSR 3
import { appointmentLetter } from '../letterFrame';

export default appointmentLetter({
  legalReference: 'General Safety Regulations 1986, regulation 3',
  purpose:
    'Regulation 3 of the General Safety Regulations 1986 requires an employer to make first aid available at ' +
    'the workplace, to provide a first aid box where more than five employees are employed, and, where more ' +
    'than ten employees are employed at a workplace, to designate in writing a person holding a valid first ' +
    'aid certificate to take charge of first aid. This appointment is new: the {{COMPANY_SHORT}} document set ' +
    'had no first aider letter, although clients’ checklists ask for one.',
  duties: [
    'Give first aid within the limits of the appointee’s training, and call in site medical staff or outside emergency services ({{DOC_PREFIX}}-A14) where more is needed;',
    'Keep the first aid box stocked and inspect it through the first aid box inspection register ({{DOC_PREFIX}}-D16);',
    'Record every treatment given, including minor treatment below the GAR 9 reporting threshold;',
    'Ensure that the survey team carries a first aid kit on remote or client sites;',
    'Hold a current first aid certificate from an approved training provider, and present it for Section B of this file.',
  ],
  competence:
    'The appointee holds a valid first aid certificate, at a level suited to the work, issued by a training ' +
    'provider approved under GSR 3; a copy is bound with this appointment.',
});
