// Short forms of names: the company's initials and document-number prefix, and a person's abbreviated name.
import { asText } from './coerce';

/** Initials of the first three pieces of a company name that begin with an ASCII letter, in upper case. */
export function initialsOf(name: unknown): string {
  return asText(name)
    .split(/[\s(]+/)
    .filter((piece) => /^[A-Za-z]/.test(piece))
    .slice(0, 3)
    .map((piece) => piece[0].toUpperCase())
    .join('');
}

/** The suggested document-number prefix: the company's initials, or "CO", followed by "-SF". */
export function defaultPrefix(name: unknown): string {
  return `${initialsOf(name) || 'CO'}-SF`;
}

/** "J. van der Merwe" for "Johan van der Merwe"; a one-word name unchanged; empty for an empty name. */
export function abbreviateName(name: unknown): string {
  const words = asText(name).trim().split(/\s+/).filter(Boolean);
  if (words.length === 0) return '';
  if (words.length === 1) return words[0];
  const [first, ...rest] = words;
  return `${Array.from(first)[0]}. ${rest.join(' ')}`;
}
