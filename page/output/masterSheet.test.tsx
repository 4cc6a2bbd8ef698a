// @vitest-environment jsdom
import { render } from '@testing-library/react';
import type { Project } from '../records/records';
import { freshCompany } from '../records/company';
import { normaliseProject } from '../catalogue/safetyFiles';
import { MasterDocumentSheet, tagTables } from './masterSheet';
import type { ShownEntry } from './sheet';

vi.mock('../templates/masterTemplates', () => ({
  masterTemplateOf: (code: string) =>
    ({
      A04:
        '<p><strong>1. Policy</strong></p><p>{{COMPANY_NAME}} commits.</p>' +
        '<table><colgroup><col style="width: 50%" /><col style="width: 50%" /></colgroup><tbody><tr class="odd"><td>Signed</td>' +
        '<td><img class="sig-img" src="{{CEO_SIG_SRC}}" alt="signature" /></td></tr></tbody></table>',
    })[code],
}));

const cols = (n: number) => '<colgroup>' + '<col style="width: 10%" />'.repeat(n) + '</colgroup>';

describe('table tagging', () => {
  test.each([
    ['no table', '<p>x</p>', '<p>x</p>'],
    [
      'one bare five-column table becomes the signature table',
      `<table>${cols(5)}</table>`,
      `<table class="sig-table">${cols(5)}</table>`,
    ],
    [
      'a bare six-column table is wide; the last table is also the signature table, sig-table first',
      `<table>${cols(6)}</table><table>${cols(13)}</table>`,
      `<table class="wide-matrix">${cols(6)}</table><table class="sig-table wide-matrix">${cols(13)}</table>`,
    ],
    [
      'a table with attributes is never wide; as the last table it takes sig-table ahead of its attributes',
      `<table style="width:100%;">${cols(13)}</table>`,
      `<table class="sig-table" style="width:100%;">${cols(13)}</table>`,
    ],
    [
      'tagged text stays as it is',
      `<table class="sig-table wide-matrix">${cols(6)}</table>`,
      `<table class="sig-table wide-matrix">${cols(6)}</table>`,
    ],
    [
      'colgroup does not count as a column',
      `<table><colgroup>${'<col/>'.repeat(5)}</colgroup></table><p/>`,
      `<table class="sig-table"><colgroup>${'<col/>'.repeat(5)}</colgroup></table><p/>`,
    ],
  ])('%s', (_name, html, tagged) => {
    expect(tagTables(html)).toBe(tagged);
  });
});

const company = { ...freshCompany(), name: 'Karoo & Sons', prefix: 'ABC-SF' };
const doc = (rev = '01'): ShownEntry => ({
  id: 'A04',
  section: 'A',
  code: 'A04',
  title: 'SHE Policy Statement',
  rev,
  revDate: '2026-03-05',
  kind: 'template',
  docNo: 'ABC-SF-A04',
});
const project = (overrides: Record<string, unknown> = {}): Project => normaliseProject({ id: 'p', overrides });
const sig = 'data:image/png;base64,AAAA';

function show(p: Project, entry = doc(), sigSrc = sig) {
  const { container } = render(
    <MasterDocumentSheet doc={entry} project={p} company={company} sigSrc={sigSrc} logoSrc="" />,
  );
  const content = container.querySelector('[data-doccontent]');
  // The heading block follows the title block at the head of the sheet; its first line is the number line.
  const heading =
    container.querySelector('section.sheet')?.firstElementChild?.children[1]?.firstElementChild?.textContent;
  return { container, content, heading };
}

describe('master document sheet', () => {
  test('the merged master: escaped values, tagged tables, the signature, one content element', () => {
    const { container, content, heading } = show(project());
    expect(container.querySelectorAll('.doc-content')).toHaveLength(1);
    expect(content?.getAttribute('data-doccontent')).toBe('A04');
    expect(content?.textContent).toContain('Karoo & Sons commits.');
    expect(content?.querySelector('table')?.className).toBe('sig-table');
    expect(content?.querySelector('img.sig-img')?.getAttribute('src')).toBe(sig);
    expect(heading).toBe('ABC-SF-A04 · REV 01');
  });

  test('without a stored signature, or with a remote one, the signature image is dropped', () => {
    expect(show(project(), doc(), '').content?.querySelector('img')).toBeNull();
    expect(show(project(), doc(), 'https://remote.invalid/s.png').content?.querySelector('img')).toBeNull();
  });

  test('a saved edit shows as saved, sanitised, with the modified mark', () => {
    const html =
      '<p onclick="alert(1)">Own text</p><script>window.x=1</script><img src="https://remote.invalid/t.png"><table class="sig-table"><tbody><tr class="odd"><td>k</td></tr></tbody></table>';
    const { content, heading } = show(project({ A04: { html, date: '2026-03-19' } }));
    expect(heading).toBe('ABC-SF-A04 · REV 01a · MODIFIED 19 March 2026 — THIS PROJECT ONLY');
    expect(content?.textContent).toContain('Own text');
    expect(content?.textContent).not.toContain('commits');
    expect(content?.innerHTML).not.toMatch(/script|onclick|remote\.invalid/);
    for (const img of Array.from(content?.querySelectorAll('img') ?? []))
      expect(img.getAttribute('src') ?? '').toMatch(/^(data:image\/|$)/);
    expect(content?.querySelector('table')?.className).toBe('sig-table');
  });

  test('a saved edit is not tagged again: the table left last after the user removed the signature table stays plain', () => {
    const html = `<p>x</p><table>${cols(6)}</table>`;
    const { content } = show(project({ A04: { html, date: '2026-03-19' } }));
    expect(content?.querySelector('table')?.className).toBe('');
  });

  test('an entry with revision "—" and a saved edit shows the number followed by the modified mark', () => {
    const { heading } = show(project({ A04: { html: '<p>x</p>', date: '2026-03-19' } }), doc('—'));
    expect(heading).toBe('ABC-SF-A04 · MODIFIED 19 March 2026 — THIS PROJECT ONLY');
  });

  test.each([
    ['empty', ''],
    ['blank', '  \n '],
    ['missing', null],
  ])('a saved edit with %s HTML is no edit', (_n, html) => {
    const { content, heading } = show(project({ A04: { html, date: '2026-03-19' } }));
    expect(heading).toBe('ABC-SF-A04 · REV 01');
    expect(content?.textContent).toContain('commits');
  });

  test('an entry without a master text renders nothing', () => {
    const { container } = render(
      <MasterDocumentSheet
        doc={{ ...doc(), id: 'C16', code: 'C16' }}
        project={project()}
        company={company}
        sigSrc=""
        logoSrc=""
      />,
    );
    expect(container.innerHTML).toBe('');
  });
});
