// Filling a master document for one register entry of one safety file, and the two numbers every screen and
// sheet shows: an entry's document number and the register's control number.
//
// A master document is HTML with placeholders such as {{COMPANY_NAME}}. The merge builds the entry's
// placeholder map from the company profile, the safety file and the entry's appointee, fills the sign-off
// rows row by row (blank where a value is empty, for hand-writing), fills the rest of the text ("—" where a
// value is empty) and removes the signature images when there is no scanned signature. All functions here
// are pure. The company and the safety file are prepared records (see `AppState`), so their members are read as
// typed.
import type { CompanyProfile, Project, ProjectFields, RegionalContact, RegisterEntry } from '../records/records';
import type { CompanyTextMember } from '../records/company';
import { formatDateOrBlank } from '../records/dates';
import { abbreviateName } from '../records/names';
import { escapeHtml } from '../shell/html';
import { bodyRows, cells } from './masterBlocks';

/** The 44 placeholders, in the order in which they are substituted. */
export const placeholderKeys = [
  // From the company profile and the scanned signature.
  '{{COMPANY_NAME}}',
  '{{COMPANY_SHORT}}',
  '{{COMPANY_TEL}}',
  '{{COMPANY_MOBILE}}',
  '{{COMPANY_TOWN}}',
  '{{COMPANY_REGION}}',
  '{{CEO_NAME}}',
  '{{CEO_INITIAL}}',
  '{{CEO_TITLE}}',
  '{{CEO_TITLE_UPPER}}',
  '{{CEO_PHONE}}',
  '{{DIRECTOR2_NAME}}',
  '{{DIRECTOR2_TITLE}}',
  '{{DIRECTOR2_TITLE_UPPER}}',
  '{{DIRECTOR2_PHONE}}',
  '{{DOC_PREFIX}}',
  '{{REGIONAL_CONTACT_ROWS}}',
  '{{CEO_SIG_SRC}}',
  // From the safety file and the entry's appointee.
  '{{PROJECT_NO}}',
  '{{PROJECT_NAME}}',
  '{{CLIENT_COMPANY}}',
  '{{CLIENT_CONTACT}}',
  '{{CLIENT_DESIGNATION}}',
  '{{CLIENT_PHONE}}',
  '{{SITE_NAME}}',
  '{{SITE_ADDRESS}}',
  '{{SCOPE}}',
  '{{START_DATE}}',
  '{{END_DATE}}',
  '{{DATE}}',
  '{{DURATION}}',
  '{{CORLITH_SUPERVISOR}}',
  '{{SUPERVISOR_NAME}}',
  '{{CM_NAME}}',
  '{{SITE_EMERGENCY_NO}}',
  '{{ASSEMBLY_POINT}}',
  '{{NEAREST_HOSPITAL}}',
  '{{EFFECTIVE_DATE}}',
  '{{REVIEW_DATE}}',
  '{{APPOINTEE_NAME}}',
  '{{APPOINTEE_ID}}',
  '{{APPOINTEE_DESIGNATION}}',
  '{{NAME}}',
  '{{DESIGNATION}}',
] as const;

export type PlaceholderKey = (typeof placeholderKeys)[number];

/** One placeholder and its value (raw text; it is escaped when it is inserted). */
export type PlaceholderPair = readonly [key: PlaceholderKey, value: string];

/** The ordered placeholder pairs of one register entry of one safety file; the order is the substitution order. */
export type PlaceholderMap = PlaceholderPair[];

/** The prefix of document numbers when the company has set none. */
export const fallbackDocPrefix = 'CO-SF';

/** The placeholder whose value is markup (table rows built here, their texts already escaped). */
const markupKey: PlaceholderKey = '{{REGIONAL_CONTACT_ROWS}}';

/** What an empty value prints in the body of a master document. */
const emptyMark = '—';

function orElse(first: string, second: string): string {
  return first === '' ? second : first;
}

/** A stored date as a long date ("05 March 2026"); empty or "—" gives "", text that names no date stays. */
function dateText(stored: string): string {
  return stored === emptyMark ? '' : formatDateOrBlank(stored);
}

/** The company's document prefix, else "CO-SF". */
export function docPrefix(company: CompanyProfile): string {
  return orElse(company.prefix, fallbackDocPrefix);
}

/**
 * The document number of a register entry: the company's prefix (else "CO-SF"), "-" and the register code.
 * A code given as text is used unchanged, so custom register lines number like built-in ones.
 */
export function formatDocNo(company: CompanyProfile, entry: Pick<RegisterEntry, 'code'> | string): string {
  const code = typeof entry === 'string' ? entry : entry.code;
  return `${docPrefix(company)}-${code}`;
}

