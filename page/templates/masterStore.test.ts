import { describe, expect, it } from 'vitest';
import { masterTemplateOf, masterTemplates } from './masterTemplates';
import { masterCatalogue } from './masterCatalogue';
import { checkMaster } from './masterConventions';
import { mergeTemplate, placeholderKeys } from './merge';
import { signatureImage, signOffDate } from './signOffRows';
import { freshCompany } from '../records/company';
import { normaliseProject } from '../catalogue/safetyFiles';

const codes = Object.keys(masterTemplates);
const signature = 'data:image/png;base64,AAAA';
const signatureStart = '<img class="sig-img"';

describe('the master store', () => {
  it('holds the fourteen appointment letters, in register order, each under a catalogue code', () => {
    for (const code of [
      'B01',
      'B03',
      'B04',
      'B05',
      'B06',
      'B07',
      'B08',
      'B09',
      'B10',
      'B11',
      'B12',
      'B13',
      'B14',
      'B15',
    ]) {
      expect(typeof masterTemplateOf(code), code).toBe('string');
    }
    expect(codes).toEqual(masterCatalogue.map((row) => row.code).filter((code) => codes.includes(code)));
  });

  it.each(['C16', 'B02', 'D18', 'C03', 'A01', 'constructor', '__proto__', 'toString'])(
    'finds no master for %s',
    (code) => {
      expect(masterTemplateOf(code)).toBeUndefined();
    },
  );

  it('holds exactly the 45 masters of the catalogue', () => {
    expect(codes).toHaveLength(45);
    expect(codes).toEqual(masterCatalogue.map((row) => row.code));
  });

  it('uses every placeholder key in some master', () => {
    const used = new Set(codes.flatMap((code) => masterTemplates[code].match(/\{\{[A-Z0-9_]+\}\}/g) ?? []));
    expect(placeholderKeys.filter((key) => !used.has(key))).toEqual([]);
  });

  // A safety file whose own dates all differ from each other and from the fixed sign-off date.
  const datedFile = normaliseProject({
    fields: { fileDate: '2026-03-09', startDate: '2026-03-16', endDate: '2026-09-30' },
  });
  const company = freshCompany();
  const fileDate = '09 March 2026';
  const count = (text: string, literal: string) => text.split(literal).length - 1;

  it('signs every company row of the catalogue beside the fixed date, and nothing else', () => {
    for (const row of masterCatalogue) {
      const merged = mergeTemplate(masterTemplates[row.code], datedFile, row.code, company, signature);
      const signedRows = (merged.match(/<tr[\s>][\s\S]*?<\/tr>/g) ?? []).filter((tr) => tr.includes(signatureStart));
      const companyRows = row.signOff.filter((cells) => cells.includes(signatureImage)).length;
      expect([signedRows.length, count(merged, signatureStart)], row.code).toEqual([companyRows, companyRows]);
      for (const tr of signedRows) expect(tr, row.code).toContain(signOffDate);
    }
  });

  it("prints the fixed date unchanged whatever the file's dates, and the file's date only where {{DATE}} stands", () => {
    let printed = 0;
    for (const code of codes) {
      const text = masterTemplates[code];
      const merged = mergeTemplate(text, datedFile, code, company, signature);
      expect(count(merged, signOffDate), code).toBe(count(text, signOffDate));
      printed += count(merged, fileDate);
      // Without its {{DATE}} spots a master shows nothing of the file's compilation date.
      const undated = mergeTemplate(text.split('{{DATE}}').join(''), datedFile, code, company, signature);
      expect(count(undated, fileDate), code).toBe(0);
    }
    expect(printed).toBeGreaterThan(0);
  });

  it('lists every placeholder key once, and the masters use no key it does not list', () => {
    expect(new Set(placeholderKeys).size).toBe(placeholderKeys.length);
    const known = new Set<string>(placeholderKeys);
    const used = new Set(codes.flatMap((code) => masterTemplates[code].match(/\{\{[A-Z0-9_]+\}\}/g) ?? []));
    expect([...used].filter((key) => !known.has(key))).toEqual([]);
  });
});

describe.each(codes)('master %s', (code) => {
  const text = masterTemplates[code];

  it('follows the markup conventions and its catalogue row', () => {
    expect(checkMaster(code, text)).toEqual([]);
  });

  it('merges to text with no placeholder left, with and without a signature', () => {
    for (const sig of [signature, '']) {
      const merged = mergeTemplate(text, normaliseProject({}), code, freshCompany(), sig);
      expect(merged).not.toContain('{{');
      expect(merged.includes('<img'), `signature ${sig ? 'shown' : 'removed'}`).toBe(
        sig !== '' && text.includes('sig-img'),
      );
    }
  });
});
