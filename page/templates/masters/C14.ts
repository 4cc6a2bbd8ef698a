// Waste Management Statement
import { bulletList, companySignOff, heading, master, paragraph } from '../masterBlocks';

export default master([
  heading(1, 'Purpose'),
  paragraph(
    'This statement is the waste management plan of {{COMPANY_NAME}} for the scope of work of this safety file, ' +
      'as the client’s safety-file requirements call for. Non-contact thermographic surveys produce very little waste, and the ' +
      'controls below are in proportion to it.',
  ),
  heading(2, 'Waste streams and controls'),
  bulletList([
    '<strong>General waste:</strong> packaging and other general waste is bagged and removed from site by the survey team, or placed in the bins that the client designates;',
    '<strong>Batteries:</strong> spent camera and instrument batteries are never discarded on site, but returned to the {{COMPANY_SHORT}} office for recycling through an accredited recycler;',
    '<strong>Electronic equipment:</strong> instruments and electronic equipment at the end of their life are disposed of only through accredited e-waste channels;',
    '<strong>Hazardous, chemical, medical or liquid waste:</strong> the scope generates none;',
    '<strong>Construction rubble:</strong> the scope generates none.',
  ]),
  heading(3, 'Responsibilities'),
  paragraph(
    'The Housekeeping Coordinator appointed under Construction Regulation 27 ({{DOC_PREFIX}}-B14) checks that ' +
      'every work area is left clear of {{COMPANY_SHORT}} waste and equipment, and that the housekeeping ' +
      'checklist {{DOC_PREFIX}}-D12 is completed. Where the client’s waste rules are stricter than this ' +
      'statement, the client’s rules prevail.',
  ),
  companySignOff(['Authorised by (OHS Act s16(1))']),
]);
