// Uploaded pages bound into the file: the pages a client supplied for a safety file, and the company and
// personnel documents that a bind entry binds, each page on a sheet of its own.
import type { ReactNode } from 'react';
import type { AppState, CompanyProfile, ShownFiles, Project, RegisterEntry } from '../records/records';
import { theme } from '../shell/kit';
import { formatDate } from '../records/dates';
import { projectPersonnel } from '../records/projects';
import { expiryStatus } from '../catalogue/expiry';
import { UploadHeading, UploadedPageSheet, pageImageOf, pageLabels, type ShownEntry } from './sheet';

/** One uploaded document that a bind entry binds into a safety file. */
export interface BoundSection {
  heading: string;
  sub: string;
  /** Its page images' file ids; never empty. */
  pages: string[];
  expiry?: string;
}

/** " · page 1 of n" on a document of several pages, nothing on a one-page document. */
function pageCount(n: number): string {
  return n > 1 ? ` · page 1 of ${n}` : '';
}

/**
 * The pages of one uploaded document: one sheet per page, the heading and its note on the first only, each page
 * named by `alt(i)`. With `shown`, only that many of its first sheets.
 */
export function UploadedPages({
  doc,
  project,
  company,
  pages,
  files,
  logoSrc,
  pageLabel,
  note,
  alt,
  shown = Infinity,
}: {
  doc: ShownEntry;
  project: Project;
  company: CompanyProfile;
  pages: readonly string[];
  files: ShownFiles;
  logoSrc: string;
  pageLabel: string;
  note: ReactNode;
  alt: (index: number) => string;
  shown?: number;
}) {
  return (
    <>
      {pages.slice(0, shown).map((id, i) => (
        <UploadedPageSheet
          key={`${i}-${id}`}
          doc={doc}
          project={project}
          company={company}
          logoSrc={logoSrc}
          pageLabel={pageLabel}
          heading={
            i === 0 && (
              <UploadHeading docNo={doc.docNo} title={doc.title}>
                {note}
              </UploadHeading>
            )
          }
          {...pageImageOf(files, id)}
          alt={alt(i)}
          first={i === 0}
        />
      ))}
    </>
  );
}

/** The pages a client supplied for an entry (see `UploadedPages`). */
export function ClientSuppliedPages({
  doc,
  project,
  company,
  pages,
  files,
  logoSrc,
  shown = Infinity,
}: {
  doc: ShownEntry;
  project: Project;
  company: CompanyProfile;
  pages: string[];
  files: ShownFiles;
  logoSrc: string;
  shown?: number;
}) {
  return (
    <UploadedPages
      doc={doc}
      project={project}
      company={company}
      pages={pages}
      files={files}
      logoSrc={logoSrc}
      shown={shown}
      pageLabel={pageLabels.client}
      note={
        <div style={{ fontSize: 10, color: theme.sub, marginTop: 3 }}>
          Received from the client{pageCount(pages.length)} · verify signatures and validity before issue
        </div>
      }
      alt={(i) => `${doc.title} — page ${i + 1}`}
    />
  );
}

/** "Valid until 05 March 2027", or "" without a date. */
function validUntil(prefix: string, date: string): string {
  return date === '' ? '' : `${prefix}${formatDate(date)}`;
}

/** The uploaded documents that a bind entry binds into a safety file, by the entry's source. */
export function boundSections(entry: RegisterEntry, state: AppState, project?: Project): BoundSection[] {
  const source = entry.source;
  const sections: BoundSection[] = [];
  if (source === 'company') {
    for (const doc of state.companyDocs) {
      const pages = doc.pages;
      if (doc.code !== entry.code || pages.length === 0) continue;
      const expiry = doc.expiryDate;
      sections.push({ heading: doc.label, sub: validUntil('Valid until ', expiry), pages, expiry });
    }
    return sections;
  }
  // Without a safety file every worker counts, as for a safety file that lists none.
  const workers = projectPersonnel(project ?? { personnelIds: [] }, state.people);
  if (source === 'people-medical') {
    for (const person of workers) {
      const pages = person.medicalPages;
      if (pages.length === 0) continue;
      const expiry = person.medicalExpiry;
      sections.push({ heading: person.name, sub: validUntil('Medical valid until ', expiry), pages, expiry });
    }
  } else if (source === 'people-id') {
    for (const person of workers) {
      const pages = person.idPages;
      if (pages.length === 0) continue;
      const idNumber = person.idNumber;
      sections.push({ heading: person.name, sub: idNumber === '' ? '' : `ID ${idNumber}`, pages });
    }
  } else if (source === 'people-cert') {
    for (const person of workers) {
      for (const cert of person.certs) {
        const pages = cert.pages;
        if (pages.length === 0) continue;
        const expiry = cert.expiry;
        sections.push({
          heading: `${person.name} — ${cert.label || 'Competency certificate'}`,
          sub: validUntil('Valid until ', expiry),
          pages,
          expiry,
        });
      }
    }
  }
  return sections;
}

/** The number of sheets an entry's bound sections print: one per page. */
export function boundPageCount(sections: BoundSection[]): number {
  return sections.reduce((sum, section) => sum + section.pages.length, 0);
}

/**
 * Every page of every bound section, one sheet each; nothing when the entry binds nothing. With `shown`, only
 * that many of its first sheets.
 */
export function BoundDocumentPages({
  doc,
  project,
  company,
  state,
  files,
  logoSrc,
  shown = Infinity,
}: {
  doc: ShownEntry;
  project: Project;
  company: CompanyProfile;
  state: AppState;
  files: ShownFiles;
  logoSrc: string;
  shown?: number;
}) {
  const sheets = [];
  for (const [s, section] of boundSections(doc, state, project).entries()) {
    const expired = expiryStatus(section.expiry ?? '').level === 'expired';
    for (const [i, id] of section.pages.entries()) {
      if (sheets.length >= shown) break;
      sheets.push(
        <UploadedPageSheet
          key={`${s}-${i}-${id}`}
          doc={doc}
          project={project}
          company={company}
          logoSrc={logoSrc}
          pageLabel={pageLabels.uploaded}
          heading={
            i === 0 && (
              <UploadHeading docNo={doc.docNo} title={doc.title}>
                <div style={{ fontSize: 11.5, fontWeight: 600, color: theme.ink, marginTop: 3 }}>{section.heading}</div>
                <div style={{ fontSize: 10, marginTop: 2, color: expired ? theme.red : theme.sub }}>
                  {section.sub}
                  {pageCount(section.pages.length)}
                  {expired ? ' — EXPIRED: replace before issue' : ' · verify validity before issue'}
                </div>
              </UploadHeading>
            )
          }
          {...pageImageOf(files, id)}
          alt={`${doc.title} — ${section.heading}`}
          first={i === 0}
        />,
      );
    }
  }
  return <>{sheets}</>;
}
