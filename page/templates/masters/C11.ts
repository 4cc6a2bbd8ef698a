// Emergency Preparedness Plan & Procedures
import { companyRow } from '../signOffRows';
import { bulletList, detailsTable, heading, headingText, master, paragraph, signOffTable } from '../masterBlocks';

export default master([
  heading(1, 'Purpose'),
  paragraph(
    'This emergency preparedness plan (EPP) sets out how {{COMPANY_NAME}} prepares for, responds to and recovers ' +
      'from emergencies that may arise during its survey work. It is a generic plan of the company: the emergency ' +
      'arrangements of each site are recorded per project in the work directory {{DOC_PREFIX}}-A03. This plan ' +
      'supersedes the earlier client-specific emergency plan dated 2025-08-25, which is retained as a reference ' +
      'only.',
  ),
  heading(2, 'Scope and applicability'),
  bulletList([
    'This plan covers all {{COMPANY_SHORT}} employees, and any subcontractor or visitor attending a site with {{COMPANY_SHORT}}.',
    'It covers the emergency scenarios of Section 5, on site and during travel to and from site.',
    'For an event that affects the whole site, the emergency plan of the client takes precedence, and {{COMPANY_SHORT}} personnel follow the client’s directions.',
    'This plan does not affect the statutory duties to notify incidents under section 24 of the Occupational Health and Safety Act 85 of 1993 and to report injuries under COIDA.',
  ]),
  heading(3, 'Roles and responsibilities'),
  detailsTable([
    [
      'Emergency Coordinator — {{COMPANY_SHORT}}',
      'Fire &amp; Emergency Controller (appointment {{DOC_PREFIX}}-B13); overall {{COMPANY_SHORT}} emergency response; liaison with client emergency organisation',
    ],
    [
      'First Aider',
      'First Aider (appointment {{DOC_PREFIX}}-B15); first-aid response; escalation to site medical / external services',
    ],
    [
      'Site Supervisor',
      'Construction Work Supervisor (appointment {{DOC_PREFIX}}-B04); accounting for personnel at assembly; work stoppage authority',
    ],
    [
      'Client Emergency Organisation',
      'As advised at induction; site-wide response, alarm activation, evacuation direction, external service coordination',
    ],
    [
      's16(1) Designee',
      '{{CEO_TITLE}}; incident notification to DEL where s24 reportable; post-event decisions on work continuation',
    ],
  ]),
  heading(4, 'Communication and notification'),
  paragraph('The emergency contact list {{DOC_PREFIX}}-A14 is carried on every site visit and holds:'),
  bulletList([
    'the internal contacts of {{COMPANY_SHORT}}, including the {{CEO_TITLE}};',
    'the regional emergency services: ambulance, fire, police and the nearest hospital;',
    'the site contacts: the client’s responsible person, the site emergency number and the assembly point.',
  ]),
  paragraph(
    'In an emergency, notification follows this sequence: (1) raise the alarm at the location; (2) call the site ' +
      'emergency number, so that the client’s emergency organisation responds; (3) call the external emergency ' +
      'services where the site has none or they are needed; (4) inform the {{COMPANY_SHORT}} {{CEO_TITLE}} as soon ' +
      'as the immediate response is under way.',
  ),
  heading(5, 'Emergency scenarios and response'),
  headingText('5.1 Serious injury or medical emergency'),
  bulletList([
    'Make sure that you are not in danger yourself before you approach the injured person.',
    'Call the First Aider and give first aid within the limits of your training.',
    'For a life-threatening injury, call the site emergency number and Netcare 911 (082 911) or ER24 (084 124).',
    'Do not move a person with a suspected spinal injury unless there is an immediate danger to life.',
    'Preserve the scene as section 24(3) of the Act requires, and complete the report form {{DOC_PREFIX}}-D02.',
    'Notify the incident under section 24 where it involves death, unconsciousness, the loss of a limb or part of a limb, or an injury likely to incapacitate the person for 14 days or more.',
    'Keep the injured person under observation until medical help takes over.',
  ]),
  headingText('5.2 Electrical incident — shock, arc flash, contact'),
  bulletList([
    'Do not touch a person who may still be in contact with a live conductor until the client has isolated the supply.',
    'Once the supply is isolated, give CPR if it is needed and call the emergency services.',
    'Every person who has received an electric shock or been exposed to an arc flash is assessed medically, even when no injury is visible.',
    'Preserve the evidence: leave the equipment, tools and the scene as they are, and photograph them.',
    'Log the incident in {{DOC_PREFIX}}-D01 and have it investigated with the investigation report D03.',
  ]),
  headingText('5.3 Fire'),
  bulletList([
    'Raise the alarm at once and call the site emergency number.',
    'Fight a fire only if it is small, you are trained, you have the correct extinguisher and your escape route is behind you; never fight a fire in or near energised electrical equipment with water.',
    'Evacuate to the assembly point by the nearest safe route.',
    'Do not re-enter the building or area until the client’s emergency organisation declares it safe.',
    'Record every extinguisher that has been used in {{DOC_PREFIX}}-D15, and have it recharged before it is taken to site again.',
  ]),
  headingText('5.4 Gas release or hazardous chemical exposure'),
  bulletList([
    'When a gas alarm sounds or gas is smelt, switch off the camera, which is not intrinsically safe, and evacuate upwind.',
    'Re-enter only when the client has declared the area safe.',
    'For exposure of the skin or eyes, flush with clean water for at least 15 minutes and seek medical attention.',
    'For inhalation, move the person to fresh air, keep the person at rest and seek medical attention.',
  ]),
  headingText('5.5 Fall from height'),
  bulletList([
    'The two-person rule of section 11 of the fall protection plan {{DOC_PREFIX}}-C10 applies: the person at ground level starts the rescue at once.',
    'Rescue the suspended worker by the method planned before the ascent, without waiting for emergency services.',
    'Treat the rescue as urgent: suspension trauma can become life-threatening within 5–15 minutes.',
    'After retrieval, keep the worker in a seated position for about 30 minutes rather than lying flat.',
    'Have every worker who has been suspended assessed medically, even when no injury is visible.',
  ]),
  headingText('5.6 Vehicle accident during travel to or from site'),
  bulletList([
    'Make the scene safe: switch on the hazard lights, place the warning triangle and keep clear of traffic.',
    'Call the SAPS Flying Squad (10111) and an ambulance (10177) where anyone is injured.',
    'Notify the {{COMPANY_SHORT}} {{CEO_TITLE}} as soon as it is safe to do so.',
    'Do not admit liability; exchange particulars and record the details of the accident.',
    'Report the accident to the insurer within 24 hours.',
  ]),
  headingText('5.7 Natural or site-wide event (evacuation, security, adverse weather)'),
  bulletList([
    'Follow the directions of the client’s emergency organisation.',
    'Go to the assembly point, where the supervisor takes a head count of all {{COMPANY_SHORT}} personnel.',
    'Return to work only when the client declares the site secure.',
    'In adverse weather, stop outdoor and elevated work and take shelter until it has passed.',
  ]),
  heading(6, 'Rehearsal and drill'),
  paragraph(
    '{{COMPANY_SHORT}} personnel take part in the emergency drills of each site they attend. In addition, an ' +
      'internal tabletop exercise of the scenarios of Section 5 is held at intervals of no more than twelve months. ' +
      'The Fire &amp; Emergency Controller (B13) records the findings of drills and exercises and tracks each to ' +
      'closure.',
  ),
  heading(7, 'First aid provision'),
  paragraph(
    'A first aid kit is carried on every site visit and inspected, as {{DOC_PREFIX}}-D16 records, at intervals ' +
      'of no more than 30 days. The First Aider (B15) holds a current certificate of first aid training as General ' +
      'Safety Regulation 3 requires.',
  ),
  heading(8, 'Recovery and return to work'),
  bulletList([
    'Work resumes only when the client and the {{COMPANY_SHORT}} supervisor have jointly declared it safe to do so.',
    'The persons involved are debriefed, and offered counselling where the event was traumatic.',
    'Equipment involved is inspected before it is used again; a fall arrest harness that has arrested a fall is withdrawn from use.',
    'The findings are fed back into the risk assessments (Section C) and the toolbox talks (C13).',
  ]),
  heading(9, 'Amendment and review'),
  paragraph(
    'This plan is amended after every emergency or drill that reveals a shortcoming, and whenever the scope of work, ' +
      'the personnel or the applicable legislation changes. It is reviewed at intervals of no more than twelve ' +
      'months, and each amendment is given to personnel at a toolbox talk.',
  ),
  heading(10, 'Authorisation'),
  signOffTable([
    companyRow('Prepared by (Fire &amp; Emergency Controller — CR 29)'),
    companyRow('Approved by (OHS Act s16(1))'),
  ]),
]);
