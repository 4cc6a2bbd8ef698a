// Readers for values taken from stored records. Stored data and restored backups may hold anything: lists that
// are not lists, entries that are not records, numbers where text belongs. These give the shape the rules
// expect, or nothing, so a malformed record never crashes a rule.

/** The records of a stored list; a missing or malformed list, and entries that are not records, are left out. */
export function recordsOf(list: unknown): Record<string, unknown>[] {
  if (!Array.isArray(list)) return [];
  return list.filter((x): x is Record<string, unknown> => typeof x === 'object' && x !== null && !Array.isArray(x));
}

/** A stored record, or null when the value is not one. */
export function recordOf(value: unknown): Record<string, unknown> | null {
  return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
}

/** A stored text; a number shows as its digits, anything else as empty. */
export function textOf(value: unknown): string {
  if (typeof value === 'string') return value;
  if (typeof value === 'number' && Number.isFinite(value)) return String(value);
  return '';
}

/** Whether a stored page list holds at least one page. */
export function hasPages(pages: unknown): boolean {
  return Array.isArray(pages) && pages.length > 0;
}
