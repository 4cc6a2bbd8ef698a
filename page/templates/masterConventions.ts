// The markup rules every built-in master document follows, as a check that lists each breach in words.
// The merge (row pass, signature removal), the table tagging of the document sheet and the print style
// sheet all rely on these rules, so the tests run this check over every master in the store.
import { placeholderKeys } from './merge';
import { catalogueRowOf, fullWidthTableMasters, wideSignOffMasters, type MasterCatalogueRow } from './masterCatalogue';
import { signatureImage } from './signOffRows';
import { masterElements } from '../shell/html';

const allowedElements = new Set(masterElements);
const voidElements = new Set(['col', 'img']);

/** Keys whose values belong to the safety file: they always stand alone in an em element. */
const projectKeys = new Set<string>(placeholderKeys.slice(18));
const knownKeys = new Set<string>(placeholderKeys);

const narrowSignOffWidths = [23, 23, 21, 18, 12];
const wideSignOffWidths = [24, 24, 21, 17, 12];
const signOffHeader =
  '<tr class="header"><th><strong>CAPACITY</strong></th><th><strong>NAME</strong></th><th><strong>DESIGNATION</strong></th><th><strong>SIGNATURE</strong></th><th><strong>DATE</strong></th></tr>';

interface Tag {
  name: string;
  closing: boolean;
  raw: string;
  attributes: [string, string][];
  at: number;
}

const tagPattern = /<(\/?)([a-zA-Z][a-zA-Z0-9]*)((?:\s+[a-zA-Z-]+="[^"]*")*)\s*(\/?)>/y;
const attributePattern = /([a-zA-Z-]+)="([^"]*)"/g;

/** Line breaks and blanks between elements carry no meaning; this drops them for comparisons. */
export function compactMarkup(html: string): string {
  return html.replace(/>\s+</g, '><').trim();
}

/** Splits a master into tags and the text between them; malformed tags are reported. */
function tokenize(text: string, problems: string[]): Tag[] {
  const tags: Tag[] = [];
  let pos = 0;
  while (pos < text.length) {
    const lt = text.indexOf('<', pos);
    const chunk = text.slice(pos, lt === -1 ? text.length : lt);
    checkText(chunk, problems);
    if (lt === -1) break;
    tagPattern.lastIndex = lt;
    const m = tagPattern.exec(text);
    if (!m) {
      problems.push(`malformed tag at ${lt}: ${JSON.stringify(text.slice(lt, lt + 40))}`);
      pos = lt + 1;
      continue;
    }
    const attributes = [...m[3].matchAll(attributePattern)].map((a): [string, string] => [a[1], a[2]]);
    tags.push({ name: m[2], closing: m[1] === '/', raw: m[0], attributes, at: lt });
    if (m[4] === '/' && !voidElements.has(m[2])) problems.push(`<${m[2]} /> written as self-closing`);
    pos = lt + m[0].length;
  }
  return tags;
}