/** The control number of the document register itself, for example "CO-SF-REG". */
export function registerControlNo(company: CompanyProfile): string {
  return `${docPrefix(company)}-REG`;
}

/** Only an inline image may stand in the signature's source; anything else counts as no signature. */
function signatureSource(sigSrc: string | null | undefined): string {
  const src = sigSrc ?? '';
  return src.startsWith('data:image/') ? src : '';
}

/**
 * One table row per regional contact that has a service or a number. The rows follow the three fixed rows
 * of the contact list, so their classes alternate from "even".
 */
function regionalContactRows(contacts: RegionalContact[]): string {
  const rows = contacts
    .filter((contact) => contact.service !== '' || contact.number !== '')
    .map((contact) => cells([escapeHtml(contact.service), escapeHtml(contact.number)]));
  return bodyRows(rows, 3);
}

/** The first 18 pairs: the company profile and the scanned signature. */
export function companyPlaceholders(company: CompanyProfile, sigSrc?: string | null): PlaceholderMap {
  const c = (key: CompanyTextMember) => company[key];
  const ceoTitle = orElse(c('ceoTitle'), 'Managing Director');
  return [
    ['{{COMPANY_NAME}}', c('name')],
    ['{{COMPANY_SHORT}}', orElse(c('short'), c('name'))],
    ['{{COMPANY_TEL}}', c('tel')],
    ['{{COMPANY_MOBILE}}', c('mobile')],
    ['{{COMPANY_TOWN}}', c('town')],
    ['{{COMPANY_REGION}}', orElse(c('region'), c('town'))],
    ['{{CEO_NAME}}', c('ceoName')],
    ['{{CEO_INITIAL}}', abbreviateName(c('ceoName'))],
    ['{{CEO_TITLE}}', ceoTitle],
    ['{{CEO_TITLE_UPPER}}', ceoTitle.toUpperCase()],
    ['{{CEO_PHONE}}', c('ceoPhone')],
    ['{{DIRECTOR2_NAME}}', c('dir2Name')],
    ['{{DIRECTOR2_TITLE}}', c('dir2Title')],
    ['{{DIRECTOR2_TITLE_UPPER}}', c('dir2Title').toUpperCase()],
    ['{{DIRECTOR2_PHONE}}', c('dir2Phone')],
    ['{{DOC_PREFIX}}', docPrefix(company)],
    ['{{REGIONAL_CONTACT_ROWS}}', regionalContactRows(company.regionalContacts)],
    ['{{CEO_SIG_SRC}}', signatureSource(sigSrc)],
  ];
}

/** All 44 pairs for one register entry (by id) of one safety file. */
export function projectPlaceholders(
  project: Project,
  entryId: string,
  company: CompanyProfile,
  sigSrc?: string | null,
): PlaceholderMap {
  const f = (key: keyof ProjectFields) => project.fields[key];
  const appointees = project.appointees;
  const appointee = Object.hasOwn(appointees, entryId) ? appointees[entryId] : undefined;
  const constructionManager = Object.hasOwn(appointees, 'B03') ? appointees.B03 : undefined;

  const appointeeName = orElse(appointee?.name ?? '', f('leadName'));
  const appointeeDesignation = orElse(appointee?.designation ?? '', f('leadDesignation'));
  return [
    ...companyPlaceholders(company, sigSrc),
    ['{{PROJECT_NO}}', f('projectNo')],
    ['{{PROJECT_NAME}}', f('projectName')],
    ['{{CLIENT_COMPANY}}', f('clientCompany')],
    ['{{CLIENT_CONTACT}}', f('clientContact')],
    ['{{CLIENT_DESIGNATION}}', f('clientDesignation')],
    ['{{CLIENT_PHONE}}', f('clientPhone')],
    ['{{SITE_NAME}}', f('siteName')],
    ['{{SITE_ADDRESS}}', f('siteAddress')],
    ['{{SCOPE}}', f('scope')],
    ['{{START_DATE}}', dateText(f('startDate'))],
    ['{{END_DATE}}', dateText(f('endDate'))],
    ['{{DATE}}', dateText(f('fileDate'))],
    ['{{DURATION}}', ''],
    ['{{CORLITH_SUPERVISOR}}', company.ceoName],
    ['{{SUPERVISOR_NAME}}', f('leadName')],
    ['{{CM_NAME}}', orElse(constructionManager?.name ?? '', f('leadName'))],
    ['{{SITE_EMERGENCY_NO}}', f('siteEmergencyNo')],
    ['{{ASSEMBLY_POINT}}', f('assemblyPoint')],
    ['{{NEAREST_HOSPITAL}}', f('nearestHospital')],
    ['{{EFFECTIVE_DATE}}', dateText(orElse(f('startDate'), f('fileDate')))],
    ['{{REVIEW_DATE}}', dateText(f('endDate'))],
    ['{{APPOINTEE_NAME}}', appointeeName],
    ['{{APPOINTEE_ID}}', appointee?.id ?? ''],
    ['{{APPOINTEE_DESIGNATION}}', appointeeDesignation],
    ['{{NAME}}', appointeeName],
    ['{{DESIGNATION}}', appointeeDesignation],
  ];
}

