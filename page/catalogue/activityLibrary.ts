// The ten standard activities of thermographic site work that the builder offers for insertion into a risk
// assessment, in the order offered. Ratings are likelihood (l) and severity (s) before the controls, and
// residual likelihood (rl) and severity (rs) after them.
import type { RiskRow } from '../records/records';

export type LibraryActivity = Readonly<Omit<RiskRow, 'id'>>;

const activities: LibraryActivity[] = [
  {
    activity: 'Site access, egress & movement on site',
    hazard: 'Unfamiliar site, vehicular traffic, restricted/demarcated areas',
    risk: 'Struck by vehicle or plant; unauthorised entry into hazardous areas; injury',
    persons: 'Employees, client personnel, visitors',
    controls:
      'Site-specific induction completed before work starts; site traffic rules and demarcation observed; ' +
      'high-visibility vests worn; designated pedestrian routes used; signing in and out at access control; ' +
      'permit to work obtained where the client requires one.',
    l: 3,
    s: 4,
    rl: 1,
    rs: 4,
  },
  {
    activity: 'Manual handling of tools & equipment',
    hazard: 'Lifting, carrying, awkward postures, repetitive movement',
    risk: 'Musculoskeletal injury; back strain; dropped loads causing foot/hand injury',
    persons: 'Employees',
    controls:
      'Loads assessed before lifting; correct lifting technique used (knees bent, back straight); ' +
      'two-person lift or mechanical aid for loads over 25 kg; safety footwear to SANS 20345 worn; ' +
      'carrying routes planned clear of obstructions.',
    l: 3,
    s: 3,
    rl: 2,
    rs: 2,
  },
  {
    activity: 'Work in proximity to live electrical equipment',
    hazard: 'Exposed or enclosed live conductors, arc flash, induced voltage',
    risk: 'Electric shock, arc-flash burns, electrocution (fatality)',
    persons: 'Employees, client personnel',
    controls:
      "Compliance with the EMR and the client's electrical safety rules; safe working distances from live " +
      "equipment maintained; covers removed only by the client's authorised person under permit; " +
      'non-conductive PPE worn; work area barricaded and demarcated; emergency procedure and site emergency ' +
      'number confirmed at induction.',
    l: 2,
    s: 5,
    rl: 1,
    rs: 5,
  },
  {
    activity: 'Use of hand tools',
    hazard: 'Defective or incorrect tools, sharp edges, flying particles',
    risk: 'Cuts, puncture wounds, eye injury',
    persons: 'Employees',
    controls:
      'Daily pre-use inspection by the appointed hand-tool inspector (OHS Act s8(2)); defective tools tagged ' +
      'out and removed from use; the right tool used for the task; eye protection worn where particles may ' +
      'fly; tools declared on the site tool list.',
    l: 3,
    s: 2,
    rl: 1,
    rs: 2,
  },
  {
    activity: 'Use of portable electrical power tools',
    hazard: 'Defective leads/plugs, moisture, rotating parts, noise, dust',
    risk: 'Electric shock, entanglement, eye/hearing damage, laceration',
    persons: 'Employees, persons nearby',
    controls:
      'Tools inspected and registered per EMR 10 by the appointed inspector; earth-leakage protection or ' +
      'SELV used where required; leads kept clear of walkways and water; guards in place; hearing and eye ' +
      'protection worn; no loose clothing near rotating parts.',
    l: 3,
    s: 4,
    rl: 1,
    rs: 3,
  },
  {
    activity: 'Work from ladders / stepladders',
    hazard: 'Working at height on temporary access equipment',
    risk: 'Fall from height; falling objects striking persons below',
    persons: 'Employees, persons below',
    controls:
      'Ladders inspected by the appointed ladder inspector (GSR 13A) and recorded in the register; ladder ' +
      'footed or secured at a 4:1 angle with three points of contact maintained; area below barricaded; no ' +
      'work above 2 m from a ladder without fall protection per CR 10 and the fall protection plan; tools ' +
      'secured against dropping.',
    l: 3,
    s: 4,
    rl: 1,
    rs: 4,
  },
  {
    activity: 'Slips, trips & falls — housekeeping',
    hazard: 'Trailing leads, uneven surfaces, spillages, poor housekeeping',
    risk: 'Sprains, fractures, head injury',
    persons: 'Employees, client personnel, visitors',
    controls:
      'Housekeeping per CR 27 by the appointed responsible person; leads routed overhead or covered; ' +
      'spillages reported and cleaned up at once; adequate lighting confirmed; walkways kept clear; safety ' +
      'footwear worn.',
    l: 3,
    s: 3,
    rl: 2,
    rs: 2,
  },
  {
    activity: 'Driving to and from site',
    hazard: 'Road traffic, driver fatigue, vehicle defects, adverse weather',
    risk: 'Motor vehicle accident; injury or fatality; third-party injury',
    persons: 'Employees, public',
    controls:
      'Drivers hold a valid driving licence and are fit to drive; daily vehicle pre-use checklist completed; ' +
      'journeys planned with rest breaks on long distances; no mobile phone use while driving; loads ' +
      'secured; driving in adverse weather avoided where practicable.',
    l: 2,
    s: 5,
    rl: 1,
    rs: 5,
  },
  {
    activity: 'Work in noise zones',
    hazard: 'Ambient plant noise above 85 dB(A)',
    risk: 'Noise-induced hearing loss',
    persons: 'Employees',
    controls:
      'Marked noise zones observed; SANS-approved hearing protection worn in all marked areas and when ' +
      'instructed at induction; exposure time kept short; hearing protectors inspected and maintained.',
    l: 3,
    s: 3,
    rl: 1,
    rs: 3,
  },
  {
    activity: 'Outdoor work — heat, sun & weather exposure',
    hazard: 'Solar radiation, high ambient temperature, dehydration, storms',
    risk: 'Heat stress, sunburn, lightning strike',
    persons: 'Employees',
    controls:
      'Drinking water kept at hand; rest breaks taken in shade in high temperatures; long sleeves, a hat and ' +
      'sunscreen worn for long exposure; work suspended during electrical storms per the site procedure.',
    l: 3,
    s: 3,
    rl: 1,
    rs: 3,
  },
];

export const riskLibrary: readonly LibraryActivity[] = Object.freeze(activities.map((a) => Object.freeze(a)));