/** Running text writes & as &amp; and > as &gt;; no other entity and no bare < or >. */
function checkText(chunk: string, problems: string[]): void {
  if (chunk.includes('>')) problems.push(`bare ">" in text ${JSON.stringify(chunk.slice(0, 40))}`);
  for (const m of chunk.matchAll(/&([a-zA-Z0-9#]*;?)/g)) {
    if (m[1] !== 'amp;' && m[1] !== 'gt;') problems.push(`"&${m[1]}" in text: write "&amp;"`);
  }
}

function checkAttributes(code: string, tag: Tag, problems: string[]): void {
  if (tag.closing) {
    if (tag.attributes.length) problems.push(`attributes on closing tag ${tag.raw}`);
    return;
  }
  const where = `${tag.raw}`;
  for (const [name, value] of tag.attributes) {
    const ok =
      (tag.name === 'col' && name === 'style' && /^width: \d+%$/.test(value)) ||
      (tag.name === 'tr' && name === 'class' && ['header', 'odd', 'even'].includes(value)) ||
      (tag.name === 'img' && name === 'class' && value === 'sig-img') ||
      (tag.name === 'img' && name === 'src') ||
      (tag.name === 'img' && name === 'alt') ||
      (tag.name === 'th' && name === 'colspan' && value === '4') ||
      (tag.name === 'table' && name === 'style' && value === 'width:100%;' && fullWidthTableMasters.has(code));
    if (!ok) problems.push(`attribute ${name}="${value}" not allowed in ${where}`);
  }
  if (tag.name === 'tr' && !tag.attributes.some(([name]) => name === 'class'))
    problems.push(`row without class: ${where}`);
  if (tag.name === 'img' && tag.raw !== signatureImage) problems.push(`image other than the signature: ${where}`);
  if (tag.name === 'table' && tag.attributes.length === 0 && tag.raw !== '<table>') problems.push(`table tag ${where}`);
}

/** Nesting, table structure and row classes, walked with a stack of open elements. */
function checkStructure(tags: Tag[], problems: string[], family: string): void {
  const open: Tag[] = [];
  interface TableState {
    widths: number[];
    section: string;
    bodyRows: number;
    headRows: number;
    rowCells: number;
  }
  const tables: TableState[] = [];
  for (const tag of tags) {
    if (!allowedElements.has(tag.name)) {
      problems.push(`element <${tag.name}> not allowed`);
      continue;
    }
    const table = tables[tables.length - 1];
    if (tag.closing) {
      const top = open.pop();
      if (!top || top.name !== tag.name) {
        problems.push(`</${tag.name}> closes <${top?.name ?? 'nothing'}>`);
        return;
      }
      if (tag.name === 'table') {
        const sum = table.widths.reduce((a, b) => a + b, 0);
        if (table.widths.length === 0) problems.push('table without colgroup columns');
        else if (sum < 91 || sum > 100) problems.push(`column shares add up to ${sum}`);
        tables.pop();
      }
      if (tag.name === 'thead' || tag.name === 'tbody') table.section = '';
      if (tag.name === 'tr' && table && table.widths.length && table.rowCells !== table.widths.length) {
        problems.push(`row with ${table.rowCells} cells in a table of ${table.widths.length} columns`);
      }
      continue;
    }
    const parent = open[open.length - 1]?.name ?? '';
    const parentRule: Record<string, string[]> = {
      li: ['ul'],
      tr: ['thead', 'tbody'],
      td: ['tr'],
      th: ['tr'],
      col: ['colgroup'],
      colgroup: ['table'],
      thead: ['table'],
      tbody: ['table'],
    };
    if (parentRule[tag.name] && !parentRule[tag.name].includes(parent))
      problems.push(`<${tag.name}> inside <${parent || 'top'}>`);
    const childRule: Record<string, string[]> = {
      ul: ['li'],
      table: ['colgroup', 'thead', 'tbody'],
      thead: ['tr'],
      tbody: ['tr'],
      tr: ['td', 'th'],
      colgroup: ['col'],
    };
    if (childRule[parent] && !childRule[parent].includes(tag.name))
      problems.push(`<${tag.name}> directly inside <${parent}>`);
    if (tag.name === 'p' && parent === 'p') problems.push('paragraph inside a paragraph');
    if (tag.name === 'table' && parent !== '' && family !== 'chart/list') problems.push('nested table');
    if (tag.name === 'table') tables.push({ widths: [], section: '', bodyRows: 0, headRows: 0, rowCells: 0 });
    if (tag.name === 'col') table?.widths.push(Number(/(\d+)%/.exec(tag.attributes[0]?.[1] ?? '')?.[1] ?? 0));
    if (tag.name === 'thead' || tag.name === 'tbody') {
      table.section = tag.name;
      table.bodyRows = 0;
    }
    if (tag.name === 'tr' && table) {
      const cls = tag.attributes.find(([name]) => name === 'class')?.[1] ?? '';
      table.rowCells = 0;
      if (table.section === 'thead') {
        const expected =
          table.headRows === 0 ? 'header' : family === 'risk-assessment master' && table.headRows === 1 ? 'odd' : '';
        if (cls !== expected) problems.push(`head row ${table.headRows + 1} has class "${cls}"`);
        table.headRows += 1;
      } else {
        const expected = table.bodyRows % 2 === 0 ? 'odd' : 'even';
        if (cls !== expected)
          problems.push(`body row ${table.bodyRows + 1} has class "${cls}", expected "${expected}"`);
        table.bodyRows += 1;
      }
    }
    if ((tag.name === 'td' || tag.name === 'th') && table) {
      table.rowCells += Number(tag.attributes.find(([name]) => name === 'colspan')?.[1] ?? 1);
      if (tag.name === 'th' && table.section !== 'thead') problems.push('header cell outside the table head');
      if (tag.name === 'td' && table.section === 'thead') problems.push('body cell in the table head');
    }
    if (!voidElements.has(tag.name)) open.push(tag);
  }
  if (open.length) problems.push(`unclosed <${open.map((t) => t.name).join('>, <')}>`);
}

/** Placeholders: only known keys; never inside a tag except the signature's source; emphasis by key kind. */
function checkPlaceholders(text: string, row: MasterCatalogueRow, signOffStart: number, problems: string[]): void {
  for (const tag of text.matchAll(/<[^>]*>/g)) {
    if (tag[0].includes('{{') && tag[0] !== signatureImage) problems.push(`placeholder inside a tag: ${tag[0]}`);
  }
  const used = new Set<string>();
  for (const m of text.matchAll(/\{\{[^}]*\}\}/g)) {
    const key = m[0];
    if (!knownKeys.has(key)) problems.push(`unknown placeholder ${key}`);
    if (m.index < signOffStart) used.add(key);
    const before = text.slice(0, m.index);
    const inEm = before.endsWith('<em>') && text.startsWith('</em>', m.index + key.length);
    if (projectKeys.has(key) && !inEm) problems.push(`${key} does not stand alone in <em>`);
    if (!projectKeys.has(key) && before.lastIndexOf('<em>') > before.lastIndexOf('</em>'))
      problems.push(`company placeholder ${key} in <em>`);
  }
  for (const m of text.matchAll(/<em>(.*?)<\/em>/gs)) {
    if (!/^\{\{[A-Z0-9_]+\}\}$/.test(m[1]) && row.code !== 'C13')
      problems.push(`<em> without a placeholder: ${m[1].slice(0, 40)}`);
  }
  if (text.includes('{{') && text.replace(/\{\{[A-Z0-9_]+\}\}/g, '').includes('{{')) problems.push('stray "{{"');
  const missing = row.placeholders.filter((key) => !used.has(key));
  const extra = [...used].filter((key) => !row.placeholders.includes(key));
  if (missing.length) problems.push(`placeholders missing: ${missing.join(' ')}`);
  if (extra.length) problems.push(`placeholders not in the catalogue: ${extra.join(' ')}`);
}

/** Section headings: bold-only paragraphs numbered 1, 2, 3 ... without gaps; the first element is heading 1. */
function checkHeadings(text: string, row: MasterCatalogueRow, problems: string[]): void {
  if (!text.startsWith('<p><strong>1. ')) problems.push('does not open with section heading 1');
  if (!text.endsWith('\n')) problems.push('does not end with a newline');
  const numbers = [...text.matchAll(/<p><strong>(\d+)\. [^<]+<\/strong><\/p>/g)].map((m) => Number(m[1]));
  numbers.forEach((n, i) => {
    if (n !== i + 1) problems.push(`section heading ${n} where ${i + 1} was due`);
  });
  if (numbers.length !== row.sections)
    problems.push(`${numbers.length} section headings, catalogue says ${row.sections}`);
}

/** Lists are bulleted, each item exactly one paragraph. */
function checkLists(compact: string, problems: string[]): void {
  for (const m of compact.matchAll(/<li>(.*?)<\/li>/gs)) {
    if (!/^<p>(?:(?!<\/?p>).)*<\/p>$/s.test(m[1]))
      problems.push(`list item is not one paragraph: ${m[1].slice(0, 50)}`);
  }
}

/** The last table is the sign-off table: its columns, head row and the catalogue's rows in order. */
function checkSignOff(code: string, compact: string, row: MasterCatalogueRow, problems: string[]): void {
  const signatures = compact.split(signatureImage).length - 1;
  const companyRows = row.signOff.filter((cells) => cells.includes(signatureImage)).length;
  if (signatures !== companyRows)
    problems.push(`${signatures} signature images, expected ${companyRows} (one per company row)`);
  if (row.signOff.length === 0) return;
  const start = compact.lastIndexOf('<table>');
  const end = compact.indexOf('</table>', start);
  if (start === -1 || end === -1) {
    problems.push('no sign-off table');
    return;
  }
  const widths = wideSignOffMasters.has(code) ? wideSignOffWidths : narrowSignOffWidths;
  const expected =
    '<table><colgroup>' +
    widths.map((w) => `<col style="width: ${w}%" />`).join('') +
    '</colgroup>' +
    `<thead>${signOffHeader}</thead><tbody>` +
    row.signOff.map((cells, i) => `<tr class="${i % 2 === 0 ? 'odd' : 'even'}">${cells}</tr>`).join('') +
    '</tbody></table>';
  const actual = compact.slice(start, end + '</table>'.length);
  if (actual !== expected) problems.push(`sign-off table differs:\n  got      ${actual}\n  expected ${expected}`);
  const after = compact.slice(end + '</table>'.length);
  if (after !== '' && code !== 'A04') problems.push('content after the sign-off table');
}

/** Every breach of the conventions in one master text, in words; empty when it complies. */
export function checkMaster(code: string, text: string): string[] {
  const problems: string[] = [];
  const row = catalogueRowOf(code);
  if (!row) return [`${code} is not a master of the catalogue`];
  const tags = tokenize(text, problems);
  for (const tag of tags) checkAttributes(code, tag, problems);
  checkStructure(tags, problems, row.family);
  checkHeadings(text, row, problems);
  const compact = compactMarkup(text);
  checkLists(compact, problems);
  const signOffStart = row.signOff.length ? compact.lastIndexOf('<table>') : compact.length;
  checkPlaceholders(compact, row, signOffStart, problems);
  checkSignOff(code, compact, row, problems);
  return problems;
}
