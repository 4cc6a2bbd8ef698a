// Hazardous Chemical Agents / SDS Statement
import { bulletList, companySignOff, heading, master, paragraph } from '../masterBlocks';

export default master([
  heading(1, 'Purpose'),
  paragraph(
    'Client safety-file requirements call for a safety data sheet (SDS) for every hazardous substance that a ' +
      'contractor brings onto site. This statement sets out the position of {{COMPANY_NAME}} on hazardous ' +
      'chemical agents for the scope of this safety file.',
  ),
  heading(2, 'Statement'),
  bulletList([
    'Non-contact thermographic surveying uses no hazardous chemical agents, and {{COMPANY_SHORT}} brings none onto site for the work;',
    'The single exception is lens-cleaning consumables in small retail quantities, whose SDS the {{COMPANY_SHORT}} office holds and makes available on request;',
    'Exposure to the client’s own chemical agents in operational areas is managed through the site induction, the client’s hazard information and the risk assessment {{DOC_PREFIX}}-C03 (line TH-11).',
  ]),
  heading(3, 'Review'),
  paragraph(
    'Should the scope ever require a hazardous chemical agent to be brought onto site, this statement is ' +
      'withdrawn and replaced by a substance-specific risk assessment and SDS pack under the Regulations for ' +
      'Hazardous Chemical Agents, 2021, before that work begins.',
  ),
  companySignOff(['Authorised by (OHS Act s16(1))']),
]);
