import { describe, expect, it } from 'vitest';
import { todayIso } from '../records/dates';
import { blankPerson } from '../records/people';
import type { AppState, CompanyDocument, Person } from '../records/records';
import { normaliseProject } from './safetyFiles';
import { prepareStoredState } from '../storage/prepareState';
import { collectExpiries, daysUntil, expiryBadge, expiryStatus, expiryWarningDays } from './expiry';

const today = '2026-03-05';

describe('daysUntil and expiryStatus', () => {
  it.each([
    ['2026-03-05', 'warning', 0],
    ['2026-03-04', 'expired', -1],
    ['2026-04-05', 'warning', 31],
    ['2026-04-06', 'ok', 32],
    ['2025-03-05', 'expired', -365],
    ['2024-02-29', 'expired', -735],
  ])('%s is %s with %d days', (date, level, days) => {
    expect(daysUntil(date, today)).toBe(days);
    expect(expiryStatus(date, today)).toEqual({ level, days });
  });

  it.each(['', '2026-02-30', '2026-13-01', '2026-03', ' 2026-03-05', 'soon', null, undefined, 20260305, {}])(
    '%j names no date: level none without days',
    (date) => {
      expect(daysUntil(date, today)).toBeNull();
      expect(expiryStatus(date, today)).toEqual({ level: 'none' });
    },
  );

  it('counts calendar days across a clock change and a year end', () => {
    // Brazil moved its clocks forward at midnight on 2018-11-04; no local midnight exists that day.
    expect(daysUntil('2018-11-05', '2018-11-03')).toBe(2);
    expect(daysUntil('2019-02-18', '2019-02-16')).toBe(2);
    expect(daysUntil('2027-01-01', '2026-12-31')).toBe(1);
  });

  it('counts from the day the page was loaded when no day is given', () => {
    expect(expiryStatus(todayIso)).toEqual({ level: 'warning', days: 0 });
    expect(expiryStatus('2000-01-01')).toEqual(expiryStatus('2000-01-01', todayIso));
    expect(expiryWarningDays).toBe(31);
  });
});

describe('expiryBadge', () => {
  it.each([
    ['2026-03-05', 'EXPIRES TODAY', '#6b4a00', '#F5DFA9'],
    ['2026-03-04', 'EXPIRED 1d AGO', '#fff', '#C00000'],
    ['2026-02-23', 'EXPIRED 10d AGO', '#fff', '#C00000'],
    ['2026-03-10', 'EXPIRES IN 5d', '#6b4a00', '#F5DFA9'],
    ['2026-04-05', 'EXPIRES IN 31d', '#6b4a00', '#F5DFA9'],
    ['2026-04-06', 'VALID · 06 April 2026', '#0E6E5C', '#E4F0ED'],
  ])('%s reads %j', (date, label, color, bg) => {
    expect(expiryBadge(date, today)).toEqual({ label, color, bg });
  });

  it.each(['', '2026-02-30', undefined])('%j gives no badge', (date) => expect(expiryBadge(date, today)).toBeNull());
});

const doc = (label: string, expiryDate: string): CompanyDocument => ({
  id: label,
  code: 'A06',
  label,
  pages: [],
  issueDate: '',
  expiryDate,
});
const person = (name: string, medicalExpiry: string, certs: [string, string][] = []): Person => ({
  ...blankPerson(name),
  name,
  medicalExpiry,
  certs: certs.map(([label, expiry], i) => ({ id: `${name}-${i}`, label, pages: [], expiry })),
});
const project = (projectNo: string, cameraModel: string, cameraCalDue: string) =>
  normaliseProject({ id: projectNo, fields: { projectNo, cameraModel, cameraCalDue } });
const stateOf = (parts: Partial<AppState>): AppState => ({ ...prepareStoredState({ register: [] }), ...parts });

describe('collectExpiries', () => {
  it('lists expired and expiring items, longest overdue first, ties in collected order', () => {
    const state = stateOf({
      companyDocs: [
        doc('COIDA', '2026-03-10'),
        doc('', '2026-03-05'),
        doc('Valid insurance', '2026-08-01'),
        doc('No date', ''),
      ],
      people: [
        person('', '2026-03-03', [
          ['', '2026-02-23'],
          ['Working at heights', '2026-03-05'],
        ]),
        person('Thabo', '', [['First aid', '2026-03-10']]),
      ],
      projects: [
        project('PRJ-1', 'Imager', '2026-03-05'),
        project('', '', '2026-02-23'),
        project('PRJ-3', 'Meter', '2027-01-01'),
      ],
    });
    expect(collectExpiries(state, today).map((i) => [i.scope, i.label, i.date, i.status.days])).toEqual([
      ['Competency', 'Unnamed — certificate', '2026-02-23', -10],
      ['Instrument calibration', 'Project — instrument', '2026-02-23', -10],
      ['Medical certificate', 'Unnamed worker', '2026-03-03', -2],
      ['Company document', '', '2026-03-05', 0],
      ['Competency', 'Unnamed — Working at heights', '2026-03-05', 0],
      ['Instrument calibration', 'PRJ-1 — Imager', '2026-03-05', 0],
      ['Company document', 'COIDA', '2026-03-10', 5],
      ['Competency', 'Thabo — First aid', '2026-03-10', 5],
    ]);
    expect(collectExpiries(state, today)[0].status).toEqual({ level: 'expired', days: -10 });
  });

  it('lists, of a damaged stored record once prepared, only what kept a readable date', () => {
    const state = prepareStoredState({
      register: [],
      companyDocs: [null, 7, { label: 42, expiryDate: '2026-03-05' }, { expiryDate: 20260305 }],
      people: { not: 'a list' },
      projects: [
        { id: 'P1' },
        { fields: null },
        { fields: { cameraCalDue: '2026-02-30' } },
        { fields: { projectNo: ['x'], cameraCalDue: '2026-03-06' } },
      ],
    });
    expect(collectExpiries(state, today).map((i) => i.label)).toEqual(['42', 'Project — instrument']);
    expect(collectExpiries(prepareStoredState({ register: [] }), today)).toEqual([]);
    expect(
      collectExpiries(
        prepareStoredState({ register: [], people: [{ name: 'Lindiwe', medicalExpiry: '2026-03-01' }] }),
        today,
      ),
    ).toHaveLength(1);
  });
});
