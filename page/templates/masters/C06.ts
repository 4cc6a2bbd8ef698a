// Risk Assessment — Ladder Usage
import { riskAssessment } from '../riskAssessmentFrame';

export default riskAssessment({
  details: [
    ['Task', 'Use of portable ladders (stepladders and extension ladders) for access during thermographic surveys'],
    ['Applies where', 'Elevated equipment or panels cannot be surveyed from floor level with telephoto optics'],
    ['Legal framework', 'General Safety Regulations 13A; Construction Regulations 10 (fall protection); OHS Act s8'],
    [
      'Corresponding method statement',
      '<strong>{{DOC_PREFIX}}-C04 §2 (sequence of work); {{DOC_PREFIX}}-C10 where above 2 m</strong>',
    ],
    ['Assessment date', '06 July 2026'],
  ],
  methodology:
    'Risks are rated on the standard 5×5 matrix of section 4 (R = L × S). The initial risk assumes that the ' +
    'ladder itself complies with General Safety Regulation 13A but that the user-level controls are absent; ' +
    'the residual risk assumes both the compliant ladder and the user-level controls in place. Because ladder ' +
    'safety depends mostly on procedure, the residual ratings hold only for as long as the procedure is followed.',
  hazardSection: 'Hazard identification and risk assessment',
  activityHead: 'TASK / ACTIVITY',
  hazardWidths: [4, 11, 15, 6, 2, 2, 3, 4, 33, 2, 2, 3, 4],
  fullWidth: true,
  rows: [
    {
      ref: 'LD-01',
      activity: 'Ladder selection and pre-use inspection',
      hazard: 'Defective or unsuitable ladder',
      consequences: 'Ladder collapse; fall from height; fractures or head injury',
      persons: 'Employees',
      initial: [3, 5, 15, 'HIGH'],
      controls:
        'Ladder of the right type and length for the task selected, non-conductive where electrical equipment is near; ladder inspected and tagged by the ladder inspector ({{DOC_PREFIX}}-B08); user’s own check of stiles, rungs, feet and locking devices before each use; a defective ladder tagged out of use and removed from site.',
      residual: [1, 5, 5, 'MED'],
    },
    {
      ref: 'LD-02',
      activity: 'Ladder placement on hard surface',
      hazard: 'Base slipping or kicking out',
      consequences: 'Fall from height; fractures; head injury',
      persons: 'Employees',
      initial: [3, 5, 15, 'HIGH'],
      controls:
        'Ladder set at a ratio of 1:4 on a clean, dry, level surface; anti-slip feet in good condition; extension ladders tied at the top or footed by a second person; stepladders fully opened with the spreaders locked.',
      residual: [1, 5, 5, 'MED'],
    },
    {
      ref: 'LD-03',
      activity: 'Ladder placement on soft or uneven ground',
      hazard: 'Sinking or tilting',
      consequences: 'Ladder toppling sideways; fall from height; fractures',
      persons: 'Employees',
      initial: [3, 5, 15, 'HIGH'],
      controls:
        'Soft or uneven ground avoided where another position will serve; a firm base board or levelling device used where it cannot be avoided; never packing with loose bricks or boxes; ladder footed by a second person throughout.',
      residual: [1, 5, 5, 'MED'],
    },
    {
      ref: 'LD-04',
      activity: 'Ascending and descending',
      hazard: 'Loss of three-point contact',
      consequences: 'Fall from the ladder; sprains and fractures',
      persons: 'Employees',
      initial: [3, 4, 12, 'HIGH'],
      controls:
        'Three points of contact kept at all times, facing the ladder; the camera and tools carried in a holster or hoisted, never in the hand; clean, slip-resistant footwear; no more than one person on the ladder.',
      residual: [1, 4, 4, 'LOW'],
    },
    {
      ref: 'LD-05',
      activity: 'Working from the ladder',
      hazard: 'Overreaching beyond the stiles',
      consequences: 'Ladder tipping sideways; fall from height',
      persons: 'Employees',
      initial: [3, 4, 12, 'HIGH'],
      controls:
        'Belt buckle kept between the stiles; the ladder moved rather than reaching; never standing on the top three rungs of a leaning ladder or the top step of a stepladder; one hand kept on the ladder while taking images.',
      residual: [1, 4, 4, 'LOW'],
    },
    {
      ref: 'LD-06',
      activity: 'Ladder near openings, doorways or traffic',
      hazard: 'Struck by an opening door, passing person or vehicle',
      consequences: 'Ladder knocked over; fall from height; impact injury',
      persons: 'Employees',
      initial: [3, 4, 12, 'HIGH'],
      controls:
        'Positions in front of doors and traffic routes avoided; doors locked or guarded where the ladder must stand in front of them; the area around the base demarcated with cones or barrier tape; a second person posted as lookout in traffic areas.',
      residual: [2, 4, 8, 'MED'],
    },
    {
      ref: 'LD-07',
      activity: 'Ladder near live electrical equipment',
      hazard: 'Contact with live parts',
      consequences: 'Electric shock through a metal ladder, or induced current; burns; fatal electrocution',
      persons: 'Employees',
      initial: [2, 5, 10, 'HIGH'],
      controls:
        'Metal ladders forbidden near electrical equipment; only non-conductive ladders used; ladder carried horizontally and erected outside the approach boundaries set in {{DOC_PREFIX}}-C04 §2; overhead conductors identified before erection.',
      residual: [1, 5, 5, 'MED'],
    },
    {
      ref: 'LD-08',
      activity: 'Extended survey duration at height',
      hazard: 'Fatigue leading to a slip',
      consequences: 'Fall from height; sprains and fractures',
      persons: 'Employees',
      initial: [3, 4, 12, 'HIGH'],
      controls:
        'Survey planned to keep time on the ladder short; a stepladder with a platform or a mobile work platform used for long work at one position; regular breaks at ground level; work stopped when the user feels tired or unwell.',
      residual: [2, 3, 6, 'MED'],
    },
    {
      ref: 'LD-09',
      activity: 'Work above 2 m where fall risk unavoidable',
      hazard: 'Exposure at height without fall arrest',
      consequences: 'Fall from height; serious or fatal injury',
      persons: 'Employees',
      initial: [3, 5, 15, 'HIGH'],
      controls:
        'Work above 2 m done only under the fall protection plan {{DOC_PREFIX}}-C10; a work platform with guardrails preferred to a ladder; where fall arrest is required, harnesses inspected by the safety harness inspector ({{DOC_PREFIX}}-B11); workers at height medically fit for it ({{DOC_PREFIX}}-B17).',
      residual: [1, 5, 5, 'MED'],
    },
    {
      ref: 'LD-10',
      activity: 'Ladder transport and storage',
      hazard: 'Damage in transit',
      consequences: 'Hidden damage leading to ladder failure in use; load falling from the vehicle',
      persons: 'Employees',
      initial: [2, 3, 6, 'MED'],
      controls:
        'Ladders secured on a roof rack or in the load area with straps, never overhanging unmarked; padding where the ladder rests on the rack; stored flat or hanging, away from heat, chemicals and weather; inspected after any knock in transit before next use.',
      residual: [1, 3, 3, 'LOW'],
    },
  ],
});
