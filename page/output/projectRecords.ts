// A safety file's own risk assessment and method statement, read safely for printing. A safety file restored
// from an old backup may lack either record or some of their members: the defaults stand in for what is missing.
import type { MethodStatement, MethodStep, Project, RiskAssessment, RiskRow } from '../records/records';
import { asRecordList, asText, asTextList, isRecord } from '../records/coerce';
import { defaultMethodStatement, defaultRiskAssessment } from '../catalogue/riskDefaults';
import { fieldsOf } from './read';

/** The safety file's risk assessment, or the default of its fields when it has none. */
export function riskAssessmentOf(project: Project): RiskAssessment {
  const ra: unknown = isRecord(project) ? project.ra : undefined;
  if (!isRecord(ra) || !Array.isArray(ra.rows)) return defaultRiskAssessment(fieldsOf(project));
  const rows = asRecordList(ra.rows).map((row): RiskRow => ({
    id: asText(row.id),
    activity: asText(row.activity),
    hazard: asText(row.hazard),
    risk: asText(row.risk),
    persons: asText(row.persons),
    controls: asText(row.controls),
    l: row.l as number,
    s: row.s as number,
    rl: row.rl as number,
    rs: row.rs as number,
  }));
  return { assessor: asText(ra.assessor), date: asText(ra.date), rows };
}

/** The safety file's method statement: its own values over the defaults, or the defaults when it has none. */
export function methodStatementOf(project: Project): MethodStatement {
  const defaults = defaultMethodStatement(fieldsOf(project));
  const ms: unknown = isRecord(project) ? project.ms : undefined;
  if (!isRecord(ms) || ms.mode === undefined) return defaults;
  const textOr = (key: 'overview' | 'plant' | 'ppe' | 'permits' | 'supervision' | 'emergency') =>
    ms[key] === undefined ? defaults[key] : asText(ms[key]);
  return {
    mode: ms.mode === 'upload' ? 'upload' : (asText(ms.mode) as MethodStatement['mode']),
    pages: asTextList(ms.pages),
    overview: textOr('overview'),
    sequence: asRecordList(ms.sequence).map((step): MethodStep => ({
      id: asText(step.id),
      step: asText(step.step),
      detail: asText(step.detail),
      resp: asText(step.resp),
    })),
    plant: textOr('plant'),
    ppe: textOr('ppe'),
    permits: textOr('permits'),
    supervision: textOr('supervision'),
    emergency: textOr('emergency'),
  };
}

/** Whether the risk assessment has anything to print (at least one row). */
export function hasRiskRows(project: Project): boolean {
  return riskAssessmentOf(project).rows.length > 0;
}

/** Whether the method statement has anything to print: uploaded pages, or an overview or a step. */
export function hasMethodStatement(project: Project): boolean {
  const ms = methodStatementOf(project);
  if (ms.mode === 'upload') return ms.pages.length > 0;
  return ms.overview !== '' || ms.sequence.length > 0;
}
