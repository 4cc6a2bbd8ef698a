// Dates are text "YYYY-MM-DD". One strict reader serves every caller: a text names a date only when it has
// exactly that form, a year from 0001 and a day that exists in its month. Day counts are taken on the
// calendar (day numbers), never from milliseconds, so clock changes cannot shift them.

export interface CalendarDate {
  year: number;
  month: number; // 1..12
  day: number; // 1..31
}

const isoForm = /^(\d{4})-(\d{2})-(\d{2})$/;

export const monthNames = [
  'January',
  'February',
  'March',
  'April',
  'May',
  'June',
  'July',
  'August',
  'September',
  'October',
  'November',
  'December',
] as const;

const monthLengths = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];

export function isLeapYear(year: number): boolean {
  return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;
}

export function daysInMonth(year: number, month: number): number {
  return month === 2 && isLeapYear(year) ? 29 : monthLengths[month - 1];
}

/** Reads a date text; anything that is not exactly an existing "YYYY-MM-DD" date gives null. */
export function parseIsoDate(text: unknown): CalendarDate | null {
  if (typeof text !== 'string') return null;
  const m = isoForm.exec(text);
  if (!m) return null;
  const year = Number(m[1]);
  const month = Number(m[2]);
  const day = Number(m[3]);
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return null;
  return { year, month, day };
}

/** Writes a calendar date as "YYYY-MM-DD"; years past 9999 cannot be written and give "". */
export function isoFromParts(year: number, month: number, day: number): string {
  if (year < 1 || year > 9999) return '';
  return `${String(year).padStart(4, '0')}-${String(month).padStart(2, '0')}-${String(day).padStart(2, '0')}`;
}

/**
 * The calendar date that lies the given months and days after the first of the given year and month, with
 * months and days rolling over. Worked in UTC on day numbers, so no time zone enters it.
 */
export function rollDate(year: number, monthOffset: number, dayOffset: number): string {
  const d = new Date(0);
  d.setUTCFullYear(year, monthOffset, 1 + dayOffset);
  return isoFromParts(d.getUTCFullYear(), d.getUTCMonth() + 1, d.getUTCDate());
}

/** Day number of a calendar date (days since 1970-01-01), for calendar-day arithmetic. */
export function dayNumber(date: CalendarDate): number {
  const d = new Date(0);
  d.setUTCFullYear(date.year, date.month - 1, date.day);
  return Math.round(d.getTime() / 86_400_000);
}

/** Whole calendar days from one date text to another; null when either names no date. */
export function daysBetween(from: string, to: string): number | null {
  const a = parseIsoDate(from);
  const b = parseIsoDate(to);
  if (!a || !b) return null;
  return dayNumber(b) - dayNumber(a);
}

/** The local calendar date of a moment, as "YYYY-MM-DD". */
export function localIsoDate(moment: Date): string {
  return isoFromParts(moment.getFullYear(), moment.getMonth() + 1, moment.getDate());
}

/** The local date on which the page was loaded; taken once and never refreshed. */
export const todayIso: string = localIsoDate(new Date());

/** "05 March 2026"; "—" for an empty or missing value and for "—"; a text that names no date comes back unchanged. */
export function formatDate(value: unknown): string {
  if (value === undefined || value === null || value === '' || value === '—') return '—';
  const text = typeof value === 'string' ? value : String(value);
  const date = parseIsoDate(text);
  if (!date) return text;
  return `${String(date.day).padStart(2, '0')} ${monthNames[date.month - 1]} ${String(date.year).padStart(4, '0')}`;
}

/** As formatDate, but empty text where formatDate shows "—" for an empty value. */
export function formatDateOrBlank(value: unknown): string {
  if (value === undefined || value === null || value === '') return '';
  return formatDate(value);
}

/** Day of the week of a calendar date, counted from Monday (0) to Sunday (6). */
export function weekdayOf(date: CalendarDate): number {
  // 1970-01-01, day number 0, was a Thursday
  return (((dayNumber(date) + 3) % 7) + 7) % 7;
}
