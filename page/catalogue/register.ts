// The document register's built-in content: the four sections, the 65 entries in register order, and the
// rule that gives an entry its review date.
import type { BindSource, RegisterEntry, RegisterKind, SectionLetter } from '../records/records';
import { asText } from '../records/coerce';
import { rollDate, todayIso } from '../records/dates';

export interface RegisterSection {
  id: SectionLetter;
  title: string;
}

export const registerSections: readonly RegisterSection[] = Object.freeze([
  Object.freeze({ id: 'A', title: 'Administrative & Legal' }),
  Object.freeze({ id: 'B', title: 'Appointments & Competence' }),
  Object.freeze({ id: 'C', title: 'Risk Management & Procedures' }),
  Object.freeze({ id: 'D', title: 'Registers & Ongoing Records' }),
] as RegisterSection[]);

/** "Section A — Administrative & Legal": the heading of a register section wherever the register is grouped. */
export function sectionHeading(section: RegisterSection): string {
  return `Section ${section.id} — ${section.title}`;
}

/** The revision of an entry that is not under revision control (uploaded, client-supplied or awaited). */
export const uncontrolledRev = '—';

type Flag = 'always' | 'expiry' | 'conditional';
type Row = [code: string, title: string, kind: RegisterKind, source?: BindSource | '', ...flags: Flag[]];

const rows: Row[] = [
  ['A01', 'Safety File Cover Page & Index', 'generated', '', 'always'],
  ['A02', 'Acknowledgment of Receipt (Client Sign-off)', 'generated', '', 'always'],
  ['A03', 'Work / Project Directory', 'generated', '', 'always'],
  ['A04', 'SHE Policy Statement', 'template'],
  ['A05', 'Quality Policy', 'template'],
  ['A06', 'Letter of Good Standing (COIDA)', 'bind', 'company', 'expiry'],
  ['A07', 'Public Liability Insurance Schedule', 'bind', 'company', 'expiry'],
  ['A08', 'SARS Tax Clearance / Tax Compliance Status', 'bind', 'company', 'expiry'],
  ['A09', 'Company Registration (CIPC)', 'bind', 'company'],
  ['A10', 'OHS Act s37(2) Agreement', 'client'],
  ['A11', 'Permit to Work (site system)', 'client'],
  ['A12', 'OHS Act 85 of 1993 (reference copy)', 'bind', 'company'],
  ['A13', 'Company Organigram', 'template'],
  ['A14', 'Emergency Contact List', 'template'],
  ['B01', 'CEO Designation — OHS Act s16(1)', 'template'],
  ['B03', 'Appointment: Construction Manager — CR 8(1)', 'template'],
  ['B04', 'Appointment: Construction Work Supervisor — CR 8(7)', 'template'],
  ['B05', 'Appointment: Construction H&S Officer — CR 8(5)', 'template', '', 'conditional'],
  ['B06', 'Appointment: Risk Assessor — CR 9(1)', 'template'],
  ['B07', 'Appointment: Incident Investigator — GAR 9', 'template'],
  ['B08', 'Appointment: Ladder Inspector — GSR 13A', 'template', '', 'conditional'],
  ['B09', 'Appointment: Hand Tools Inspector — s8(2)', 'template'],
  ['B10', 'Appointment: Portable Electric Tool Inspector — EMR 10', 'template', '', 'conditional'],
  ['B11', 'Appointment: Safety Harness Inspector — CR 10', 'template', '', 'conditional'],
  ['B12', 'Appointment: Fall Protection Planner — CR 10(1)(a)', 'template', '', 'conditional'],
  ['B13', 'Appointment: Fire & Emergency Controller — CR 29', 'template'],
  ['B14', 'Appointment: Housekeeping — CR 27', 'template'],
  ['B15', 'Appointment: First Aider — GSR 3', 'template'],
  ['B16', 'Competency Certificates — Site Personnel', 'bind', 'people-cert', 'expiry'],
  ['B17', 'Medical Certificates of Fitness (Annexure 3)', 'bind', 'people-medical', 'expiry'],
  ['B18', 'ID Copies — Attending Personnel', 'bind', 'people-id'],
  ['B19', 'Training / Induction Records', 'bind', 'company'],
  ['B20', 'Subcontractor Appointment (template)', 'pending', '', 'conditional'],
  ['C01', 'Project Health & Safety Plan — CR 7(1)', 'template'],
  ['C02', 'Baseline / General Risk Assessment', 'template'],
  ['C03', 'Task-Based Risk Assessment — OHS Act s8 / CR 9', 'ragen'],
  ['C04', 'Method Statement — Site Works', 'msgen'],
  ['C05', 'Safe Working Procedure — General', 'template'],
  ['C06', 'Risk Assessment — Ladder Usage', 'template', '', 'conditional'],
  ['C07', 'Risk Assessment — Hand Tools', 'template'],
  ['C08', 'Risk Assessment — Portable Power Tools', 'template', '', 'conditional'],
  ['C10', 'Fall Protection Plan — CR 10', 'template', '', 'conditional'],
  ['C11', 'Emergency Preparedness Plan & Procedures', 'template'],
  ['C12', 'Workplace Rules', 'template'],
  ['C13', 'Toolbox Talk Pack', 'template'],
  ['C14', 'Waste Management Statement', 'template'],
  ['C15', 'Hazardous Chemical Agents / SDS Statement', 'template'],
  ['C16', 'COVID-19 RA & SWP (annex — on request)', 'template', '', 'conditional'],
  ['D01', 'Incident / Near-Miss Register', 'template'],
  ['D02', 'Incident / Near-Miss Report Form', 'template'],
  ['D03', 'Incident Investigation Report Form', 'template'],
  ['D04', "WCl2 — Employer's Report of an Accident", 'bind', 'company'],
  ['D05', 'PPE Issue Register', 'template'],
  ['D06', 'PPE Attendance / Inspection Register', 'template'],
  ['D07', 'Toolbox Talk Attendance Register', 'template'],
  ['D08', 'Tools, Equipment & Machinery Register', 'template'],
  ['D09', 'Tool List (declared on site entry)', 'template'],
  ['D10', 'Instrument Calibration Certificates', 'bind', 'company', 'expiry'],
  ['D11', 'Vehicle Pre-Use Checklist', 'template'],
  ['D12', 'Housekeeping Checklist', 'template'],
  ['D13', 'H&S Inspection Checklist', 'template'],
  ['D14', 'Planned Job Observation Form', 'template'],
  ['D15', 'Fire Equipment Register', 'template'],
  ['D16', 'First Aid Box Inspection Register', 'template'],
  ['D17', 'Client File Verification Checklist', 'template'],
];

