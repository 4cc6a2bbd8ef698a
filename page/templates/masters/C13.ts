// Toolbox Talk Pack
import { signOffDate } from '../signOffRows';
import { bulletList, heading, headingText, master, paragraph } from '../masterBlocks';

interface Talk {
  reference: string;
  title: string;
  keyMessage: string;
  points: readonly string[];
  question: string;
}

const attendance =
  'The presenter records attendance on register {{DOC_PREFIX}}-D07. Each attendee prints his or her name and ID ' +
  'number and signs before work starts, and the register is filed in Section D of this file.';

function talk({ reference, title, keyMessage, points, question }: Talk): string[] {
  return [
    headingText(title),
    paragraph(`<strong>Reference:</strong> ${reference} · Rev 01 · ${signOffDate}`),
    headingText('Key message'),
    paragraph(keyMessage),
    headingText('Discussion points'),
    bulletList(points),
    headingText('Feedback check'),
    paragraph(`<em>${question}</em>`),
    headingText('Attendance'),
    paragraph(attendance),
  ];
}

const talks: Talk[] = [
  {
    reference: 'TBT-01',
    title: 'Panel access protocol — the non-contact rule',
    keyMessage:
      'Panel covers, doors and guards are only ever opened, removed and replaced by the client’s authorised ' +
      'electrical person. We scan; we do not touch.',
    points: [
      'Why: removing a cover is the moment an arc flash is most likely, and only the client’s competent person knows the installation, its state and its permits.',
      'If the client cannot provide an authorised person, decline access to that panel, record it in the report and move on; never open it yourself.',
      'At the panel, the client’s person opens and closes it; the thermographer scans from outside the arc-flash boundary and directs no one to touch anything.',
      'A critical anomaly is reported at once to the client’s person, who decides what is done; we neither touch nor try to correct it.',
    ],
    question: 'What are the three things you never touch during a survey?',
  },
  {
    reference: 'TBT-02',
    title: 'Arc flash awareness and PPE category selection',
    keyMessage:
      'An arc flash is both a burn hazard and a blast hazard: in a fraction of a second it releases intense heat, ' +
      'light, pressure and molten metal. Arc-rated PPE matched to the equipment is what keeps you alive.',
    points: [
      'Wear arc-rated clothing whenever you work within the arc-flash boundary; ordinary cotton or synthetic clothing can ignite or melt onto the skin.',
      'PPE categories 1 to 4 correspond to rising incident energy, rated in cal/cm²; the client states the category of each item of equipment, and your PPE must meet or exceed it.',
      'Stand to the side of a panel door or cover, never directly in front of it, while it is opened.',
      'Respect the approach boundaries: stay outside the arc-flash boundary unless your PPE matches the category, and never cross the restricted boundary.',
      'The consequences of an arc flash include severe burns, blindness, hearing damage and death; there is no second chance.',
    ],
    question: 'What PPE category applies to the largest MV panel on today’s route, and is your PPE rated for it?',
  },
  {
    reference: 'TBT-03',
    title: 'EMR 10 — portable electric tools before use',
    keyMessage:
      'Electrical Machinery Regulation 10(1) requires every portable electric tool operating at more than 50 V to ' +
      'earth to be protected: by earth leakage protection, by double insulation, or by an isolating transformer.',
    points: [
      'EMR 10(1)(a)–(d) allow four alternatives: an earth leakage protection unit, double insulation, an isolating transformer, or a supply that is not more than 50 V to earth.',
      'Inspect every tool, lead and plug before use: look for damaged insulation, loose plugs, missing screws and signs of overheating.',
      'Use only extension leads that are inspected, undamaged and fully unrolled; never join leads with tape.',
      'Battery tools and camera chargers are still electrical equipment: inspect chargers and leads like any other tool.',
      'Never connect to an unprotected supply; if the client cannot confirm earth leakage protection, use a portable earth leakage unit or do not connect.',
    ],
    question: 'When did you last inspect your extension lead, and what did you find?',
  },
  {
    reference: 'TBT-04',
    title: 'Emissivity, reflection and false positives',
    keyMessage:
      'The camera measures radiation, not temperature. The apparent temperature it shows equals the actual ' +
      'temperature only when emissivity and reflections have been dealt with.',
    points: [
      'Typical emissivities: dull paint 0.90–0.95, oxidised copper 0.7–0.8, polished copper 0.05; a low-emissivity surface reads far below its true temperature.',
      'Shiny surfaces reflect heat from lights, the sun, other equipment and your own body; a reflection can look exactly like a hot spot.',
      'Use the 30 cm move test: move about 30 cm to one side; a reflection moves across the surface, a real hot spot stays where it is.',
      'Where the client allows it, use emissivity tape or paint marks on the target to obtain a reliable reading.',
      'Record the emissivity used for every measurement, so that the finding can be checked and repeated.',
    ],
    question: 'Which three targets on today’s route could give a false reading through low emissivity or reflection?',
  },
  {
    reference: 'TBT-05',
    title: 'Live-plant survey discipline',
    keyMessage:
      'On live plant our task is to record and report, never to act. Whatever we find, the client decides what ' +
      'is done about it.',
    points: [
      'Hands off: do not touch, tap, open or adjust anything, however minor the task appears.',
      'Use neutral language with the client’s staff: describe what the image shows, without alarm and without guessing at causes.',
      'Load is the client’s decision: never ask for equipment to be loaded, switched or reconfigured beyond its normal operation.',
      'Near an anomaly, keep your distance, keep others away, and tell the client’s person at once if it is critical.',
      'Take photographs only with the client’s permission, and keep visual images with the thermal images for the report.',
    ],
    question: 'You find a hot MCC bucket. What do you do in the next five minutes?',
  },
  {
    reference: 'TBT-06',
    title: 'EX-areas and the camera-not-IS rule',
    keyMessage:
      'The thermal camera is not intrinsically safe. It must never enter a classified hazardous (EX) area unless ' +
      'the client’s permit regime has confirmed that the atmosphere is safe.',
    points: [
      'Recognise classified areas: EX plates on equipment, zone signs, gas detectors, and areas where flammable gas, vapour or dust may be present.',
      'Enter an EX area only under the client’s permit, with gas testing as the permit requires.',
      'If a gas alarm sounds or gas is smelt, switch the camera off and leave the area upwind at once.',
      'Where equipment has infrared windows, scan through them; they remove the need to open the equipment.',
      'A camera used in a flammable atmosphere can ignite it, with fatal consequences for everyone nearby.',
    ],
    question: 'You see EX plates on the switchgear at the next stop. What do you do before you switch the camera on?',
  },
  {
    reference: 'TBT-07',
    title: 'Reporting incidents and near-misses on electrical work',
    keyMessage:
      'Report every near-miss. A near-miss is a free lesson, and reporting it is not a matter for discipline: ' +
      'what is not reported cannot be prevented next time.',
    points: [
      'What counts: any event that caused, or could have caused, injury, damage or an electrical exposure, including a flash, a shock, a dropped tool or a slip near live equipment.',
      'Report on the incident and near-miss report form {{DOC_PREFIX}}-D02 on the day of the event.',
      'The Incident Investigator ({{DOC_PREFIX}}-B07) investigates, looking for the cause in the system, not for someone to blame.',
      'Serious incidents are notified to the Department of Employment and Labour under section 24, and injuries are reported to the Compensation Fund on the WCl2.',
      'Preserve the scene: do not move or alter anything after a serious incident until the investigator allows it.',
    ],
    question:
      'Your harness clip skips a rung while you climb, but nothing happens. Do you report it, and on which form?',
  },
  {
    reference: 'TBT-08',
    title: 'Noise exposure during switchgear surveys',
    keyMessage:
      'Noise-induced hearing loss (NIHL) is cumulative and irreversible. Every unprotected exposure adds to the ' +
      'damage, and no treatment restores it.',
    points: [
      'Recognise noise zones: signs, plant rooms, generators, compressors and transformers; if you must raise your voice to be heard at one metre, hearing protection is needed.',
      'Choose hearing protection by its rating: the SNR or SLC80 value must be enough for the noise level of the area.',
      'Fit matters: earplugs must be rolled and inserted fully, and earmuffs must seal; a poor fit gives a fraction of the rated protection.',
      'Agree hand signals before entering a noisy area, since speech cannot be relied on there.',
      'Exposure adds up over the day: a 30-minute noisy scan on top of other noisy work can take the daily combined exposure over the limit.',
    ],
    question: 'Are Class 3 earplugs enough for a scan at 105 dB(A)?',
  },
];

export default master([
  heading(1, 'Purpose and use'),
  paragraph(
    'This pack holds the standard toolbox talks for the thermographic and electrical work of {{COMPANY_NAME}}. One ' +
      'talk is given at the start of each site day, or before a hazard first arises, and takes 5–10 minutes. ' +
      'Attendance is recorded on {{DOC_PREFIX}}-D07 and filed in Section D. Generic construction talks are not ' +
      'included, as their hazards lie outside the {{COMPANY_SHORT}} scope of work.',
  ),
  heading(2, 'Delivery format'),
  bulletList([
    'Key message: the presenter states it at the start, in plain words, and repeats it at the end.',
    'Discussion points: the presenter goes through each point with the team, relates it to the day’s work and invites questions.',
    'Feedback check: the presenter asks the question and confirms that the team can answer it before work starts.',
    'Attendance: every attendee signs the register {{DOC_PREFIX}}-D07 before work starts.',
  ]),
  ...talks.flatMap(talk),
]);
