// Readers of stored records (the saved state, a restored backup) use these to take a member as the type it
// should have. Stored data may come from an earlier version or be damaged, so a wrong type never throws: it
// falls back to the empty value of the expected type.

/** A plain object (not null, not a list). */
export function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** Text as stored; a finite number becomes its digits; anything else gives the fallback. */
export function asText(value: unknown, fallback = ''): string {
  if (typeof value === 'string') return value;
  if (typeof value === 'number' && Number.isFinite(value)) return String(value);
  return fallback;
}

/** A list of texts (file ids, register ids): members that are not text are left out. */
export function asTextList(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  const out: string[] = [];
  for (const item of value) {
    if (typeof item === 'string') out.push(item);
    else if (typeof item === 'number' && Number.isFinite(item)) out.push(String(item));
  }
  return out;
}

/** The plain-object members of a stored list; anything else in it is left out. */
export function asRecordList(value: unknown): Record<string, unknown>[] {
  return Array.isArray(value) ? value.filter(isRecord) : [];
}

/** A stored map keyed by text, with only the values that are plain objects. */
export function asRecordMap(value: unknown): Record<string, Record<string, unknown>> {
  const out: Record<string, Record<string, unknown>> = {};
  if (!isRecord(value)) return out;
  for (const [key, item] of Object.entries(value)) {
    if (isRecord(item)) out[key] = item;
  }
  return out;
}

/** Receives a description of each member a reader left out, for the log. */
export type DropNote = (what: string) => void;

/**
 * The plain-object members of a stored list, as `asRecordList`, telling `note` of each member left out and of a
 * value that is no list at all (an absent member is no loss and is not told).
 */
export function recordsOf(value: unknown, path: string, note: DropNote): Record<string, unknown>[] {
  if (value === undefined) return [];
  if (!Array.isArray(value)) {
    note(`${path} (${kindOf(value)}, not a list)`);
    return [];
  }
  value.forEach((item, index) => {
    if (!isRecord(item)) note(`${path}[${index}] (${kindOf(item)})`);
  });
  return asRecordList(value);
}

/**
 * Each plain-object member of a stored list read by `read`, which gets the member's place in the stored list
 * (for the log); the other members are left out and told to `note`, as by `recordsOf`.
 */
export function readRecords<T>(
  value: unknown,
  path: string,
  note: DropNote,
  read: (item: Record<string, unknown>, path: string) => T,
): T[] {
  if (!Array.isArray(value)) return recordsOf(value, path, note).map((item) => read(item, path));
  const out: T[] = [];
  value.forEach((item, index) => {
    if (isRecord(item)) out.push(read(item, `${path}[${index}]`));
    else note(`${path}[${index}] (${kindOf(item)})`);
  });
  return out;
}

/** A stored list of texts, as `asTextList`, telling `note` of each member left out and of a value that is no list. */
export function textsOf(value: unknown, path: string, note: DropNote): string[] {
  if (value === undefined) return [];
  if (!Array.isArray(value)) {
    note(`${path} (${kindOf(value)}, not a list)`);
    return [];
  }
  const texts = asTextList(value);
  if (texts.length !== value.length) note(`${value.length - texts.length} member(s) of ${path} that are no text`);
  return texts;
}

/** A short name of a stored value's kind, for the log. */
function kindOf(value: unknown): string {
  if (value === null) return 'null';
  if (Array.isArray(value)) return 'a list';
  return typeof value === 'object' ? 'an object' : typeof value;
}
