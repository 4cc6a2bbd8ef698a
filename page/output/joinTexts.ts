// How the sheets join the particulars they print: a record read from storage or restored from a backup has
// been prepared, so every field of a safety file and every text of the company is a text (a missing one empty).

/** Members present and not empty, joined by a separator. */
export function joinPresent(parts: readonly string[], separator: string): string {
  return parts.filter((part) => part !== '').join(separator);
}

/** A name with its title or designation behind a separator when there is one; empty without a name. */
export function nameWith(name: string, extra: string, separator: string): string {
  if (name === '') return '';
  return extra === '' ? name : name + separator + extra;
}
