// Appointment: Portable Electric Tool Inspector — EMR 10
import { appointmentLetter } from '../letterFrame';

export default appointmentLetter({
  legalReference: 'Electrical Machinery Regulations 2011, regulation 10, read with OHS Act s8(2)',
  purpose:
    'Regulation 10 of the Electrical Machinery Regulations 2011 sets the requirements for portable electric ' +
    'tools: earth-leakage protection, isolating transformers, or double or reinforced insulation. This ' +
    'appointment names the competent person responsible for the portable electric tools and leads used by ' +
    '{{COMPANY_NAME}}. The company’s earlier letter cited EMR 10(4), while the requirements for use sit in ' +
    'EMR 10(1); this letter therefore cites regulation 10 as a whole.',
  duties: [
    'Inspect tools, cords, plugs and extension leads before use and at regular intervals;',
    'Confirm that each tool is protected by an earth-leakage device or is marked as double-insulated, as EMR 10(1) requires;',
    'Record each inspection in the equipment register ({{DOC_PREFIX}}-D08) under the tool’s unique number;',
    'Withdraw defective equipment from use at once;',
    'Check the site supply before any {{COMPANY_SHORT}} equipment is plugged in.',
  ],
  competence: 'The appointee is competent by training and experience with portable electrical equipment.',
});
