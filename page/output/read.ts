// The particulars the sheets print. A record read from storage or restored from a backup has been prepared, so
// every field of a safety file and every text of the company is a text (a missing one empty, printed as "—").
import type { CompanyProfile, Project, ProjectFields } from '../records/records';

/** A safety file's particulars, every member a text. */
export function fieldsOf(project: Project): ProjectFields {
  return project.fields;
}

/** The company profile, whose text members the sheets print. */
export function companyTexts(company: CompanyProfile): CompanyProfile {
  return company;
}

/** Members present and not empty, joined by a separator. */
export function joinPresent(parts: readonly string[], separator: string): string {
  return parts.filter((part) => part !== '').join(separator);
}

/** A name with its title or designation behind a separator when there is one; empty without a name. */
export function nameWith(name: string, extra: string, separator: string): string {
  if (name === '') return '';
  return extra === '' ? name : name + separator + extra;
}
