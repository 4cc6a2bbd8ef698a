import { describe, expect, it } from 'vitest';
import {
  daysBetween,
  formatDate,
  formatDateOrBlank,
  localIsoDate,
  parseIsoDate,
  rollDate,
  todayIso,
  weekdayOf,
} from './dates';

describe('parseIsoDate', () => {
  it.each([
    ['2026-03-05', { year: 2026, month: 3, day: 5 }],
    ['2024-02-29', { year: 2024, month: 2, day: 29 }],
    ['0001-01-01', { year: 1, month: 1, day: 1 }],
  ])('reads %s', (text, parts) => expect(parseIsoDate(text)).toEqual(parts));

  it.each([
    '',
    '2026-13-01',
    '2026-00-10',
    '2026-02-30',
    '2023-02-29',
    '2026-04-31',
    '0000-01-01',
    '2026-3-5',
    ' 2026-03-05',
    '2026-03-05T00:00',
    '05/03/2026',
    'tomorrow',
    '+02026-03-05',
  ])('refuses %j', (text) => expect(parseIsoDate(text)).toBeNull());

  it.each([null, undefined, 20260305, {}, []])('refuses the non-text %j', (value) =>
    expect(parseIsoDate(value)).toBeNull(),
  );
});

describe('formatDate', () => {
  it.each([
    ['2026-03-05', '05 March 2026'],
    ['2025-12-31', '31 December 2025'],
    ['', '—'],
    [undefined, '—'],
    [null, '—'],
    ['—', '—'],
    ['2026-13-01', '2026-13-01'],
    ['2026-02-30', '2026-02-30'],
    ['plain words', 'plain words'],
    [42, '42'],
  ])('%j gives %j', (value, shown) => expect(formatDate(value)).toBe(shown));

  it('formatDateOrBlank leaves an empty value blank and formats the rest', () => {
    expect(formatDateOrBlank('')).toBe('');
    expect(formatDateOrBlank(undefined)).toBe('');
    expect(formatDateOrBlank('2026-01-09')).toBe('09 January 2026');
    expect(formatDateOrBlank('—')).toBe('—');
  });
});

describe('calendar arithmetic', () => {
  it.each([
    ['2026-03-28', '2026-03-30', 2], // across the European clock change
    ['2026-10-24', '2026-10-26', 2],
    ['2018-11-03', '2018-11-05', 2], // a zone whose clocks once jumped at midnight
    ['2026-12-31', '2026-12-16', -15],
    ['2024-02-28', '2024-03-01', 2],
    ['2026-01-01', 'nope', null],
  ])('%s to %s is %j days', (from, to, days) => expect(daysBetween(from, to)).toBe(days));

  it.each([
    [2026, 0, 0, '2026-01-01'],
    [2026, 12, 0, '2027-01-01'],
    [2026, -1, 9, '2025-12-10'],
    [2026, 0, -1, '2025-12-31'],
    [50, 0, 0, '0050-01-01'],
    [9999, 12, 0, ''],
  ])('rollDate(%i, %i, %i) is %j', (y, m, d, iso) => expect(rollDate(y, m, d)).toBe(iso));

  it('todayIso is the local date of the page load', () => {
    expect(todayIso).toBe(localIsoDate(new Date()));
    expect(localIsoDate(new Date(2026, 2, 5, 23, 59))).toBe('2026-03-05');
    expect(localIsoDate(new Date(2026, 2, 6, 0, 0))).toBe('2026-03-06');
  });
});

describe('weekdayOf', () => {
  it.each([
    ['2026-03-01', 6], // a Sunday
    ['2026-03-02', 0],
    ['2024-02-29', 3],
    ['1969-12-31', 2], // before day number 0
    ['0001-01-01', 0],
  ])('%s is day %i of the week counted from Monday', (text, weekday) => {
    expect(weekdayOf(parseIsoDate(text)!)).toBe(weekday);
  });
});
