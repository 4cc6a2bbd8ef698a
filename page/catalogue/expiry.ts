// The one expiry rule for every dated document a safety file depends on: company documents, medical and
// competency certificates, and each safety file's instrument calibration date. Day counts are calendar days
// from today (the day the page was loaded) to the date; a text that names no date has no level at all.
import { daysBetween, formatDate, todayIso } from '../records/dates';
import type { AppState } from '../records/records';
import { theme, type StatusBadge } from '../shell/kit/theme';

/** A date from today up to this many days ahead is a warning. */
export const expiryWarningDays = 31;

export type ExpiryLevel = 'none' | 'expired' | 'warning' | 'ok';

export interface ExpiryStatus {
  level: ExpiryLevel;
  /** Days from today to the date, negative when past; absent for level none. */
  days?: number;
}

export type ExpiryScope = 'Company document' | 'Medical certificate' | 'Competency' | 'Instrument calibration';

export interface ExpiryItem {
  scope: ExpiryScope;
  label: string;
  date: string;
  status: ExpiryStatus;
}

/** Whole calendar days from today to the date; null for an empty, missing or unreadable date. */
export function daysUntil(date: unknown, today: string = todayIso): number | null {
  if (typeof date !== 'string' || date === '') return null;
  return daysBetween(today, date);
}

export function expiryStatus(date: unknown, today: string = todayIso): ExpiryStatus {
  const days = daysUntil(date, today);
  if (days === null) return { level: 'none' };
  if (days < 0) return { level: 'expired', days };
  if (days <= expiryWarningDays) return { level: 'warning', days };
  return { level: 'ok', days };
}

/** Sort key of a status: its days, with an undated status after every dated one. */
export function urgencyOf(status: ExpiryStatus): number {
  return status.days ?? 9_000_000_000;
}

/** The most urgent of some statuses (smallest days first, undated last); level none when there are none. */
export function mostUrgent(statuses: ExpiryStatus[]): ExpiryStatus {
  let first: ExpiryStatus = { level: 'none' };
  for (const status of statuses) if (urgencyOf(status) < urgencyOf(first)) first = status;
  return first;
}

const warningColours = { color: theme.warnInk, bg: theme.warnSoft } as const;

/** The words and colours of a date's expiry badge; null for a date with no level. */
export function expiryBadge(date: unknown, today: string = todayIso): StatusBadge | null {
  const status = expiryStatus(date, today);
  const days = status.days ?? 0;
  switch (status.level) {
    case 'expired':
      return { label: `EXPIRED ${-days}d AGO`, color: theme.onDark, bg: theme.red };
    case 'warning':
      return { label: days === 0 ? 'EXPIRES TODAY' : `EXPIRES IN ${days}d`, ...warningColours };
    case 'ok':
      return { label: `VALID · ${formatDate(date)}`, color: theme.green, bg: theme.greenSoft };
    default:
      return null;
  }
}

/** Every expired or expiring item of the state, the longest overdue first, then the soonest due. */
export function collectExpiries(state: AppState, today: string = todayIso): ExpiryItem[] {
  const items: ExpiryItem[] = [];
  const add = (scope: ExpiryScope, label: string, date: string) => {
    const status = expiryStatus(date, today);
    if (status.level === 'expired' || status.level === 'warning') items.push({ scope, label, date, status });
  };

  for (const doc of state.companyDocs) add('Company document', doc.label, doc.expiryDate);
  for (const person of state.people) {
    add('Medical certificate', person.name || 'Unnamed worker', person.medicalExpiry);
    for (const cert of person.certs) {
      add('Competency', `${person.name || 'Unnamed'} — ${cert.label || 'certificate'}`, cert.expiry);
    }
  }
  for (const { fields } of state.projects) {
    add(
      'Instrument calibration',
      `${fields.projectNo || 'Project'} — ${fields.cameraModel || 'instrument'}`,
      fields.cameraCalDue,
    );
  }

  // Array sort is stable: items due on the same day keep their collected order.
  return items.sort((a, b) => urgencyOf(a.status) - urgencyOf(b.status));
}
