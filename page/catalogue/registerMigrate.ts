// The register rebuild run at every start: the built-in entries always take their place, kind, source and
// flags from the catalogue, keeping only the user's title, revision and dates; the user's own lines are kept
// behind the last line of their section.
import type { RegisterEntry, RegisterKind } from '../records/records';
import { asRecordList, asText, isRecord } from '../records/coerce';
import { registerCatalogue } from './register';

/** The register's revision, set at every start. */
export const defaultRegisterRev = '01';

const kinds: ReadonlySet<string> = new Set<RegisterKind>([
  'generated',
  'template',
  'bind',
  'client',
  'pending',
  'ragen',
  'msgen',
]);

// A user's own line, with its members as the types readers expect; members beyond these are kept as stored.
function customLine(stored: Record<string, unknown>, id: string): RegisterEntry {
  const code = asText(stored.code);
  const line: RegisterEntry = {
    ...stored,
    id,
    section: asText(stored.section),
    code,
    title: asText(stored.title),
    rev: asText(stored.rev),
    revDate: asText(stored.revDate),
    kind: kinds.has(stored.kind as string) ? (stored.kind as RegisterKind) : 'template',
    custom: true,
  };
  if (stored.reviewDate !== undefined) line.reviewDate = asText(stored.reviewDate);
  return line;
}

function builtInLine(catalogued: RegisterEntry, stored: Record<string, unknown>): RegisterEntry {
  const title = asText(stored.title);
  return {
    ...catalogued,
    title: title.trim() === '' ? catalogued.title : title,
    rev: asText(stored.rev),
    revDate: asText(stored.revDate),
    reviewDate: asText(stored.reviewDate),
  };
}

export function migrateRegister(stored?: unknown): RegisterEntry[] {
  const catalogueIds = new Set(registerCatalogue.map((entry) => entry.id));

  // Index by id (the later of two entries with one id wins); the user's lines in stored order.
  const byId = new Map<string, Record<string, unknown>>();
  for (const entry of asRecordList(stored)) {
    const id = asText(entry.id);
    if (id === '') continue;
    byId.delete(id);
    byId.set(id, entry);
  }
  const custom: RegisterEntry[] = [];
  for (const [id, entry] of byId) {
    if (entry.custom === true && !catalogueIds.has(id)) custom.push(customLine(entry, id));
  }

  const register = registerCatalogue.map((catalogued) => {
    const own = byId.get(catalogued.id);
    return own ? builtInLine(catalogued, own) : { ...catalogued };
  });

  for (const line of custom) {
    let last = -1;
    for (let i = register.length - 1; i >= 0; i--) {
      if (register[i].section === line.section) {
        last = i;
        break;
      }
    }
    if (last < 0) register.push(line);
    else register.splice(last + 1, 0, line);
  }
  return register;
}

const ownCodeForm = /^([A-Z])([0-9]+)$/;

/**
 * The highest number given per section to a line of the user's own: the stored figures (whole numbers only)
 * raised to those of the own lines the register holds.
 */
export function ownCodesGiven(stored: unknown, register: readonly RegisterEntry[]): Record<string, number> {
  const given: Record<string, number> = {};
  if (isRecord(stored)) {
    for (const [section, number] of Object.entries(stored)) {
      if (/^[A-Z]$/.test(section) && Number.isSafeInteger(number) && (number as number) > 0)
        given[section] = number as number;
    }
  }
  for (const entry of register) {
    if (entry.custom !== true) continue;
    const match = ownCodeForm.exec(entry.code);
    if (match && match[1] === entry.section) given[match[1]] = Math.max(given[match[1]] ?? 0, Number(match[2]));
  }
  return given;
}
