// CEO Designation — OHS Act s16(1)
import { chiefExecutiveDesignation } from '../letterFrame';

export default chiefExecutiveDesignation({
  legalReference: 'OHS Act 85 of 1993, s16(1) read with s16(3)',
  purpose:
    'Section 16(1) of the Occupational Health and Safety Act 85 of 1993 makes the chief executive officer of ' +
    'an employer answerable for the proper discharge of the employer’s duties under the Act. This document ' +
    'records that the {{CEO_TITLE}} of {{COMPANY_NAME}} is designated as that chief executive officer. Under ' +
    'section 16(3) this designation does not relieve the employer of any of its own duties under the Act.',
  duties: [
    'Ensure that the employer’s duties under sections 8 and 9 of the Act are met in every part of the company;',
    'Establish, resource and maintain the company’s health and safety management system, including the safety file structure, policies, risk assessments and procedures;',
    'Make the appointments of Section B of this file and give the assignments of duties under section 16(2), and hold every appointee and assignee accountable for them;',
    'Ensure that risk assessments are carried out, that their controls are in place and that health and safety performance is reviewed at planned intervals;',
    'Keep the company’s registrations current, including its good standing under COIDA, and ensure that incidents are notified and recorded as section 24 of the Act and GAR 9 require;',
    'Ensure that employees are consulted and receive the information, instruction, training and supervision they need to work safely;',
    'Stop or forbid any work that carries an unacceptable risk to health or safety.',
  ],
  competence:
    'The designee holds overall executive authority in the company and has free access to the people, funds ' +
    'and other resources that the duties of this designation require.',
});
