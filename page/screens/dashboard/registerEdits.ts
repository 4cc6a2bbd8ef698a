// The changes the document-control page makes to the register. Each takes the current list and gives a new
// one; entries are replaced, never changed in place, so the root can store every keystroke as it comes.
import type { AppState, RegisterEntry } from '../../records/records';
import { ownCodesGiven } from '../../catalogue/registerMigrate';
import { defaultReviewDate } from '../../catalogue/register';
import { todayIso } from '../../records/dates';

/** The members of an entry that a cell of the register table edits. */
export type EditableMember = 'title' | 'rev' | 'revDate' | 'reviewDate';

export const newLineTitle = 'New document — edit title';

/** Replaces one member of one entry; the value is stored as typed. */
export function editEntry(
  register: RegisterEntry[],
  id: string,
  member: EditableMember,
  value: string,
): RegisterEntry[] {
  return register.map((entry) => (entry.id === id ? { ...entry, [member]: value } : entry));
}

/**
 * Every entry, of every kind and the user's own lines alike, takes the revision (trimmed), the revision date
 * and a review date one year after it.
 */
export function reissueAll(register: RegisterEntry[], rev: string, revDate: string): RegisterEntry[] {
  const reviewDate = defaultReviewDate(revDate);
  return register.map((entry) => ({ ...entry, rev: rev.trim(), revDate, reviewDate }));
}

const codeForm = /^([A-Z])([0-9]+)$/;

/**
 * The code of a new line in a section: the section letter and the number after the highest one the section
 * uses or ever gave to a line of the user's own (`given`, from `ownCodesGiven`), so it continues the numbering,
 * never meets a built-in code or one of the user's remaining lines (the count of entries plus one would meet B20
 * and C16, whose sections have gaps), and never repeats the code of a removed line, which a file printed earlier
 * may list. Two digits as long as the numbering stays below 100; past 99 it goes on in three.
 */
export function nextLineCode(register: RegisterEntry[], section: string, given: number = 0): string {
  let highest = Number.isSafeInteger(given) && given > 0 ? given : 0;
  for (const entry of register) {
    const match = codeForm.exec(entry.code);
    if (match && match[1] === section) highest = Math.max(highest, Number(match[2]));
  }
  return section + String(highest + 1).padStart(2, '0');
}

/**
 * Adds a line of the user's own to a section, right after the section's last entry (at the end of the
 * register when the section has none); `given` is the highest number the section ever gave. Its id is the code, "-" and the time in milliseconds; a time already
 * taken by an id of the register moves on by one, so two lines added within one millisecond stay apart.
 */
export function addLine(
  register: RegisterEntry[],
  section: string,
  now: number = Date.now(),
  today: string = todayIso,
  given: number = 0,
): { register: RegisterEntry[]; entry: RegisterEntry } {
  const code = nextLineCode(register, section, given);
  const ids = new Set(register.map((entry) => entry.id));
  let stamp = now;
  while (ids.has(`${code}-${stamp}`)) stamp++;
  const entry: RegisterEntry = {
    id: `${code}-${stamp}`,
    section,
    code,
    title: newLineTitle,
    rev: '00',
    revDate: today,
    reviewDate: defaultReviewDate(today),
    kind: 'template',
    custom: true,
  };
  let last = -1;
  register.forEach((item, index) => {
    if (item.section === section) last = index;
  });
  const at = last === -1 ? register.length : last + 1;
  return { register: [...register.slice(0, at), entry, ...register.slice(at)], entry };
}

/** Deletes a line of the user's own; a built-in entry is never removed. */
export function removeLine(register: RegisterEntry[], id: string): RegisterEntry[] {
  return register.filter((entry) => !(entry.id === id && entry.custom === true));
}

/** The record with a new register, the highest own-line number of each section kept across removals. */
export function withRegister(state: AppState, register: RegisterEntry[]): AppState {
  return { ...state, register, ownCodesGiven: ownCodesGiven(state.ownCodesGiven, register) };
}
