// Values that no store can hold, found where a record comes in (a restored backup, a stored record of an
// earlier or broken version). The web view's database copies a value by walking it, and its walk gives up a
// few thousand levels deep, so a record nested that deep could never be saved again; and a text of many
// megabytes in a field that a screen draws and every document merges stops the page for minutes. No field of
// the record needs either: members deeper than `maxNesting` are left out, and so are texts longer than
// `maxFieldChars` (a saved document edit's HTML, which may carry pasted images, may be longer).

/** How deep the members of a record may be nested; the deepest a record of this program goes is about six. */
export const maxNesting = 100;
/** The longest text a field may hold: a million characters, far more than any name, note or line takes. */
export const maxFieldChars = 1_000_000;
/** The longest HTML of a saved document edit (its pasted images are held in it as data URLs). */
export const maxEditHtmlChars = 64_000_000;

/** A value left out of a record, with where it was. */
export interface Unstorable {
  /** Where it was, as `projects[0].fields.projectName`. */
  path: string;
  problem: 'nested too deeply' | 'text too long';
  /** The length of a text left out. */
  chars?: number;
  /** The value itself; a value nested too deeply as JSON text, since no store could hold it as it is. */
  value: unknown;
}

type Step = string | number;

const stepsText = (path: readonly Step[]) =>
  path.map((step, i) => (typeof step === 'number' ? `[${step}]` : i === 0 ? step : `.${step}`)).join('');

/** Where a value was, as the user reads it: a deep one by its first steps and how deep it was. */
const pathText = (path: readonly Step[]) =>
  path.length > 8 ? `${stepsText(path.slice(0, 4))}… (${path.length} levels down)` : stepsText(path);

/** Whether the path is that of a saved edit's HTML: projects[n].overrides[id].html. */
const isEditHtml = (path: readonly Step[]) =>
  path.length === 5 && path[0] === 'projects' && path[2] === 'overrides' && path[4] === 'html';

const drop = Symbol('dropped');

/**
 * The record without the values no store can hold, and what was left out. What holds none of them is the
 * same object, so an intact record costs one walk and no copy; a member left out of a list shortens the list.
 */
export function withoutUnstorable<T extends object>(record: T): { record: T; dropped: Unstorable[] } {
  const dropped: Unstorable[] = [];
  const walk = (value: unknown, path: Step[]): unknown => {
    if (typeof value === 'string') {
      const limit = isEditHtml(path) ? maxEditHtmlChars : maxFieldChars;
      if (value.length <= limit) return value;
      dropped.push({ path: pathText(path), problem: 'text too long', chars: value.length, value });
      return drop;
    }
    if (typeof value !== 'object' || value === null) return value;
    if (path.length > maxNesting) {
      dropped.push({ path: pathText(path), problem: 'nested too deeply', value: jsonText(value) });
      return drop;
    }
    if (Array.isArray(value)) {
      let out: unknown[] | null = null;
      for (let i = 0; i < value.length; i++) {
        const kept = walk(value[i], [...path, i]);
        if (kept !== value[i] && out === null) out = value.slice(0, i);
        if (out !== null && kept !== drop) out.push(kept);
      }
      return out ?? value;
    }
    const source = value as Record<string, unknown>;
    const keys = Object.keys(source);
    let out: Record<string, unknown> | null = null;
    for (let i = 0; i < keys.length; i++) {
      const item = source[keys[i]];
      const kept = walk(item, [...path, keys[i]]);
      if (kept !== item && out === null) out = Object.fromEntries(keys.slice(0, i).map((k) => [k, source[k]]));
      if (out !== null && kept !== drop) out[keys[i]] = kept;
    }
    return out ?? value;
  };
  const kept = walk(record, []);
  return { record: (kept === drop ? record : kept) as T, dropped };
}

/** The first text of the record longer than its field may be, or null. */
export function overlongText(record: object): Unstorable | null {
  return withoutUnstorable(record).dropped.find((item) => item.problem === 'text too long') ?? null;
}

/** A text's length in megabytes as the user reads it: "80 MB", "1.4 MB". */
export function megabytes(chars: number): string {
  const mb = chars / 1_000_000;
  return `${mb >= 10 ? Math.round(mb) : Math.round(mb * 10) / 10} MB`;
}

/**
 * The JSON text of a value, however deeply it is nested (the engines' own JSON.stringify gives up at some
 * depth). Plain objects, lists and JSON's own values; anything else is written as JSON.stringify writes it.
 */
export function jsonText(value: unknown): string {
  const out: string[] = [];
  // A value met again (shared, or a cycle a database copy can hold) is written as null.
  const seen = new Set<object>();
  // Each entry either writes a text or opens a value.
  const todo: (string | { value: unknown })[] = [{ value }];
  while (todo.length > 0) {
    const next = todo.pop()!;
    if (typeof next === 'string') {
      out.push(next);
      continue;
    }
    const item = next.value;
    if (typeof item === 'object' && item !== null) {
      if (seen.has(item)) {
        out.push('null');
        continue;
      }
      seen.add(item);
    }
    if (Array.isArray(item)) {
      const steps: (string | { value: unknown })[] = ['['];
      item.forEach((member, i) => {
        if (i > 0) steps.push(',');
        steps.push({
          value: member === undefined || typeof member === 'function' || typeof member === 'symbol' ? null : member,
        });
      });
      steps.push(']');
      for (let i = steps.length - 1; i >= 0; i--) todo.push(steps[i]);
    } else if (
      typeof item === 'object' &&
      item !== null &&
      Object.prototype.toString.call(item) === '[object Object]'
    ) {
      const steps: (string | { value: unknown })[] = ['{'];
      let first = true;
      for (const [key, member] of Object.entries(item)) {
        if (member === undefined || typeof member === 'function' || typeof member === 'symbol') continue;
        steps.push((first ? '' : ',') + JSON.stringify(key) + ':', { value: member });
        first = false;
      }
      steps.push('}');
      for (let i = steps.length - 1; i >= 0; i--) todo.push(steps[i]);
    } else {
      out.push(JSON.stringify(item) ?? 'null');
    }
  }
  return out.join('');
}
