// Safety files (projects) as read from storage, completed with the catalogue's defaults, and their copy for a
// new job.
import type {
  Appointee,
  ClientUpload,
  DocOverride,
  MethodStatement,
  MethodStep,
  Project,
  ProjectFields,
  RiskAssessment,
  RiskRow,
} from '../records/records';
import { asRecordList, asRecordMap, asText, asTextList, isRecord } from '../records/coerce';
import { newId } from '../records/ids';
import { todayIso } from '../records/dates';
import { newProjectId } from '../records/projects';
import { projectFormFields } from './projectForm';
import { defaultMethodStatement, defaultRiskAssessment, ratingValue } from './riskDefaults';

// The stored fields as 26 texts; a field the record lacks is empty (not the new-file default date).
function fieldsFromStored(stored: unknown): ProjectFields {
  const source: Record<string, unknown> = isRecord(stored) ? stored : {};
  const fields = { ...source } as Record<string, unknown>;
  for (const { key } of projectFormFields) fields[key] = asText(source[key]);
  return fields as unknown as ProjectFields;
}

// Rows and steps are edited and removed by id, so one stored without an id gets a new one.
function riskRowFromStored(row: Record<string, unknown>): RiskRow {
  return {
    ...row,
    id: asText(row.id) || newId(),
    activity: asText(row.activity),
    hazard: asText(row.hazard),
    risk: asText(row.risk),
    persons: asText(row.persons),
    controls: asText(row.controls),
    l: ratingValue(row.l),
    s: ratingValue(row.s),
    rl: ratingValue(row.rl),
    rs: ratingValue(row.rs),
  };
}

function riskAssessmentFromStored(ra: Record<string, unknown>): RiskAssessment {
  return {
    ...ra,
    assessor: asText(ra.assessor),
    date: asText(ra.date),
    rows: asRecordList(ra.rows).map(riskRowFromStored),
  };
}

function stepFromStored(step: Record<string, unknown>): MethodStep {
  return {
    ...step,
    id: asText(step.id) || newId(),
    step: asText(step.step),
    detail: asText(step.detail),
    resp: asText(step.resp),
  };
}

// The defaults overlaid with the stored members (stored members win), each as the type readers expect.
function methodStatementFromStored(ms: Record<string, unknown>): MethodStatement {
  const defaults = defaultMethodStatement();
  const text = (key: 'overview' | 'plant' | 'ppe' | 'permits' | 'supervision' | 'emergency') =>
    asText(ms[key], defaults[key]);
  return {
    ...defaults,
    ...ms,
    mode: ms.mode === 'upload' ? 'upload' : 'generate',
    pages: ms.pages === undefined ? defaults.pages : asTextList(ms.pages),
    overview: text('overview'),
    sequence: ms.sequence === undefined ? defaults.sequence : asRecordList(ms.sequence).map(stepFromStored),
    plant: text('plant'),
    ppe: text('ppe'),
    permits: text('permits'),
    supervision: text('supervision'),
    emergency: text('emergency'),
  };
}

function mapOf<T>(stored: unknown, read: (item: Record<string, unknown>) => T): Record<string, T> {
  const out: Record<string, T> = {};
  for (const [key, item] of Object.entries(asRecordMap(stored))) out[key] = read(item);
  return out;
}

const appointeeFromStored = (a: Record<string, unknown>): Appointee => ({
  ...a,
  name: asText(a.name),
  designation: asText(a.designation),
  id: asText(a.id),
});
const overrideFromStored = (o: Record<string, unknown>): DocOverride => ({
  ...o,
  html: asText(o.html),
  date: asText(o.date),
});
const clientUploadFromStored = (c: Record<string, unknown>): ClientUpload => ({ ...c, pages: asTextList(c.pages) });

/**
 * A stored safety file made complete: a risk assessment without a list of rows becomes the default one, a
 * method statement without a mode the default one, and one with a mode gains the default members it lacks.
 * Every member is taken as the type readers expect (damaged values fall back to empty), and the result shares
 * no list or map with the stored record.
 */
export function normaliseProject(stored: unknown): Project {
  const source: Record<string, unknown> = isRecord(stored) ? stored : {};
  const fields = fieldsFromStored(source.fields);
  const ra =
    isRecord(source.ra) && Array.isArray(source.ra.rows)
      ? riskAssessmentFromStored(source.ra)
      : defaultRiskAssessment(fields);
  const ms =
    isRecord(source.ms) && typeof source.ms.mode === 'string' && source.ms.mode !== ''
      ? methodStatementFromStored(source.ms)
      : defaultMethodStatement();
  return {
    ...source,
    id: asText(source.id),
    createdAt: asText(source.createdAt),
    fields,
    selectedDocIds: asTextList(source.selectedDocIds),
    appointees: mapOf(source.appointees, appointeeFromStored),
    personnelIds: asTextList(source.personnelIds),
    ra,
    ms,
    overrides: mapOf(source.overrides, overrideFromStored),
    clientUploads: mapOf(source.clientUploads, clientUploadFromStored),
  };
}

/** Fields that belong to one job only and start empty in its copy for the next job. */
const perJobFields = [
  'projectNo',
  'clientCompany',
  'clientContact',
  'clientDesignation',
  'clientPhone',
  'clientEmail',
  'siteName',
  'siteAddress',
  'startDate',
  'endDate',
] as const satisfies readonly (keyof ProjectFields)[];

export interface DuplicatedProject {
  project: Project;
  /** Method-statement pages as [source file id, new file id], in page order: the images to copy. */
  copiedPages: Array<[from: string, to: string]>;
}

/**
 * The copy of a safety file for the next job of the same kind: client, site, dates, project number, saved
 * edits and client pages cleared; selection, appointees, personnel, risk assessment and method statement
 * kept. Its id is unique within `projects`, the list it joins. The method statement's pages get new file ids
 * (never one `isTaken` reports), so the copy owns its own images: the caller stores a copy of each `from`
 * image under its `to` id.
 */
export function duplicateProject(
  source: Project,
  projects: readonly Project[],
  time: number = Date.now(),
  date: string = todayIso,
  isTaken?: (id: string) => boolean,
): DuplicatedProject {
  const stored: Record<string, unknown> = isRecord(source) ? source : {};
  const fields = fieldsFromStored(stored.fields);
  const name = fields.projectName;
  for (const key of perJobFields) fields[key] = '';
  fields.fileDate = date;
  fields.projectName = name ? `${name} (new job)` : '';

  // normaliseProject builds every list and map afresh, so the copy shares none with the source.
  const project = normaliseProject({
    ...stored,
    id: newProjectId(projects, time),
    createdAt: date,
    fields,
    overrides: {},
    clientUploads: {},
  });
  const copiedPages: Array<[string, string]> = [];
  project.ms.pages = project.ms.pages.map((from) => {
    const to = newId(isTaken);
    copiedPages.push([from, to]);
    return to;
  });
  return { project, copiedPages };
}