const uncontrolledKinds: ReadonlySet<RegisterKind> = new Set(['bind', 'client', 'pending']);

function entryOf([code, title, kind, source, ...flags]: Row): RegisterEntry {
  const entry: RegisterEntry = {
    id: code,
    section: code[0],
    code,
    title,
    rev: uncontrolledKinds.has(kind) ? uncontrolledRev : '01',
    revDate: todayIso,
    kind,
  };
  if (kind === 'bind' && source) entry.source = source;
  for (const flag of flags) entry[flag] = true;
  return Object.freeze(entry);
}

/** The 65 built-in entries in register order, dated the day the page was loaded. Frozen: copy to change. */
export const registerCatalogue: readonly RegisterEntry[] = Object.freeze(rows.map(entryOf));

/** Ids of the appointment letters (B03 to B15), to which a safety file names appointees. */
export const appointmentDocIds: readonly string[] = Object.freeze(
  registerCatalogue.filter((entry) => entry.title.startsWith('Appointment: ')).map((entry) => entry.id),
);

const isoForm = /^([0-9]{4})-([0-9]{2})-([0-9]{2})$/;

/**
 * One year after a revision date, "YYYY-MM-DD"; "" unless the text (trimmed) has that form. Month and day roll
 * over rather than being checked (2025-04-31 gives 2026-05-01); the sum is taken on the calendar alone.
 */
export function defaultReviewDate(revDate: unknown): string {
  const match = isoForm.exec(asText(revDate).trim());
  if (!match) return '';
  const [year, month, day] = match.slice(1).map(Number);
  return rollDate(year + 1, month - 1, day - 1);
}

/** The entry's own review date when it has one, else one year after its revision date. */
export function entryReviewDate(entry: RegisterEntry): string {
  const own = entry.reviewDate ?? '';
  if (own !== '') return own;
  return defaultReviewDate(entry.revDate);
}
