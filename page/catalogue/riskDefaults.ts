// The content a safety file's risk assessment and method statement start from, the blank risk row, and the
// band of a risk score.
import type { MethodStatement, ProjectFields, RiskAssessment, RiskRow } from '../records/records';
import { newId } from '../records/ids';
import { todayIso } from '../records/dates';
import { theme } from '../shell/kit/theme';

export interface RiskBand {
  label: 'CRITICAL' | 'HIGH' | 'MEDIUM' | 'LOW';
  bg: string;
  fg: string;
}

const critical: RiskBand = Object.freeze({ label: 'CRITICAL', bg: theme.red, fg: theme.onDark });
const high: RiskBand = Object.freeze({ label: 'HIGH', bg: theme.riskHigh, fg: theme.onDark });
const medium: RiskBand = Object.freeze({ label: 'MEDIUM', bg: theme.warnSoft, fg: theme.warnInk });
const low: RiskBand = Object.freeze({ label: 'LOW', bg: theme.riskLowSoft, fg: theme.green });

/** The four bands, highest first. */
export const riskBands: readonly RiskBand[] = Object.freeze([critical, high, medium, low]);

/** The band of a risk score: 16 and above CRITICAL, 10 HIGH, 5 MEDIUM, anything lower (or no number) LOW. */
export function riskBand(score: unknown): RiskBand {
  const value = typeof score === 'number' ? score : 0;
  if (value >= 16) return critical;
  if (value >= 10) return high;
  if (value >= 5) return medium;
  return low;
}

/**
 * A stored likelihood or severity as a number. Ratings are stored as numbers, but a record from an earlier
 * version or a damaged backup may hold text, null or nothing: digits in text count, anything else is 0.
 */
export function ratingValue(value: unknown): number {
  if (typeof value === 'number') return Number.isFinite(value) ? value : 0;
  if (typeof value === 'string' && /^\s*\d+(\.\d+)?\s*$/.test(value)) return Number(value);
  return 0;
}

/** Likelihood × severity; a missing or non-numeric rating counts as 0, so the score is never NaN. */
export function riskScore(l: unknown, s: unknown): number {
  return ratingValue(l) * ratingValue(s);
}

/** A new row: a fresh id, empty texts, rated 3 × 3 before and 1 × 2 after the controls. */
export function blankRiskRow(isTaken?: (id: string) => boolean): RiskRow {
  return {
    id: newId(isTaken),
    activity: '',
    hazard: '',
    risk: '',
    persons: 'Employees, client personnel',
    controls: '',
    l: 3,
    s: 3,
    rl: 1,
    rs: 2,
  };
}

/** A new risk assessment, dated with the safety file's compilation date, or the load date when it has none. */
export function defaultRiskAssessment(fields: ProjectFields): RiskAssessment {
  return { assessor: '', date: fields.fileDate || todayIso, rows: [] };
}

/** A new method statement; the same for every safety file. */
export function defaultMethodStatement(): MethodStatement {
  return {
    mode: 'generate',
    pages: [],
    overview: '',
    sequence: [],
    plant: '',
    ppe:
      'Safety footwear (SANS 20345); high-visibility vest; hard hat where mandated; safety glasses; hearing ' +
      'protection in demarcated zones; task-specific PPE per risk assessment.',
    permits:
      'Site induction completed before work commences. Permit to work obtained from the client where required ' +
      'by the site permit system.',
    supervision: '',
    emergency: '',
  };
}
