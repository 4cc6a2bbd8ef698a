import { describe, expect, it } from 'vitest';
import { checkMaster } from './masterConventions';
import { masterTemplates } from './masterTemplates';

// Each case breaks one rule in a copy of a compliant letter; the check must name the breach.
const b03 = masterTemplates.B03;
const b08 = masterTemplates.B08;

const once = (text: string, from: string, to: string) => {
  if (!text.includes(from)) throw new Error(`fixture lacks ${from}`);
  return text.replace(from, to);
};

describe('checkMaster', () => {
  it('passes a compliant letter', () => {
    expect(checkMaster('B03', b03)).toEqual([]);
  });

  it.each([
    [
      'a heading element',
      once(b03, '<p><strong>2. Purpose', '<h2><strong>2. Purpose').replace(
        'Purpose of this appointment</strong></p>',
        'Purpose of this appointment</strong></h2>',
      ),
      'element <h2> not allowed',
    ],
    ['a link', once(b03, 'Manage all', '<a href="x">x</a> Manage all'), 'element <a> not allowed'],
    [
      'a class on a cell',
      once(b03, '<td><strong>Appointee name', '<td class="x"><strong>Appointee name'),
      'attribute class="x" not allowed',
    ],
    [
      'a row without class',
      once(b03, '<tr class="even"><td><strong>Identity', '<tr><td><strong>Identity'),
      'row without class',
    ],
    [
      'broken alternation',
      once(b03, '<tr class="even"><td><strong>Identity', '<tr class="odd"><td><strong>Identity'),
      'body row 2 has class "odd"',
    ],
    [
      'a placeholder in a tag',
      once(b03, '<td><strong>Appointee name', '<td title="{{CEO_NAME}}"><strong>Appointee name'),
      'placeholder inside a tag',
    ],
    [
      'a project value without emphasis',
      once(b03, '<em>{{PROJECT_NO}}</em>', '{{PROJECT_NO}}'),
      '{{PROJECT_NO}} does not stand alone in <em>',
    ],
    [
      'a company value in emphasis',
      once(b03, '{{CEO_NAME}} — {{CEO_TITLE}}', '<em>{{CEO_NAME}}</em> — {{CEO_TITLE}}'),
      'company placeholder {{CEO_NAME}} in <em>',
    ],
    ['an unknown placeholder', once(b03, 'Manage all', '{{FOO}} Manage all'), 'unknown placeholder {{FOO}}'],
    [
      'a placeholder the row does not list',
      once(b03, 'Manage all', '{{SCOPE}} Manage all'),
      'placeholders not in the catalogue: {{SCOPE}}',
    ],
    ['a listed placeholder missing', b03.split('{{DOC_PREFIX}}').join('CO-SF'), 'placeholders missing: {{DOC_PREFIX}}'],
    ['a gap in the headings', once(b03, '4. Authority', '5. Authority'), 'section heading 5 where 4 was due'],
    [
      'a missing heading',
      once(b03, '<p><strong>5. Competence</strong></p>', ''),
      '5 section headings, catalogue says 6',
    ],
    ['no final newline', b03.trimEnd(), 'does not end with a newline'],
    ['a raw ampersand', once(b03, 'Manage all', 'Safety & Manage all'), '"&" in text'],
    [
      'two paragraphs in a list item',
      once(b03, '<li><p>Manage all', '<li><p>x</p><p>Manage all'),
      'list item is not one paragraph',
    ],
    [
      'a sign-off row out of order',
      once(b03, 'Accepted by (Appointee)', 'Accepted by (appointee)'),
      'sign-off table differs',
    ],
    [
      'sign-off widths of the other set',
      once(b03, '<col style="width: 18%" />', '<col style="width: 17%" />'),
      'sign-off table differs',
    ],
    [
      'a second signature image',
      once(b03, 'Manage all', '<img class="sig-img" src="{{CEO_SIG_SRC}}" alt="signature" /> Manage all'),
      '2 signature images, expected 1',
    ],
    ['a self-closing paragraph', once(b03, '<p><strong>5.', '<p /><p><strong>5.'), 'self-closing'],
    ['an unclosed element', once(b03, '</ul>', ''), 'unclosed <ul>'],
    [
      'a paragraph straight in a list',
      once(b03, '<li><p>Manage all', '<p>x</p><li><p>Manage all'),
      '<p> directly inside <ul>',
    ],
    [
      'column shares that do not add up',
      once(b03, '<col style="width: 67%" />', '<col style="width: 50%" />'),
      'column shares add up to 82',
    ],
    [
      'a full-width table outside the hazard tables',
      once(b03, '<table>', '<table style="width:100%;">'),
      'attribute style="width:100%;" not allowed',
    ],
  ])('finds %s', (_, text, problem) => {
    expect(checkMaster('B03', text).join('\n')).toContain(problem);
  });

  it('holds each master to its own row', () => {
    expect(checkMaster('B03', b08)).toContain('7 section headings, catalogue says 6');
    expect(checkMaster('C16', b03)).toEqual(['C16 is not a master of the catalogue']);
  });
});
