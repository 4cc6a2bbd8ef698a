import { describe, expect, it } from 'vitest';
import { registerCatalogue } from './register';
import {
  companyDocTypeOf,
  companyDocTypes,
  expiryHintOf,
  findCompanyDocType,
  newCompanyDocLabel,
} from './companyDocTypes';

describe('companyDocTypes', () => {
  it('names the register company-bound codes, with their expiry flags, then OTHER', () => {
    const companyBound = registerCatalogue.filter((e) => e.kind === 'bind' && e.source === 'company');
    expect(companyDocTypes.map((t) => [t.code, t.expiry])).toEqual([
      ...companyBound.map((e) => [e.code, e.expiry === true]),
      ['OTHER', true],
    ]);
    expect(companyDocTypes.map((t) => t.code)).toEqual([
      'A06',
      'A07',
      'A08',
      'A09',
      'A12',
      'B19',
      'D04',
      'D10',
      'OTHER',
    ]);
  });

  it('keeps the labels of single documents word for word', () => {
    expect(companyDocTypes.map((t) => t.label)).toEqual([
      'Letter of Good Standing (COIDA)',
      'Public Liability Insurance Schedule',
      'SARS Tax Clearance / Tax Compliance Status (incl. PAYE)',
      'Company Registration (CIPC)',
      'OHS Act 85 of 1993 — reference copy',
      'Training / Induction Records',
      "WCl2 — Employer's Report of an Accident (blank form)",
      'Instrument Calibration Certificate',
      'Other company document',
    ]);
  });

  it.each([
    ['D10', 'D10', 'Instrument Calibration Certificate'],
    ['OTHER', 'OTHER', 'New document — edit label'],
    ['Z99', 'OTHER', 'New document — edit label'],
    [undefined, 'OTHER', 'New document — edit label'],
  ])('a document of code %j is of type %s; a new one is labelled %j', (code, typeCode, label) => {
    expect(companyDocTypeOf(code).code).toBe(typeCode);
    expect(newCompanyDocLabel(code)).toBe(label);
  });

  it('finds a type only by its exact code', () => {
    expect(findCompanyDocType('A07')?.label).toBe('Public Liability Insurance Schedule');
    expect(findCompanyDocType('a07')).toBeUndefined();
    expect(findCompanyDocType('C16')).toBeUndefined();
  });

  it('shows the help note beside the expiry date only for types that expire', () => {
    for (const code of ['A09', 'A12', 'B19', 'D04']) expect(expiryHintOf(code)).toBe('');
    expect(expiryHintOf('A06')).toBe(findCompanyDocType('A06')!.hint);
    expect(expiryHintOf('Z99')).toBe(findCompanyDocType('OTHER')!.hint);
    expect(expiryHintOf('Z99')).toMatch(/^Any other document to bind into safety files: BBBEE certificate/);
  });
});
