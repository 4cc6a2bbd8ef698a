// A master document printed for one safety file: the master merged with the file's particulars, or the file's
// saved edit of it, under the controlled title block.
import { useLayoutEffect, useRef } from 'react';
import type { CompanyProfile, DocOverride, Project } from '../records/records';
import { theme } from '../shell/kit';
import { formatDate } from '../records/dates';
import { hasVisibleContent, sanitizeEditedHtml } from '../shell/html';
import { uncontrolledRev } from '../catalogue/register';
import { mergeTemplate } from '../templates/merge';
import { masterTemplateOf } from '../templates/masterTemplates';
import { DocumentSheet, SheetTitleBlock, pageLabels, type ShownEntry } from './sheet';
import { safeImage } from '../storage/storedImage';
import { splitBodyTables } from './tablePages';

/** The master text of a register code, or "" when the code has none. */
export function masterTextOf(code: string): string {
  return masterTemplateOf(code) ?? '';
}

/**
 * The safety file's saved edit of an entry, or null. An edit whose HTML shows a reader nothing is no edit: the
 * merged master shows and nothing is marked modified.
 */
export function savedEditOf(project: Project, entryId: string): DocOverride | null {
  const overrides = project.overrides;
  const edit = Object.hasOwn(overrides, entryId) ? overrides[entryId] : undefined;
  if (edit === undefined || !hasVisibleContent(edit.html)) return null;
  return { html: edit.html, date: edit.date };
}

const bareTable = '<table>';
const columnTag = /<col\W/g;

/**
 * Marks the tables of a merged master for print: a bare `<table>` of six or more columns gets the class
 * "wide-matrix" (a table whose tag carries attributes is left alone), and the last table of the text becomes
 * the signature table, "sig-table" standing first in its class list. Text that is tagged already stays as it is.
 */
export function tagTables(html: string): string {
  let out = '';
  let from = 0;
  for (;;) {
    const start = html.indexOf(bareTable, from);
    if (start < 0) break;
    const end = html.indexOf('</table>', start);
    const span = end < 0 ? html.slice(start) : html.slice(start, end);
    const wide = (span.match(columnTag)?.length ?? 0) >= 6;
    out += html.slice(from, start) + (wide ? '<table class="wide-matrix">' : bareTable);
    from = start + bareTable.length;
  }
  out += html.slice(from);

  const last = out.lastIndexOf('<table');
  if (last < 0) return out;
  const afterName = last + '<table'.length;
  const classed = /^ class=(["']?)([^"'>]*)/.exec(out.slice(afterName));
  if (classed && classed[2].split(/\s+/).includes('sig-table')) return out;
  if (classed) {
    const valueStart = afterName + classed[0].length - classed[2].length;
    return `${out.slice(0, valueStart)}sig-table ${out.slice(valueStart)}`;
  }
  return `${out.slice(0, afterName)} class="sig-table"${out.slice(afterName)}`;
}

/**
 * The body of an entry's master sheet, or null without a master text: the saved edit as it was saved (only
 * sanitised; it already carries the table marks it had when it was edited, and a table the user removed must
 * not pass its marks to another), or else the master merged for the safety file and tagged.
 */
export function masterBody(doc: ShownEntry, project: Project, company: CompanyProfile, sigSrc: string): string | null {
  const master = masterTextOf(doc.code);
  if (master === '') return null;
  const edit = savedEditOf(project, doc.id);
  if (edit) return sanitizeEditedHtml(edit.html);
  return tagTables(mergeTemplate(master, project, doc.id, company, safeImage(sigSrc)));
}

/**
 * One master document sheet, or nothing when the entry's code has no master text. Its one content element
 * (class doc-content, data-doccontent = the entry's id) holds the body, which the document view edits in place.
 * With `pagedTables` (only where the body is never edited) its long tables are split into one table per
 * printed page once drawn.
 */
export function MasterDocumentSheet({
  doc,
  project,
  company,
  sigSrc,
  logoSrc,
  pagedTables = false,
}: {
  doc: ShownEntry;
  project: Project;
  company: CompanyProfile;
  sigSrc: string;
  logoSrc: string;
  pagedTables?: boolean;
}) {
  const body = masterBody(doc, project, company, sigSrc);
  const content = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const el = content.current;
    const sheet = el?.closest('section');
    if (pagedTables && el && sheet) splitBodyTables(sheet, el);
  }, [body, pagedTables]);
  if (body === null) return null;
  const edit = savedEditOf(project, doc.id);
  let numberLine = doc.docNo;
  if (doc.rev !== uncontrolledRev) numberLine += ` · REV ${doc.rev}${edit ? 'a' : ''}`;
  if (edit) numberLine += ` · MODIFIED ${formatDate(edit.date)} — THIS PROJECT ONLY`;
  return (
    <DocumentSheet project={project} company={company}>
      <SheetTitleBlock doc={doc} pageLabel={pageLabels.controlled} company={company} logoSrc={logoSrc} />
      <div style={{ marginTop: '5mm', marginBottom: '4mm' }}>
        <div style={{ fontFamily: theme.mono, fontSize: 10.5, color: theme.navy, letterSpacing: '0.14em' }}>
          {numberLine}
        </div>
        <div style={{ fontSize: 20, fontWeight: 800, color: theme.navy, marginTop: 2, lineHeight: 1.15 }}>
          {doc.title}
        </div>
      </div>
      <div ref={content} className="doc-content" data-doccontent={doc.id} dangerouslySetInnerHTML={{ __html: body }} />
    </DocumentSheet>
  );
}
