// Risk Assessment — Hand Tools
import { riskAssessment } from '../riskAssessmentFrame';

export default riskAssessment({
  details: [
    [
      'Task',
      'Use of hand tools in support of thermographic surveys — installation of test leads, minor mechanical access, camera-tripod setup',
    ],
    [
      'Applies where',
      'All {{COMPANY_SHORT}} survey sites; excludes power tools (see {{DOC_PREFIX}}-C08) and specialist tools requiring separate assessment',
    ],
    ['Legal framework', 'OHS Act 85 of 1993 s8(2)(a) and (e)'],
    ['Assessment date', '06 July 2026'],
  ],
  methodology:
    'Risks are rated on the standard 5×5 matrix of section 4 (R = L × S). Hand-tool assessments give low ' +
    'residual ratings where sound procedural controls are in place. The principal control is the inspection of ' +
    'every tool before it is issued, by the hand tools inspector appointed under {{DOC_PREFIX}}-B09; the ' +
    'user-level controls listed for each hazard come on top of that inspection.',
  hazardSection: 'Hazard identification and risk assessment',
  activityHead: 'TASK / ACTIVITY',
  hazardWidths: [4, 11, 15, 6, 2, 2, 3, 4, 33, 2, 2, 3, 4],
  fullWidth: true,
  rows: [
    {
      ref: 'HT-01',
      activity: 'Hand tool selection',
      hazard: 'Wrong or damaged tool',
      consequences: 'Tool failure in use; cuts, bruising or eye injury',
      persons: 'Employees',
      initial: [3, 3, 9, 'MED'],
      controls:
        'Only tools inspected and issued by the hand tools inspector ({{DOC_PREFIX}}-B09) used; each tool listed on the equipment register {{DOC_PREFIX}}-D08; the right tool chosen for the task, never improvised; user’s check before use for cracked handles, mushroomed heads and worn jaws.',
      residual: [1, 3, 3, 'LOW'],
    },
    {
      ref: 'HT-02',
      activity: 'Cutting and stripping tools',
      hazard: 'Laceration to the hand',
      consequences: 'Cuts to the fingers or hand; tendon damage',
      persons: 'Employees',
      initial: [3, 3, 9, 'MED'],
      controls:
        'Dedicated cable strippers used in place of knives; retractable or safety-blade knives only; blades replaced when dull; cutting always away from the body and the supporting hand; cut-resistant gloves worn.',
      residual: [1, 3, 3, 'LOW'],
    },
    {
      ref: 'HT-03',
      activity: 'Pliers, wrenches, spanners',
      hazard: 'Slip or over-torque',
      consequences: 'Knuckle and hand injury; strain to the wrist or back',
      persons: 'Employees',
      initial: [3, 3, 9, 'MED'],
      controls:
        'Spanners of the correct size used, ring spanners preferred to open-ended; no extension bars on spanners; pulling rather than pushing, with a stable stance; gloves worn.',
      residual: [2, 3, 6, 'MED'],
    },
    {
      ref: 'HT-04',
      activity: 'Screwdrivers and prying',
      hazard: 'Slipping off the fastener into the hand',
      consequences: 'Puncture wound to the hand; eye injury when used as a lever',
      persons: 'Employees',
      initial: [3, 3, 9, 'MED'],
      controls:
        'Screwdriver tip matched to the fastener; screwdrivers never used as chisels or levers; the workpiece held in a clamp or on a surface, never in the hand; worn tips replaced.',
      residual: [1, 3, 3, 'LOW'],
    },
    {
      ref: 'HT-05',
      activity: 'Hammers and striking tools',
      hazard: 'Struck by a fragment, hand injury',
      consequences: 'Eye injury from flying fragments; crushed fingers',
      persons: 'Employees',
      initial: [3, 3, 9, 'MED'],
      controls:
        'Hammers with secure heads and sound handles only; chisels and punches with mushroomed heads withdrawn; safety glasses worn by the user and people nearby; a holder used for small punches and nails.',
      residual: [1, 3, 3, 'LOW'],
    },
    {
      ref: 'HT-06',
      activity: 'Sharp tools carried on person',
      hazard: 'Puncture in a fall or bump',
      consequences: 'Puncture or cut wounds to the body; injury to others in a collision',
      persons: 'Employees',
      initial: [2, 3, 6, 'MED'],
      controls:
        'Sharp tools never carried in pockets; blades retracted or sheathed; tools carried in a tool belt or holster with the points down; not carried while climbing unless holstered.',
      residual: [1, 3, 3, 'LOW'],
    },
    {
      ref: 'HT-07',
      activity: 'Tool storage and transport',
      hazard: 'Contact with a cutting edge in the tool box',
      consequences: 'Cuts to the hand when reaching into the box; blunted or damaged tools',
      persons: 'Employees',
      initial: [2, 2, 4, 'LOW'],
      controls:
        'Tools stored in a tool box with compartments or a fitted case; cutting edges covered or sheathed; the box kept closed and secured in the vehicle; tools returned to their place after use.',
      residual: [1, 2, 2, 'LOW'],
    },
    {
      ref: 'HT-08',
      activity: 'Tool handover / borrowed tools',
      hazard: 'Uncontrolled tool of unknown condition',
      consequences: 'Tool failure in use; injury from a defect nobody checked',
      persons: 'Employees',
      initial: [2, 3, 6, 'MED'],
      controls:
        'No tools borrowed from the client or other contractors; tools handed over only after the receiver has inspected them; any tool not on the register withdrawn until inspected; defects reported to the hand tools inspector.',
      residual: [1, 3, 3, 'LOW'],
    },
  ],
});
