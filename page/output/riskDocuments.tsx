// The task-based risk assessment and the method statement, printed from the safety file's own records (or,
// for a method statement, as the uploaded pages of the signed document).
import { useLayoutEffect, useRef, useState, type CSSProperties, type ReactNode } from 'react';
import type { CompanyProfile, ShownFiles, Project, RiskRow } from '../records/records';
import { theme } from '../shell/kit';
import { formatDate } from '../records/dates';
import { abbreviateName } from '../records/names';
import { ratingValue, riskBand, riskScore } from '../catalogue/riskDefaults';
import { formatDocNo } from '../templates/merge';
import {
  BlankSignatureLine,
  DocumentHeading,
  DocumentSheet,
  SheetTitleBlock,
  SignatureBlock,
  fieldRow,
  pageLabels,
  type ShownEntry,
} from './sheet';
import { UploadedPages } from './uploadedPages';
import { joinPresent, nameWith } from './joinTexts';
import { measuredPieceStarts } from './tablePages';
import { continuedTableClass } from './printStyle';

interface DocumentProps {
  doc: ShownEntry;
  project: Project;
  company: CompanyProfile;
  sigSrc: string;
  logoSrc: string;
}

const cellBorder = `1px solid ${theme.sheetRule}`;

/** "ABC-SF-C03 · REV 01": the revision is shown even when it is "—". */
function numberWithRev(doc: ShownEntry): string {
  return `${doc.docNo} · REV ${doc.rev}`;
}

/** "Project / site": the project number and the site name (else its address), those present. */
function projectSite(project: Project): string {
  const f = project.fields;
  return joinPresent([f.projectNo, f.siteName || f.siteAddress], ' — ');
}

/** The chief executive's approval line shared by both documents. */
function approvedLabel(company: CompanyProfile): string {
  return `Approved — ${abbreviateName(company.ceoName)}, s16(1)`;
}

/** A likelihood or severity as printed: "—" when none is stored, else the value it scores with. */
function ratingText(value: unknown): string {
  return value === undefined || value === null || value === '' ? '—' : String(ratingValue(value));
}

const raColumns: Array<[heading: string, width: string]> = [
  ['#', '3%'],
  ['Activity', '13%'],
  ['Hazard', '13%'],
  ['Risk / consequence', '12%'],
  ['Persons at risk', '9%'],
  ['L', '3.4%'],
  ['S', '3.4%'],
  ['R', '5%'],
  ['Control measures', '26%'],
  ['L', '3.4%'],
  ['S', '3.4%'],
  ['Res.', '5.4%'],
];

const raHead: CSSProperties = {
  border: cellBorder,
  background: theme.navy,
  color: theme.onDark,
  padding: '3px 4px',
  fontSize: 8,
  textAlign: 'left',
};
const raCell: CSSProperties = {
  border: cellBorder,
  padding: '3px 4px',
  fontSize: 8.2,
  verticalAlign: 'top',
  overflowWrap: 'anywhere',
  wordBreak: 'break-word',
};
const centred: CSSProperties = { ...raCell, textAlign: 'center' };

function ScoreCell({ l, s }: { l: unknown; s: unknown }) {
  const score = riskScore(l, s);
  const band = riskBand(score);
  return (
    <td style={{ ...centred, fontWeight: 700, fontFamily: theme.mono, background: band.bg, color: band.fg }}>
      {score}
    </td>
  );
}

/** A risk row as a table row; `n` is its number in the whole table. */
function RiskRowCells({ row, n }: { row: RiskRow; n: number }) {
  return (
    <tr>
      <td style={{ ...raCell, fontFamily: theme.mono }}>{n}</td>
      <td style={{ ...raCell, fontWeight: 600 }}>{row.activity}</td>
      <td style={raCell}>{row.hazard}</td>
      <td style={raCell}>{row.risk}</td>
      <td style={raCell}>{row.persons}</td>
      <td style={centred}>{ratingText(row.l)}</td>
      <td style={centred}>{ratingText(row.s)}</td>
      <ScoreCell l={row.l} s={row.s} />
      <td style={raCell}>{row.controls}</td>
      <td style={centred}>{ratingText(row.rl)}</td>
      <td style={centred}>{ratingText(row.rs)}</td>
      <ScoreCell l={row.rl} s={row.rs} />
    </tr>
  );
}

const sameStarts = (a: number[], b: number[]) => a.length === b.length && a.every((v, i) => v === b[i]);

/**
 * The risk table, drawn as one table per printed page once its rows have been measured in the sheet (see
 * tablePages.ts); each piece carries the head.
 */
