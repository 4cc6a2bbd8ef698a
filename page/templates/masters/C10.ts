// Fall Protection Plan — CR 10
import { companyRow, signerRow } from '../signOffRows';
import { bulletList, detailsTable, heading, master, paragraph, signOffTable } from '../masterBlocks';

export default master([
  heading(1, 'Purpose and legal basis'),
  paragraph(
    'This fall protection plan (FPP) is drawn up under Construction Regulation 10(1)(a) of the Construction ' +
      'Regulations 2014 for {{COMPANY_NAME}} staff who are exposed to a risk of falling from a height of more ' +
      'than 2 m in the course of survey work. It sets out the hazards, controls, equipment, training, medical ' +
      'fitness and rescue arrangements for such work.',
  ),
  paragraph(
    'The plan is invoked per project only, where the scope of a survey includes elevated work. Elimination of the ' +
      'exposure, by surveying from ground level, through infrared windows or from a fixed platform with guardrails, ' +
      'is always the primary control; the rest of this plan applies only where the exposure cannot be eliminated.',
  ),
  heading(2, 'Project applicability'),
  detailsTable([
    ['Project number / name', '<em>{{PROJECT_NO}}</em> — <em>{{PROJECT_NAME}}</em>'],
    ['Client', '<em>{{CLIENT_COMPANY}}</em>'],
    ['Site', '<em>{{SITE_NAME}}</em>, <em>{{SITE_ADDRESS}}</em>'],
    [
      'Elevated work identified in scope',
      'Complete before commencement: describe target equipment, height above adjacent working level, and access method proposed',
    ],
    ['Fall Protection Planner (CR 10(1)(a))', '{{CEO_NAME}} — {{CEO_TITLE}} (appointment {{DOC_PREFIX}}-B12)'],
    ['Assessment date', '<em>{{DATE}}</em>'],
  ]),
  heading(3, 'Competent person and appointment'),
  paragraph(
    'The fall protection planner is appointed in writing ({{DOC_PREFIX}}-B12). The planner is responsible for ' +
      'assessing the elevated work of each project, keeping this plan current, selecting and verifying ' +
      'anchorages, confirming the medical fitness and training of every person who is to work at height, and ' +
      'ensuring that the rescue arrangements are in place before any ascent.',
  ),
  heading(4, 'Hazard identification'),
  paragraph('The fall hazards that {{COMPANY_SHORT}} survey work may present, with their principal controls, are:'),
  bulletList([
    'Falls from portable ladders, controlled by the use and inspection of ladders under General Safety Regulation 13A and the ladder risk assessment {{DOC_PREFIX}}-C06.',
    'Falls from mobile elevating work platforms (MEWPs) provided by the client, controlled by a trained operator of the client, an inspected platform and a harness clipped to the platform’s anchor point.',
    'Falls from fixed platforms, walkways and mezzanines, controlled by working only within guardrails and never climbing on or over them.',
    'Falls from or through roofs, controlled by excluding roof work unless a specific assessment and the client’s permit allow it.',
    'Falls into open equipment, pits, trenches or cable ducts, controlled by barricading and by keeping clear of unguarded openings.',
  ]),
  heading(5, 'Risk assessment and control hierarchy'),
  paragraph(
    'Each elevated task is assessed before work starts, and controls are selected in the order of the hierarchy ' +
      'below; a lower control is used only where a higher one is not reasonably practicable.',
  ),
  bulletList([
    '<strong>Elimination —</strong> survey from ground level, through infrared windows or with a longer lens, so that no one works at height.',
    '<strong>Substitution —</strong> replace a ladder with a MEWP or a fixed platform with guardrails where the task allows.',
    '<strong>Engineering controls —</strong> use guardrails, edge protection and fixed anchorages provided by the client.',
    '<strong>Administrative —</strong> apply permits, demarcation, supervision, weather limits and the two-person rule.',
    '<strong>Personal fall arrest —</strong> use a full-body harness with a lanyard or self-retracting lifeline clipped to a verified anchorage, as the last line of defence.',
  ]),
  heading(6, 'Medical fitness for work at height'),
  paragraph(
    'Every person who works at height holds a certificate of medical fitness (Annexure 3 of the Construction ' +
      'Regulations 2014, or equivalent) that expressly covers work at height. The examination covers:',
  ),
  bulletList([
    'balance and any condition that affects it, such as vertigo;',
    'cardiac fitness and blood pressure;',
    'vision, including depth perception;',
    'epilepsy, diabetes or any other condition that can cause a sudden loss of consciousness;',
    'medication that can cause drowsiness or impair judgement.',
  ]),
  paragraph(
    'The certificates are filed under {{DOC_PREFIX}}-B17. A person whose certificate has lapsed, or whose health ' +
      'has changed since it was issued, does not work at height.',
  ),
  heading(7, 'Training and competence'),
  paragraph('Every person who works at height is trained in:'),
  bulletList([
    'the hazards of work at height and the provisions of this plan;',
    'the inspection, fitting and use of a full-body harness and its lanyard or lifeline;',
    'the selection and use of anchorages;',
    'the safe use of ladders and of MEWPs as a passenger;',
    'the rescue plan and the signs of suspension trauma.',
  ]),
  paragraph(
    'Training records are filed under {{DOC_PREFIX}}-B19. Refresher training is given at intervals of no more ' +
      'than 24 months, and sooner after an incident or a change to this plan.',
  ),
  heading(8, 'Equipment'),
  bulletList([
    'Full-body harnesses to SANS 50361 / EN 361, inspected by the user before each use and formally by the harness inspector ({{DOC_PREFIX}}-B11) at intervals of no more than six months.',
    'Energy-absorbing lanyards to SANS 50355 / EN 355, or self-retracting lifelines to SANS 50360 / EN 360.',
    'Connectors to SANS 50362 / EN 362, self-closing and self-locking.',
    'Portable ladders, inspected by the ladder inspector ({{DOC_PREFIX}}-B08) and listed in the equipment register ({{DOC_PREFIX}}-D08).',
    'MEWPs of the client, used only with the client’s trained operator and with proof of a current inspection.',
  ]),
  heading(9, 'Anchorage selection'),
  paragraph('An anchorage is used only when it is:'),
  bulletList([
    'capable of a static load of 22 kN (2 200 kg) per person, or certified to SANS 50795 / EN 795;',
    'overhead, or as near overhead as the task allows, to limit the free fall and the swing;',
    'independent of any anchorage or structure that supports the worker’s platform or ladder;',
    'verified by the fall protection planner before use.',
  ]),
  heading(10, 'Fall clearance calculation'),
  paragraph(
    'Before a lanyard is used, the clearance below the anchorage is checked. The required clearance is the ' +
      'lanyard length plus the deployment of the energy absorber (typically 1.75 m) plus the height of the worker ' +
      '(on average 1.8 m) plus a safety margin of 1.0 m: about 6.35 m for a 1.8 m lanyard. Where the clearance ' +
      'available is less, a self-retracting lifeline is used instead; where that does not give enough clearance ' +
      'either, the task is not carried out.',
  ),
  heading(11, 'Rescue plan'),
  paragraph(
    'A worker suspended in a harness after a fall is at risk of suspension trauma, which can become ' +
      'life-threatening within 5–15 minutes. Rescue must therefore be possible at once, without waiting for ' +
      'emergency services. The following apply to all elevated work:',
  ),
  bulletList([
    'No person works at height alone: a second person trained in the rescue plan stays at ground level throughout.',
    'A suspended worker who is conscious is encouraged to move the legs and to use the suspension relief straps to stand in.',
    'Where the worker is on a MEWP, the platform is lowered at once, using the ground controls if necessary.',
    'Where the worker can be reached, an assisted descent by ladder or platform is made.',
    'Where neither is possible, a lowering or rescue system rigged before the ascent is used to bring the worker down.',
  ]),
  paragraph(
    'Before the ascent, the rescue capability of the client is confirmed for the location. Where the client has ' +
      'none, {{COMPANY_SHORT}} provides its own rescue equipment and a trained person at the location.',
  ),
  heading(12, 'Weather and environmental limits'),
  bulletList([
    'Work at height stops when the wind exceeds 25 km/h (indicative), or less where the MEWP’s rating or the exposure requires it.',
    'Work at height stops on surfaces that are wet, oily or fouled.',
    'Work at height stops when visibility is poor, whether from darkness, fog, dust or smoke, and the work area cannot be lit adequately.',
    'Work at height stops when lightning is seen or thunder heard, and resumes only when the storm has passed.',
  ]),
  heading(13, 'Interface with electrical work'),
  paragraph(
    'The panel access protocol of {{DOC_PREFIX}}-C04 §2 applies unchanged at height: the client’s competent person ' +
      'handles all covers, the survey stays non-contact and the arc-flash boundaries are observed. Near exposed live ' +
      'parts, only fibreglass ladders and harness hardware with dielectric properties are used, and no conductive ' +
      'tool or equipment is carried at height.',
  ),
  heading(14, 'Amendment and review'),
  paragraph(
    'This plan is amended whenever the scope of elevated work, the site, the equipment or the methods change, or ' +
      'when an assessment shows that a control is inadequate. It is reviewed after every fall-related incident or ' +
      'near-miss and in any case at intervals of no more than twelve months.',
  ),
  heading(15, 'Implementation record'),
  paragraph(
    'The provisions of this plan are given to every person who is to work at height at a toolbox talk recorded on ' +
      '{{DOC_PREFIX}}-D07. Each person signs acceptance of the plan before any elevated work starts.',
  ),
  heading(16, 'Authorisation'),
  signOffTable([
    companyRow('Prepared by (Fall Protection Planner — CR 10(1)(a))'),
    companyRow('Approved by (OHS Act s16(1))'),
    signerRow('Accepted — Client responsible person'),
  ]),
]);
