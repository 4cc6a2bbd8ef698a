// Baseline / General Risk Assessment
import { riskAssessment } from '../riskAssessmentFrame';

export default riskAssessment({
  details: [
    [
      'Scope of assessment',
      'General / baseline hazards applicable to all {{COMPANY_NAME}} activities as a class, prior to project-specific assessment',
    ],
    [
      'Applies to',
      'All {{COMPANY_SHORT}} employees, visitors, subcontractors and third parties affected by {{COMPANY_SHORT}} activities',
    ],
    ['Assessment date', '06 July 2026'],
    ['Compiled by', '{{CEO_NAME}} — {{CEO_TITLE}} (Risk Assessor CR 9(1))'],
    [
      'Legal framework',
      'OHS Act 85 of 1993 s8, s9; Construction Regulations 2014 reg 9; EMR 2011; GSR 1986; NRTA 93 of 1996',
    ],
    [
      'Cross-references',
      'Task-specific RAs: {{DOC_PREFIX}}-C03 (thermography), C06 (ladders), C07 (hand tools), C08 (portable electric tools). Method statements: {{DOC_PREFIX}}-C04. Procedure: {{DOC_PREFIX}}-C05.',
    ],
  ],
  methodology:
    'Each hazard is rated as R = L × S, where L is the likelihood and S the severity of harm, each on a ' +
    'five-point scale (the matrix in section 4). The initial risk is rated without relying on the control ' +
    'measures stated; the residual risk assumes that those measures are implemented and verified. Controls ' +
    'follow the hierarchy of control (elimination, substitution, engineering controls, administrative controls, ' +
    'personal protective equipment), and PPE is the last line of defence, never the primary control. Where a ' +
    'residual rating remains HIGH, no task of that class proceeds without the written authorisation of management.',
  hazardSection: 'Hazard identification and risk assessment — baseline',
  activityHead: 'ACTIVITY CLASS',
  hazardWidths: [4, 15, 15, 6, 2, 2, 3, 4, 32, 2, 2, 3, 4],
  fullWidth: false,
  rows: [
    {
      ref: 'GA-01',
      activity: 'Site travel and journey management',
      hazard: 'Road traffic accident',
      consequences: 'Fatal or serious injury to occupants or other road users; damage to vehicle and instruments',
      persons: 'Employees; public',
      initial: [3, 4, 12, 'HIGH'],
      controls:
        'Journeys planned to avoid night driving and fatigue, with rest stops at least every two hours; only licensed, authorised drivers; daily pre-use vehicle inspection recorded on {{DOC_PREFIX}}-D11; no use of hand-held phones while driving; equipment cases secured in the load area.',
      residual: [2, 4, 8, 'MED'],
    },
    {
      ref: 'GA-02',
      activity: 'Access to and within client sites',
      hazard: 'Slips, trips and falls on the same level',
      consequences: 'Sprains, fractures and bruising; head injury',
      persons: 'Employees',
      initial: [3, 3, 9, 'MED'],
      controls:
        'Designated walkways used and shortcuts avoided; cables and cases kept out of walkways; adequate lighting confirmed or torches carried; safety footwear with slip-resistant soles; one hand kept free on stairs.',
      residual: [2, 3, 6, 'MED'],
    },
    {
      ref: 'GA-03',
      activity: 'Interaction with client operations',
      hazard: 'Struck by moving plant or vehicles',
      consequences: 'Crush injury; fatal injury',
      persons: 'Employees',
      initial: [3, 4, 12, 'HIGH'],
      controls:
        'Client site induction attended before entry; survey routes agreed with the client to keep clear of plant operating areas; marked pedestrian routes used; high-visibility vest worn; escort by client personnel in active production areas.',
      residual: [2, 4, 8, 'MED'],
    },
    {
      ref: 'GA-04',
      activity: 'Work on or near electrical equipment (all classes)',
      hazard: 'Contact with energised conductors',
      consequences: 'Electric shock; burns; fatal electrocution',
      persons: 'Employees; client staff',
      initial: [3, 5, 15, 'HIGH'],
      controls:
        'Survey strictly non-contact; panel covers opened and closed only by the client’s competent person; approach boundaries kept as the method statement {{DOC_PREFIX}}-C04 sets out; no conductive items worn; only instruments with a current calibration certificate (D10), checked before use.',
      residual: [1, 5, 5, 'MED'],
    },
    {
      ref: 'GA-05',
      activity: 'Work adjacent to open electrical panels',
      hazard: 'Arc flash or arc blast',
      consequences: 'Severe burns; blast and hearing injury; eye damage',
      persons: 'Employees; bystanders',
      initial: [2, 5, 10, 'HIGH'],
      controls:
        'Survey positions kept outside the arc-flash boundary wherever the optics allow; the area in front of open panels demarcated and bystanders kept out; only personnel whose competency certificates are on file ({{DOC_PREFIX}}-B16) work near open panels; arc-rated PPE to the client’s incident-energy rating worn; the hazard briefed at toolbox talks (D07).',
      residual: [1, 5, 5, 'MED'],
    },
    {
      ref: 'GA-06',
      activity: 'Ladder and elevated access',
      hazard: 'Fall from height',
      consequences: 'Fractures; head and spinal injury; fatal injury',
      persons: 'Employees',
      initial: [3, 5, 15, 'HIGH'],
      controls:
        'Work at height avoided by surveying from the ground with telephoto optics where possible; only inspected ladders on the equipment register {{DOC_PREFIX}}-D08; work above 2 m only under the fall protection plan {{DOC_PREFIX}}-C10; ladder use as the task assessment {{DOC_PREFIX}}-C06 requires.',
      residual: [2, 4, 8, 'MED'],
    },
    {
      ref: 'GA-07',
      activity: 'Manual handling of equipment cases',
      hazard: 'Musculoskeletal injury',
      consequences: 'Back strain; hand and foot injury from dropped cases',
      persons: 'Employees',
      initial: [3, 2, 6, 'MED'],
      controls:
        'Trolleys used for cases over long distances; cases &gt; 20 kg lifted by two people; loads split where possible; employees trained in safe lifting; safety footwear worn.',
      residual: [2, 2, 4, 'LOW'],
    },
    {
      ref: 'GA-08',
      activity: 'Exposure in operational areas',
      hazard: 'Airborne contaminants (dust, fumes, chemical vapour)',
      consequences: 'Respiratory irritation; eye irritation; occupational disease on prolonged exposure',
      persons: 'Employees',
      initial: [3, 3, 9, 'MED'],
      controls:
        'Client’s hazard information on substances in the survey area obtained at induction; time in contaminated areas kept to the minimum the survey needs; areas under active release avoided; respiratory protection as the client prescribes; position stated in {{DOC_PREFIX}}-C15.',
      residual: [2, 3, 6, 'MED'],
    },
    {
      ref: 'GA-09',
      activity: 'Exposure to noise in demarcated zones',
      hazard: 'Noise-induced hearing loss',
      consequences: 'Permanent hearing loss; tinnitus; missed warnings',
      persons: 'Employees',
      initial: [4, 4, 16, 'EXTR'],
      controls:
        'Time in noise zones of 85 dB(A) and above limited to the survey; demarcated noise zones respected; hearing protection worn in every zone and inspected before use; medical fitness, including hearing, confirmed by a certificate of fitness ({{DOC_PREFIX}}-B17).',
      residual: [2, 4, 8, 'MED'],
    },
    {
      ref: 'GA-10',
      activity: 'Exposure to thermal environment',
      hazard: 'Heat stress',
      consequences: 'Heat exhaustion; heat stroke; loss of concentration',
      persons: 'Employees',
      initial: [3, 3, 9, 'MED'],
      controls:
        'Surveys of hot plant areas scheduled for cooler times of day where the client allows; work and rest cycles in hot areas; drinking water carried and taken regularly; employees trained to recognise the signs of heat stress; lightweight arc-rated clothing where PPE permits.',
      residual: [2, 3, 6, 'MED'],
    },
    {
      ref: 'GA-11',
      activity: 'Camera and equipment use',
      hazard: 'Damage to the instrument invalidating measurements',
      consequences: 'Incorrect findings reported to the client; equipment loss',
      persons: 'Employees; client',
      initial: [3, 2, 6, 'MED'],
      controls:
        'Instruments carried in padded cases and secured in transit; lens and instrument checked before each survey; calibration current and recorded ({{DOC_PREFIX}}-D10); a damaged instrument withdrawn from use until checked.',
      residual: [2, 2, 4, 'LOW'],
    },
    {
      ref: 'GA-12',
      activity: 'Entry to classified hazardous (EX) areas',
      hazard: 'Ignition of a flammable atmosphere',
      consequences: 'Fire or explosion, the camera not being intrinsically safe; multiple fatal injuries',
      persons: 'All site personnel',
      initial: [3, 5, 15, 'HIGH'],
      controls:
        'No entry with the camera or any other non-certified equipment into a classified hazardous area; EX zones identified with the client at induction and before each survey; where a survey is needed in a zone, the client’s hot-work permit and continuous gas testing are required first; viewing from outside the zone boundary where possible.',
      residual: [1, 5, 5, 'MED'],
    },
    {
      ref: 'GA-13',
      activity: 'Lone or small-team working',
      hazard: 'Delayed emergency response',
      consequences: 'An injury aggravated by the delay in help; fatal injury',
      persons: 'Employees',
      initial: [3, 3, 9, 'MED'],
      controls:
        'No lone work on energised equipment or at height; the client’s control room informed of the survey team’s location and of its arrival and departure; a charged mobile phone carried; regular check-in times agreed; the emergency contact list {{DOC_PREFIX}}-A14 carried.',
      residual: [1, 3, 3, 'LOW'],
    },
    {
      ref: 'GA-14',
      activity: 'Incident and post-event conditions',
      hazard: 'Scene not preserved or incident not notified',
      consequences:
        'Loss of evidence and of the lessons of the incident; breach of the duty to report under s24 of the Act',
      persons: 'Employer; investigator',
      initial: [3, 3, 9, 'MED'],
      controls:
        'Every incident reported at once to the supervisor and the client; the scene left undisturbed except to rescue or make safe; reportable incidents notified as section 24 and GAR 9 require; investigation by the appointed incident investigator ({{DOC_PREFIX}}-B07).',
      residual: [1, 3, 3, 'LOW'],
    },
  ],
  review: [
    'This baseline is reviewed whenever the scope of work, the law, the plant or the operations change, and after any incident, and in any case at least every 12 months.',
    'Its findings are communicated to employees at induction and at toolbox talks, whose attendance is recorded in the register {{DOC_PREFIX}}-D07.',
    'It stands above the project and task risk assessments, which cite its lines and add the detail of each site and task.',
  ],
});
