// Quality Policy
import { bulletList, companySignOff, heading, master, paragraph } from '../masterBlocks';

export default master([
  heading(1, 'Goal'),
  paragraph(
    '{{COMPANY_NAME}} is committed to delivering thermographic infrared surveys of a consistently high quality, ' +
      'carried out safely, and to the continuous improvement of its methods, its people and its results, so ' +
      'that every client can rely on the findings it reports.',
  ),
  heading(2, 'Commitments'),
  bulletList([
    'To comply with the Occupational Health and Safety Act 85 of 1993, its regulations and every other legal and client requirement that applies to the work;',
    'To treat quality as a primary value of the business, equal in standing to safety and never traded for speed or cost;',
    'To align the survey and reporting approach with ISO 18434-2:2019, Condition monitoring and diagnostics of machine systems — Thermography — Part 2: Image interpretation and diagnostics;',
    'To carry out surveys to documented procedures, so that work is repeatable and findings are comparable from one survey to the next;',
    'To use only calibrated instruments, with current calibration certificates held in Section D of this file, and to record the measurement conditions of every finding (reference, load, emissivity and environment);',
    'To set measurable quality objectives and to review performance against them;',
    'To record, investigate and resolve every quality issue and client complaint, and to act on the lessons learnt.',
  ]),
  heading(3, 'Authorisation'),
  companySignOff(['Authorised by']),
]);
