// Safety files (projects): a new one's id, the pages a client supplied, and the workers on site of one.
import type { Person, Project } from './records';
import { asText, asTextList, isRecord } from './coerce';

/**
 * A new safety file's id: "P" and the time in milliseconds, moved on a millisecond at a time while a safety
 * file of `projects` has it, so that it is unique within the list.
 */
export function newProjectId(projects: readonly Project[], time: number = Date.now()): string {
  const taken = new Set(projects.map((p) => p.id));
  while (taken.has(`P${time}`)) time += 1;
  return `P${time}`;
}

/** The file ids of the pages a client supplied for an entry of a safety file; none while it has no upload. */
export function clientPagesOf(project: Project, entryId: string): string[] {
  return Object.hasOwn(project.clientUploads, entryId) ? project.clientUploads[entryId].pages : [];
}

/** The workers on site: every worker when the safety file lists none, else the listed ones that still exist. */
export function projectPersonnel(project: unknown, people: readonly Person[]): Person[] {
  const ids = isRecord(project) ? asTextList(project.personnelIds) : [];
  const workers = people.filter(isRecord);
  if (ids.length === 0) return workers;
  const listed = new Set(ids);
  return workers.filter((person) => listed.has(asText(person.id)));
}

/** The personnel count a safety file shows: "all" when it lists no workers, else the listed workers that exist. */
export function personnelCount(project: unknown, people: readonly Person[]): 'all' | number {
  const ids = isRecord(project) ? asTextList(project.personnelIds) : [];
  return ids.length === 0 ? 'all' : projectPersonnel(project, people).length;
}
