// Safety files (projects): a new one's id, the pages a client supplied, and the workers on site of one.
import type { Person, Project } from './records';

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
export function projectPersonnel(project: Pick<Project, 'personnelIds'>, people: readonly Person[]): Person[] {
  if (project.personnelIds.length === 0) return [...people];
  const listed = new Set(project.personnelIds);
  return people.filter((person) => listed.has(person.id));
}

/** The personnel count a safety file shows: "all" when it lists no workers, else the listed workers that exist. */
export function personnelCount(project: Pick<Project, 'personnelIds'>, people: readonly Person[]): 'all' | number {
  return project.personnelIds.length === 0 ? 'all' : projectPersonnel(project, people).length;
}
