// Workplace Rules
import { bulletList, companySignOff, heading, master, paragraph } from '../masterBlocks';

export default master([
  heading(1, 'Application'),
  paragraph(
    'These rules bind every employee and subcontractor of {{COMPANY_NAME}}, and every visitor in their care, at ' +
      'the office, on client sites and in transit between them. Where a client’s site rules are stricter, they ' +
      'apply in addition to these rules. A breach of these rules leads to removal from the task and may lead to ' +
      'action under the {{COMPANY_SHORT}} disciplinary procedure.',
  ),
  heading(2, 'Behaviour and personal conduct'),
  bulletList([
    'Never report for work, or work, under the influence of alcohol or drugs; declare any prescribed medicine that may affect your alertness.',
    'Horseplay, fighting, intimidation and harassment of any kind are forbidden.',
    'Smoke only in designated smoking areas, and never bring an open flame or other ignition source into a process area.',
    'Do not use a mobile phone while driving, climbing or working near energised equipment.',
  ]),
  heading(3, 'Personal protective equipment'),
  bulletList([
    'Wear the minimum site PPE at all times on site: hard hat, safety glasses, safety footwear and a high-visibility vest.',
    'Wear hearing protection in every demarcated noise zone.',
    'Wear arc-rated PPE whenever you work near an open panel, and remove rings, watches, chains and other conductive items first.',
    'Inspect your PPE before each use and replace any item that is damaged.',
    'Where the client requires further or stricter PPE, wear it.',
  ]),
  heading(4, 'Tools, equipment and instrumentation'),
  bulletList([
    'Use only tools and equipment that {{COMPANY_SHORT}} has inspected and issued for the task.',
    'Do not use any tool, instrument or item of equipment before you have been trained in its use.',
    'Never remove, bypass or defeat a guard, interlock or other safety device.',
    'Report every defect at once, and label and quarantine the defective item so that nobody else uses it.',
  ]),
  heading(5, 'Electrical work'),
  bulletList([
    'Surveys are non-contact only; panel covers are opened and closed by the client’s competent person, never by the survey team.',
    'Do not touch, operate or switch any electrical equipment on the client’s installation.',
    'Keep to the approach boundaries set for the equipment under survey, and never reach into an open panel.',
    'Report electrical defects found during the survey to the client; never disturb them.',
  ]),
  heading(6, 'Work at height'),
  bulletList([
    'Avoid work at height wherever the survey can be done from the ground with suitable optics.',
    'Use only inspected ladders (GSR 13A), set at a ratio of 1:4, and keep three points of contact when climbing.',
    'Above 2 m, work only under the fall protection plan {{DOC_PREFIX}}-C10.',
    'Stop work at height in high wind, rain or lightning, or when you are fatigued.',
  ]),
  heading(7, 'Housekeeping and access'),
  bulletList([
    'Keep work areas, walkways and emergency exits clear of cases, cables and equipment.',
    'Restore every work area to its condition before the survey when the task is done.',
    'Remove or secure all equipment at the end of each working day.',
  ]),
  heading(8, 'Driving and site vehicles'),
  bulletList([
    'Drive a company or site vehicle only if you hold a valid licence for it and have been authorised to drive it.',
    'Complete the daily pre-use inspection ({{DOC_PREFIX}}-D11) before the first trip of the day.',
    'Obey the rules of the road and the site’s speed limits and traffic rules at all times.',
    'Never carry passengers on a load bed, and keep to the routes and parking areas the site sets.',
  ]),
  heading(9, 'Emergencies'),
  bulletList([
    'Know the site’s alarms, emergency exits, assembly point and first-aid arrangements before you start work.',
    'When the alarm sounds, stop work, make your equipment safe if you can do so quickly, and go to the assembly point.',
    'Report every injury, however minor, to your supervisor at once.',
    'Carry the emergency contact list {{DOC_PREFIX}}-A14 on every site visit.',
  ]),
  heading(10, 'Communication and reporting'),
  bulletList([
    'Report every near-miss and unsafe condition to your supervisor on the day it happens.',
    'Attend the toolbox talks and sign the attendance register.',
    'Follow the instructions of your supervisor and the client’s site rules; where you disagree on a safety matter, stop and escalate it rather than proceed.',
  ]),
  heading(11, 'Stop-work authority'),
  paragraph(
    'Every employee has the authority, and the duty, to stop the survey when they believe a risk is not ' +
      'acceptably controlled, and no one will be penalised for doing so in good faith. The supervisor ' +
      'investigates the concern, and work restarts only once the supervisor has authorised the restart in writing.',
  ),
  heading(12, 'Authorisation'),
  companySignOff(['Authorised by (OHS Act s16(1))']),
]);
