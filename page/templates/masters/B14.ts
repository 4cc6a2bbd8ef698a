// Appointment: Housekeeping — CR 27
import { appointmentLetter } from '../letterFrame';

export default appointmentLetter({
  legalReference: 'Construction Regulations 2014, regulation 27',
  purpose:
    'Regulation 27 of the Construction Regulations 2014 requires that a construction site be kept in good ' +
    'order, with waste removed at suitable intervals and materials and equipment stacked and stored safely. ' +
    'This appointment names the person responsible for housekeeping in {{COMPANY_SHORT}} activities.',
  duties: [
    'Keep {{COMPANY_SHORT}} work areas tidy, free of trip hazards from cases and leads, and with clear routes;',
    'Clear or store all {{COMPANY_SHORT}} equipment and materials at the end of each work period;',
    'Complete the housekeeping checklist ({{DOC_PREFIX}}-D12) at its planned frequency;',
    'Remove waste as the waste management statement ({{DOC_PREFIX}}-C14) and the client’s waste streams require;',
    'Report and correct any deficiency that affects the controls of the risk assessment ({{DOC_PREFIX}}-C03 line TH-02).',
  ],
  competence: 'The appointee is competent by training and site experience.',
});