/** Every occurrence of a literal replaced by a text, with no pattern syntax ("$&" stays "$&"). */
function replaceAll(text: string, literal: string, replacement: string): string {
  return text.split(literal).join(replacement);
}

/**
 * Substitutes the map's keys in map order, each into the text left by the one before. A value is escaped
 * as it is inserted; an empty value gives `empty` (except the contact rows, whose empty value gives nothing).
 */
function fill(text: string, map: PlaceholderMap, empty: string): string {
  let out = text;
  for (const [key, value] of map) {
    if (!out.includes(key)) continue;
    const shown = value === '' ? (key === markupKey ? '' : empty) : key === markupKey ? value : escapeHtml(value);
    out = replaceAll(out, key, shown);
  }
  return out;
}

/** Fills every placeholder of the map in the text; an empty value prints "—". */
export function fillPlaceholders(text: string, map: PlaceholderMap): string {
  return fill(text, map, emptyMark);
}

const rowFilledKeys = ['{{NAME}}', '{{DESIGNATION}}', '{{DATE}}'];
const clientWords = ['client'];
const acceptanceWords = ['accepted', 'approved', 'acknowledged', 'designated'];

/** The start of the next table row at or after `from`: "<tr" not followed by a letter, digit or underscore. */
function nextRowStart(text: string, from: number): number {
  let at = text.indexOf('<tr', from);
  while (at !== -1 && /[A-Za-z0-9_]/.test(text.charAt(at + 3))) at = text.indexOf('<tr', at + 3);
  return at;
}

/** The map for one sign-off row: the client's contact in client rows, a blank date in acceptance rows. */
function rowMap(row: string, map: PlaceholderMap, fields: ProjectFields): PlaceholderMap {
  const words = row.replace(/<[^>]+>/g, ' ').toLowerCase();
  const isClient = clientWords.some((w) => words.includes(w));
  const isAcceptance = acceptanceWords.some((w) => words.includes(w));
  return map.map(([key, value]): PlaceholderPair => {
    if (isClient && key === '{{NAME}}') return [key, fields.clientContact];
    if (isClient && key === '{{DESIGNATION}}') return [key, fields.clientDesignation];
    if (isAcceptance && key === '{{DATE}}') return [key, ''];
    return [key, value];
  });
}

/** Fills, row by row, each table row that holds {{NAME}}, {{DESIGNATION}} or {{DATE}}, with blanks for empty values. */
function fillSignOffRows(text: string, map: PlaceholderMap, fields: ProjectFields): string {
  let out = '';
  let pos = 0;
  for (let start = nextRowStart(text, 0); start !== -1; start = nextRowStart(text, pos)) {
    const close = text.indexOf('</tr>', start);
    if (close === -1) break;
    const end = close + '</tr>'.length;
    const row = text.slice(start, end);
    const filled = rowFilledKeys.some((key) => row.includes(key)) ? fill(row, rowMap(row, map, fields), '') : row;
    out += text.slice(pos, start) + filled;
    pos = end;
  }
  return out + text.slice(pos);
}

const signatureImageStart = '<img class="sig-img"';

/** Removes every signature image element; the cells that held them stay, empty. */
function removeSignatureImages(text: string): string {
  let out = '';
  let pos = 0;
  for (let at = text.indexOf(signatureImageStart); at !== -1; at = text.indexOf(signatureImageStart, pos)) {
    const close = text.indexOf('>', at);
    if (close === -1) break;
    out += text.slice(pos, at);
    pos = close + 1;
  }
  return out + text.slice(pos);
}

/**
 * The master text merged for one register entry (by id) of one safety file. sigSrc is the data URL of the
 * company's scanned signature, or empty; a source that is not an inline image counts as no signature.
 */
export function mergeTemplate(
  text: string,
  project: Project,
  entryId: string,
  company: CompanyProfile,
  sigSrc?: string | null,
): string {
  const map = projectPlaceholders(project, entryId, company, sigSrc);
  const rowsFilled = fillSignOffRows(text, map, project.fields);
  const merged = fill(rowsFilled, map, emptyMark);
  return signatureSource(sigSrc) === '' ? removeSignatureImages(merged) : merged;
}
