import { describe, expect, it } from 'vitest';
import { riskLibrary } from './activityLibrary';
import { riskBand, riskScore } from './riskDefaults';

describe('riskLibrary', () => {
  it('offers the ten activities in order with their initial and residual bands', () => {
    expect(
      riskLibrary.map((a) => [
        a.activity,
        `${riskScore(a.l, a.s)} ${riskBand(riskScore(a.l, a.s)).label}`,
        `${riskScore(a.rl, a.rs)} ${riskBand(riskScore(a.rl, a.rs)).label}`,
      ]),
    ).toEqual([
      ['Site access, egress & movement on site', '12 HIGH', '4 LOW'],
      ['Manual handling of tools & equipment', '9 MEDIUM', '4 LOW'],
      ['Work in proximity to live electrical equipment', '10 HIGH', '5 MEDIUM'],
      ['Use of hand tools', '6 MEDIUM', '2 LOW'],
      ['Use of portable electrical power tools', '12 HIGH', '3 LOW'],
      ['Work from ladders / stepladders', '12 HIGH', '4 LOW'],
      ['Slips, trips & falls — housekeeping', '9 MEDIUM', '4 LOW'],
      ['Driving to and from site', '10 HIGH', '5 MEDIUM'],
      ['Work in noise zones', '9 MEDIUM', '3 LOW'],
      ['Outdoor work — heat, sun & weather exposure', '9 MEDIUM', '3 LOW'],
    ]);
  });

  it('gives each activity every row member but the id, with controls as one sentence', () => {
    for (const a of riskLibrary) {
      expect(Object.keys(a).sort()).toEqual([
        'activity',
        'controls',
        'hazard',
        'l',
        'persons',
        'risk',
        'rl',
        'rs',
        's',
      ]);
      for (const text of [a.hazard, a.risk, a.persons]) expect(text).not.toBe('');
      expect(a.controls).toMatch(/^[^;]+(; [^;]+)+\.$/);
      expect(a.controls.slice(0, -1)).not.toMatch(/\.\s/);
    }
  });

  it('keeps the references and figures its controls cite', () => {
    const controls = riskLibrary.map((a) => a.controls);
    for (const [i, cited] of [
      [1, ['25 kg', 'SANS 20345']],
      [3, ['s8(2)']],
      [4, ['EMR 10', 'SELV']],
      [5, ['GSR 13A', '4:1', '2 m', 'CR 10']],
      [6, ['CR 27']],
    ] as const) {
      for (const text of cited) expect(controls[i]).toContain(text);
    }
  });
});
