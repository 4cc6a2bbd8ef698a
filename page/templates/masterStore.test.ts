import { describe, expect, it } from 'vitest';
import { masterTemplateOf, masterTemplates } from './masterTemplates';
import { masterCatalogue } from './masterCatalogue';
import { checkMaster } from './masterConventions';
import { mergeTemplate, placeholderKeys } from './merge';

const codes = Object.keys(masterTemplates);

describe('the master store', () => {
  it('holds the fourteen appointment letters, in register order, each under a catalogue code', () => {
    for (const code of ['B01', 'B03', 'B04', 'B05', 'B06', 'B07', 'B08', 'B09', 'B10', 'B11', 'B12', 'B13', 'B14', 'B15']) {
      expect(typeof masterTemplateOf(code), code).toBe('string');
    }
    expect(codes).toEqual(masterCatalogue.map((row) => row.code).filter((code) => codes.includes(code)));
  });

  it.each(['C16', 'B02', 'D18', 'C03', 'A01', 'constructor', '__proto__', 'toString'])('finds no master for %s', (code) => {
    expect(masterTemplateOf(code)).toBeUndefined();
  });

  it('lists every placeholder key once in the catalogue of placeholders', () => {
    expect(new Set(placeholderKeys).size).toBe(44);
  });
});

describe.each(codes)('master %s', (code) => {
  const text = masterTemplates[code];

  it('follows the markup conventions and its catalogue row', () => {
    expect(checkMaster(code, text)).toEqual([]);
  });

  it('merges to text with no placeholder left, with and without a signature', () => {
    for (const sig of ['data:image/png;base64,AAAA', '']) {
      const merged = mergeTemplate(text, undefined, code, undefined, sig);
      expect(merged).not.toContain('{{');
      expect(merged.includes('<img'), `signature ${sig ? 'shown' : 'removed'}`).toBe(sig !== '' && text.includes('sig-img'));
    }
  });
});
