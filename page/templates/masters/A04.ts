// SHE Policy Statement
import { bulletList, companySignOff, heading, master, paragraph } from '../masterBlocks';

export default master([
  heading(1, 'Policy statement'),
  paragraph(
    'The protection of the health and safety of its employees, clients and the public, and of the environment in ' +
      'which it works, is an integral part of the business of {{COMPANY_NAME}}. The company conducts its operations ' +
      'in compliance with the Occupational Health and Safety Act 85 of 1993 and its regulations, and with the ' +
      'health, safety and environmental requirements of its clients. No task is so urgent or so important that ' +
      'health or safety may be compromised to carry it out.',
  ),
  heading(2, 'Our general policy is'),
  bulletList([
    'To identify the hazards of every activity and to control the risks on the basis of a documented risk assessment;',
    'To consult employees on matters of health and safety and to give them the means to raise concerns without fear of reprisal;',
    'To provide and maintain plant, equipment and survey instrumentation that is safe and without risk to health;',
    'To ensure that substances used in the work are handled, stored and transported safely, with the information needed to do so;',
    'To provide the information, instruction, training and supervision that make every employee competent for the work assigned;',
    'To prevent incidents and occupational disease, and to report, investigate and learn from every incident and near-miss;',
    'To keep the company’s own premises and the client sites on which it works safe for employees, visitors and others affected by the work;',
    'To review this policy and its implementation at least every twelve months, and sooner when the work or the law changes.',
  ]),
  heading(3, 'Implementation'),
  paragraph(
    'Management carries the duty of putting this policy into effect: it provides the resources, sets the ' +
      'standards and measures performance against them. The policy is carried by the company’s health and safety ' +
      'management system: the documents of this safety file, the written appointments of Section B, the risk ' +
      'assessments and procedures of Section C, and the registers, inspections and toolbox talks of Section D.',
  ),
  paragraph(
    'Health and safety is a shared responsibility. Every employee of {{COMPANY_NAME}} is expected to work in ' +
      'accordance with this policy, to take reasonable care of their own health and safety and that of others, ' +
      'and to report hazards, incidents and near-misses without delay.',
  ),
  heading(4, 'Authorisation and review'),
  companySignOff(['Authorised by (OHS Act s16(1))']),
  paragraph(
    'Next review date: no later than twelve months after the revision date shown in the title block of this ' +
      'document, or earlier should a material change in the company’s activities, organisation or legal ' +
      'obligations require it.',
  ),
]);
