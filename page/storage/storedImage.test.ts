import { describe, expect, it } from 'vitest';
import { storedImage } from './storedImage';

describe('storedImage', () => {
  const files = {
    logo: 'data:image/png;base64,AAAA',
    scan: 'blob:app://localhost/1',
    page: 'https://elsewhere.example/a.png',
    note: 'data:text/html;base64,PHA+',
  };
  it.each([
    ['an inline image', 'logo', files.logo],
    ['a blob of the page', 'scan', files.scan],
    ['an address outside the page', 'page', ''],
    ['a data URL that is not an image', 'note', ''],
    ['an id the map does not hold', 'gone', ''],
    ['a member of every object', 'toString', ''],
    ['no id', '', ''],
    ['an absent id', undefined, ''],
  ])('%s', (_case, id, shown) => {
    expect(storedImage(files, id)).toBe(shown);
  });
});