function RiskTable({ rows }: { rows: RiskRow[] }) {
  const box = useRef<HTMLDivElement>(null);
  const [starts, setStarts] = useState<number[]>([0]);
  useLayoutEffect(() => {
    const measure = () => {
      const el = box.current;
      const sheet = el?.closest('section');
      const first = el?.querySelector('table');
      if (!el || !sheet || !first) return;
      const next = measuredPieceStarts(sheet, first, Array.from(el.querySelectorAll('tbody > tr')));
      setStarts((current) => (sameStarts(current, next) ? current : next));
    };
    measure();
    // Text drawn in a font that arrives later lays the rows out again.
    let live = true;
    void document.fonts?.ready.then(() => live && measure());
    return () => {
      live = false;
    };
  }, [rows]);
  const pieces = starts.filter((start) => start < rows.length);
  return (
    <div ref={box}>
      {pieces.map((start, p) => (
        <table
          key={p}
          className={p === 0 ? 'ra-table' : `ra-table ${continuedTableClass}`}
          style={{ width: '100%', borderCollapse: 'collapse', tableLayout: 'fixed', margin: '2mm 0 4mm' }}
        >
          <colgroup>
            {raColumns.map(([, width], i) => (
              <col key={i} style={{ width }} />
            ))}
          </colgroup>
          <thead>
            <tr>
              {raColumns.map(([heading], i) => (
                <th key={i} style={raHead}>
                  {heading}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {rows.slice(start, pieces[p + 1] ?? rows.length).map((row, i) => (
              <RiskRowCells key={start + i} row={row} n={start + i + 1} />
            ))}
          </tbody>
        </table>
      ))}
    </div>
  );
}

/** The task-based risk assessment: one sheet, or nothing while it has no rows. */
export function RiskAssessmentDocument({ doc, project, company, sigSrc, logoSrc }: DocumentProps) {
  const { ra } = project;
  if (ra.rows.length === 0) return null;
  const f = project.fields;
  const riskAssessor = Object.hasOwn(project.appointees, 'B06') ? project.appointees.B06.name : '';
  const assessor = ra.assessor || riskAssessor || f.leadName;
  return (
    <DocumentSheet project={project} company={company}>
      <SheetTitleBlock doc={doc} pageLabel={pageLabels.controlled} company={company} logoSrc={logoSrc} />
      <DocumentHeading numberLine={numberWithRev(doc)} title={doc.title} />
      {fieldRow('Project / site', projectSite(project))}
      {fieldRow('Scope assessed', f.scope)}
      {fieldRow('Assessed by', assessor)}
      {fieldRow('Assessment date', formatDate(ra.date))}
      {fieldRow(
        'Review',
        `${formatDate(f.endDate)} or on change of scope, incident, or client instruction, whichever occurs first`,
      )}
      <p style={{ margin: '4mm 0 2mm', fontSize: 9.5, color: theme.sub }}>
        Rating = Likelihood (1 rare – 5 almost certain) × Severity (1 negligible – 5 fatality/major loss). Bands:{' '}
        <strong>1–4 LOW</strong> · <strong>5–9 MEDIUM</strong> · <strong>10–15 HIGH</strong> ·{' '}
        <strong>16–25 CRITICAL</strong>. Controls follow the hierarchy: eliminate, substitute, engineer, administrate,
        PPE. HIGH and CRITICAL residual risks require client acceptance before work proceeds.
      </p>
      <RiskTable rows={ra.rows} />
      <div className="sig-table" style={{ display: 'flex', gap: 24, marginTop: '6mm' }}>
        <BlankSignatureLine label={`Assessed by — ${assessor}`} />
        <SignatureBlock label={approvedLabel(company)} signed sigSrc={sigSrc} />
        <BlankSignatureLine label={`Accepted for client — ${f.clientContact || 'client representative'}`} />
        <BlankSignatureLine label="Date" />
      </div>
    </DocumentSheet>
  );
}

const sectionHeadingStyle: CSSProperties = {
  fontSize: 12.5,
  fontWeight: 700,
  color: theme.navy,
  margin: '5mm 0 1.5mm',
};
const sectionTextStyle: CSSProperties = { fontSize: 10.8, lineHeight: 1.5, whiteSpace: 'pre-wrap' };
const seqHead: CSSProperties = {
  border: cellBorder,
  background: theme.navy,
  color: theme.onDark,
  padding: '3px 5px',
  fontSize: 8.6,
  textAlign: 'left',
};
const seqCell: CSSProperties = { border: cellBorder, padding: '3px 5px', verticalAlign: 'top' };

function Section({ heading, children }: { heading: string; children?: ReactNode }) {
  return (
    <>
      <div style={sectionHeadingStyle}>{heading}</div>
      {children}
    </>
  );
}

/**
 * The method statement. Uploaded: one sheet per page (nothing without pages); with `shown`, only that many of
 * its first sheets. Generated: one sheet, or nothing while it has neither an overview nor a step.
 */
export function MethodStatementDocument({
  doc,
  project,
  company,
  files,
  sigSrc,
  logoSrc,
  shown = Infinity,
}: DocumentProps & { files: ShownFiles; shown?: number }) {
  const { ms } = project;
  if (ms.mode === 'upload') {
    return (
      <UploadedPages
        doc={doc}
        project={project}
        company={company}
        pages={ms.pages}
        files={files}
        logoSrc={logoSrc}
        shown={shown}
        pageLabel={pageLabels.uploaded}
        note={
          <div style={{ fontSize: 10, color: theme.sub, marginTop: 2 }}>
            Current signed method statement bound as uploaded · verify validity before issue
          </div>
        }
        alt={(i) => `${doc.title} page ${i + 1}`}
      />
    );
  }
  if (ms.overview === '' && ms.sequence.length === 0) return null;
  const f = project.fields;
  const c = company;
  const ceo = abbreviateName(c.ceoName);
  const dash = (value: string) => (value === '' ? '—' : value);
  const emergencyLines = [
    `Site emergency number: ${dash(f.siteEmergencyNo)} · Assembly point: ${dash(f.assemblyPoint)} · Nearest hospital: ${dash(f.nearestHospital)}.`,
    `Full contact list at ${formatDocNo(company, 'A14')}; emergency preparedness plan at ${formatDocNo(company, 'C11')}.`,
  ];
  if (ms.emergency !== '') emergencyLines.push(ms.emergency);
  return (
    <DocumentSheet project={project} company={company}>
      <SheetTitleBlock doc={doc} pageLabel={pageLabels.controlled} company={company} logoSrc={logoSrc} />
      <DocumentHeading numberLine={numberWithRev(doc)} title={doc.title} />
      {fieldRow('Project / site', projectSite(project))}
      {fieldRow('Client', f.clientCompany)}
      {fieldRow('Scope of work', f.scope)}
      {fieldRow('Programme', `${formatDate(f.startDate)} — ${formatDate(f.endDate)}`)}
      {fieldRow('Responsible person', nameWith(f.leadName, f.leadDesignation, ' — '))}
      <Section heading="1. Overview & methodology">
        <div style={sectionTextStyle}>{ms.overview}</div>
      </Section>
      {ms.sequence.length > 0 && (
        <Section heading="2. Sequence of work">
          <table style={{ width: '100%', borderCollapse: 'collapse', tableLayout: 'fixed', fontSize: 9.6 }}>
            <colgroup>
              <col style={{ width: '5%' }} />
              <col style={{ width: '24%' }} />
              <col style={{ width: '51%' }} />
              <col style={{ width: '20%' }} />
            </colgroup>
            <thead>
              <tr>
                <th style={seqHead}>#</th>
                <th style={seqHead}>Step</th>
                <th style={seqHead}>Method / controls applied</th>
                <th style={seqHead}>Responsible</th>
              </tr>
            </thead>
            <tbody>
              {ms.sequence.map((step, i) => (
                <tr key={i}>
                  <td style={{ ...seqCell, fontFamily: theme.mono }}>{i + 1}</td>
                  <td style={{ ...seqCell, fontWeight: 600 }}>{step.step}</td>
                  <td style={{ ...seqCell, whiteSpace: 'pre-wrap' }}>{step.detail}</td>
                  <td style={seqCell}>{step.resp || f.leadName}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </Section>
      )}
      <Section heading="3. Plant, tools & equipment">
        <div style={sectionTextStyle}>{ms.plant || f.cameraModel}</div>
      </Section>
      <Section heading="4. Personal protective equipment">
        <div style={sectionTextStyle}>{ms.ppe}</div>
      </Section>
      <Section heading="5. Permits & authorisations">
        <div style={sectionTextStyle}>{ms.permits}</div>
      </Section>
      <Section heading="6. Supervision & competence">
        <div style={sectionTextStyle}>
          {ms.supervision ||
            `${f.leadName || 'The responsible person'} supervises all works on site. Statutory appointees per Section B of this file.`}
        </div>
      </Section>
      <Section heading="7. Emergency arrangements">
        <div style={sectionTextStyle}>{emergencyLines.join('\n')}</div>
      </Section>
      <p style={{ margin: '3mm 0', fontSize: 9.5, color: theme.sub }}>
        This method statement is read with the task-based risk assessment {formatDocNo(company, 'C03')}; any deviation
        requires reassessment before work proceeds.
      </p>
      <div className="sig-table" style={{ display: 'flex', gap: 24, marginTop: '4mm' }}>
        <BlankSignatureLine label={`Compiled — ${f.compiledByName || ceo}`} />
        <SignatureBlock label={approvedLabel(company)} signed sigSrc={sigSrc} />
        <BlankSignatureLine label={`Accepted for client — ${f.clientContact || 'client representative'}`} />
        <BlankSignatureLine label="Date" />
      </div>
    </DocumentSheet>
  );
}
