// What a safety file's own risk assessment and method statement give the printout. Both records are complete
// once the safety file has been read from storage, so these rules only decide whether there is anything to print.
import type { Project } from '../records/records';

/** Whether the risk assessment has anything to print (at least one row). */
export function hasRiskRows(project: Project): boolean {
  return project.ra.rows.length > 0;
}

/** Whether the method statement has anything to print: uploaded pages, or an overview or a step. */
export function hasMethodStatement(project: Project): boolean {
  const { ms } = project;
  if (ms.mode === 'upload') return ms.pages.length > 0;
  return ms.overview !== '' || ms.sequence.length > 0;
}
