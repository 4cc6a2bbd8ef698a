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
