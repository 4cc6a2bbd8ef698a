import { describe, expect, it } from 'vitest';
import { masterTemplateOf, masterTemplates } from './masterTemplates';
import { masterCatalogue } from './masterCatalogue';
import { checkMaster } from './masterConventions';
import { mergeTemplate, placeholderKeys } from './merge';

const codes = Object.keys(masterTemplates);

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

  it('signs 49 company rows and prints the fixed date 64 times across the store', () => {
    const all = codes.map((code) => masterTemplates[code]).join('');
    expect(all.split('<img class="sig-img"').length - 1).toBe(49);
    expect(all.split('06 July 2026').length - 1).toBe(64);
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
      expect(merged.includes('<img'), `signature ${sig ? 'shown' : 'removed'}`).toBe(
        sig !== '' && text.includes('sig-img'),
      );
    }
  });
});
