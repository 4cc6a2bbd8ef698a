// Risk Assessment — Portable Power Tools
import { riskAssessment } from '../riskAssessmentFrame';

export default riskAssessment({
  details: [
    [
      'Task',
      'Use of portable electric tools ancillary to thermographic surveys — drilling, grinding, cutting where required for access or fixing',
    ],
    [
      'Applies where',
      '{{COMPANY_SHORT}} workshop and occasional client site use; explicitly excludes classified hazardous (EX) areas — see {{DOC_PREFIX}}-C03 line TH-12',
    ],
    [
      'Legal framework',
      'Electrical Machinery Regulations 2011 reg 10 (portable electric tools); OHS Act 85 of 1993 s8(2)',
    ],
    ['Assessment date', '06 July 2026'],
    [
      'Note on citation',
      'Earlier {{COMPANY_SHORT}} documents cited “EMR 10(4)”, whereas the operative requirements for the use of ' +
        'portable electric tools are those of EMR 10(1). This assessment therefore cites regulation 10 generally ' +
        'and applies to each control the subregulation that governs it.',
    ],
  ],
  methodology:
    'Risks are rated on the standard 5×5 matrix of section 4 (R = L × S). The residual ratings depend on the ' +
    'protection of the supply (EMR 10(1)(a)–(d)) and on the condition of the tool. With one of the EMR 10(1) ' +
    'alternatives confirmed for the supply and the tool inspected before use, the electrical residual risk ' +
    'falls; the failure of both is the electrocution case on which the initial ratings are based.',
  hazardSection: 'Hazard identification and risk assessment',
  activityHead: 'TASK / ACTIVITY',
  hazardWidths: [4, 11, 15, 6, 2, 2, 3, 4, 33, 2, 2, 3, 4],
  fullWidth: true,
  rows: [
    {
      ref: 'PT-01',
      activity: 'Portable electric tool at &gt; 50 V to earth',
      hazard: 'Contact with a live conductor through defective insulation',
      consequences: 'Electric shock; burns; fatal electrocution',
      persons: 'Employees',
      initial: [3, 5, 15, 'HIGH'],
      controls:
        'Battery-powered tools preferred wherever they will do the work; mains tools only from a supply with one of the EMR 10(1) protections confirmed (earth-leakage protection, double insulation, isolating transformer or safety extra-low voltage); tools inspected and tagged by the portable electric tool inspector ({{DOC_PREFIX}}-B10); user’s visual check before each use.',
      residual: [1, 5, 5, 'MED'],
    },
    {
      ref: 'PT-02',
      activity: 'Damaged flex, plug or extension lead',
      hazard: 'Contact with a live conductor',
      consequences: 'Electric shock; burns; fire',
      persons: 'Employees',
      initial: [3, 5, 15, 'HIGH'],
      controls:
        'Flexes, plugs and leads checked for cuts, crushing and loose cord grips before each use; no taped or joined flexes; leads routed clear of sharp edges, traffic and water; a damaged lead withdrawn and tagged out at once.',
      residual: [1, 5, 5, 'MED'],
    },
    {
      ref: 'PT-03',
      activity: 'Wet or damp environment',
      hazard: 'Greater shock severity, short circuit',
      consequences: 'Severe electric shock; burns',
      persons: 'Employees',
      initial: [2, 5, 10, 'HIGH'],
      controls:
        'Mains tools not used in wet or damp conditions; battery tools or safety extra-low voltage used instead; earth-leakage protection tested before use; connections kept off wet ground.',
      residual: [1, 5, 5, 'MED'],
    },
    {
      ref: 'PT-04',
      activity: 'Rotating cutting element',
      hazard: 'Contact with rotating parts',
      consequences: 'Deep lacerations; entanglement of clothing or hair; amputation',
      persons: 'Employees',
      initial: [3, 4, 12, 'HIGH'],
      controls:
        'Guards kept in place and never removed; the workpiece clamped; loose clothing, jewellery and long hair secured; the tool unplugged or its battery removed before changing discs or bits; no gloves near rotating drill chucks.',
      residual: [1, 4, 4, 'LOW'],
    },
    {
      ref: 'PT-05',
      activity: 'Ejected material or fragments',
      hazard: 'Fragments striking eye or body',
      consequences: 'Eye injury; cuts and bruising',
      persons: 'Employees',
      initial: [3, 3, 9, 'MED'],
      controls:
        'Discs and bits rated for the tool’s speed and checked for damage; the area behind the work screened and bystanders kept clear; safety glasses worn, with a face shield for grinding; gloves and long sleeves worn.',
      residual: [2, 3, 6, 'MED'],
    },
    {
      ref: 'PT-06',
      activity: 'Airborne dust from tool use',
      hazard: 'Inhaled process dust (silica, wood, metal)',
      consequences: 'Respiratory irritation; silicosis or other lung disease on prolonged exposure',
      persons: 'Employees',
      initial: [3, 3, 9, 'MED'],
      controls:
        'Drilling and cutting into masonry kept to the minimum; tools with dust extraction, or water suppression, used where available; work done in ventilated areas; a dust mask of class FFP2 or better worn.',
      residual: [2, 3, 6, 'MED'],
    },
    {
      ref: 'PT-07',
      activity: 'Tool noise emission',
      hazard: 'Noise-induced hearing loss',
      consequences: 'Permanent hearing loss; tinnitus',
      persons: 'Employees',
      initial: [4, 4, 16, 'EXTR'],
      controls:
        'Quieter tools and methods chosen where possible; time on noisy tools kept short; bystanders kept away from the work; hearing protection worn by the user whenever the tool runs.',
      residual: [2, 4, 8, 'MED'],
    },
    {
      ref: 'PT-08',
      activity: 'Vibration from prolonged use',
      hazard: 'Hand-arm vibration syndrome',
      consequences: 'Numbness and loss of grip; white finger; long-term nerve damage',
      persons: 'Employees',
      initial: [3, 3, 9, 'MED'],
      controls:
        'Low-vibration tools selected and kept sharp and maintained; continuous use limited with regular breaks; tasks rotated between workers; anti-vibration gloves worn and hands kept warm.',
      residual: [2, 3, 6, 'MED'],
    },
    {
      ref: 'PT-09',
      activity: 'Hot surface after use',
      hazard: 'Contact burn',
      consequences: 'Burns to the hand from hot bits, discs or workpieces; scorching of cases or clothing',
      persons: 'Employees',
      initial: [3, 2, 6, 'MED'],
      controls:
        'Bits, discs and workpieces left to cool before they are touched; tools laid down on a non-combustible surface, away from cables and cases; tools packed away only once cool; gloves worn when changing accessories.',
      residual: [1, 2, 2, 'LOW'],
    },
    {
      ref: 'PT-10',
      activity: 'Tool storage between uses',
      hazard: 'Undetected damage or theft',
      consequences: 'Use of a damaged tool; electric shock; tool lost from site',
      persons: 'Employees',
      initial: [2, 3, 6, 'MED'],
      controls:
        'Tools stored in their cases in a locked, dry place; flexes coiled loosely, never wrapped tightly round the tool; tools checked against the tool list {{DOC_PREFIX}}-D09 on entry to and exit from site; any tool that went missing and is recovered inspected before use.',
      residual: [1, 3, 3, 'LOW'],
    },
  ],
});
