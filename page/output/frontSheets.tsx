// The four front sheets of every complete safety file: the cover, the index, the client's acknowledgement of
// receipt and the work directory, all built from the company profile and the safety file's particulars.
import { Fragment, type CSSProperties } from 'react';
import type { AppState, CompanyProfile, Project, RegisterEntry } from '../records/records';
import { Caption, theme } from '../shell/kit';
import { formatDate } from '../records/dates';
import { abbreviateName } from '../records/names';
import { registerSections } from '../catalogue/register';
import { formatDocNo } from '../templates/merge';
import {
  BlankSignatureLine,
  DocumentSheet,
  SheetTitleBlock,
  SignatureBlock,
  fieldRow,
  pageLabels,
  useLogoImage,
  type ShownEntry,
} from './sheet';
import { joinPresent, nameWith } from './joinTexts';
import { clientEntries, clientPagesOf, selectedEntries, showEntry } from './fileBody';
import { projectPersonnel } from '../records/projects';
import { printableWidthMm, printedPageMm, pxPerMm } from './printStyle';

interface FrontSheetProps {
  doc: ShownEntry;
  project: Project;
  company: CompanyProfile;
  logoSrc: string;
}

const sheetHeading = (marginBottom: string): CSSProperties => ({
  fontSize: 20,
  fontWeight: 700,
  color: theme.navy,
  margin: `9mm 0 ${marginBottom}`,
});

/** The site as the cover and directory show it: name and address, or whichever is present. */
function siteLine(project: Project): string {
  const f = project.fields;
  return f.siteName === '' ? f.siteAddress : nameWith(f.siteName, f.siteAddress, ', ');
}

/** The client contact with the designation when there is one; empty without a contact. */
function clientContactLine(project: Project): string {
  const f = project.fields;
  return nameWith(f.clientContact, f.clientDesignation, ' — ');
}

export function CoverSheet({ doc, project, company, logoSrc, sigSrc }: FrontSheetProps & { sigSrc: string }) {
  const f = project.fields;
  const c = company;
  const logo = useLogoImage(c, logoSrc);
  const ceo = abbreviateName(c.ceoName);
  const compiledBy =
    f.compiledByName !== ''
      ? nameWith(f.compiledByName, f.compiledByDesignation, ', ')
      : joinPresent([ceo, c.ceoTitle || 'Managing Director'], ', ');
  const compiledSigned = f.compiledByName === '' || f.compiledByName === c.ceoName;
  return (
    <DocumentSheet project={project} company={company}>
      <SheetTitleBlock doc={doc} pageLabel={pageLabels.cover} company={company} logoSrc={logoSrc} />
      <div style={{ display: 'flex', marginTop: '20mm' }}>
        <div style={{ width: 6, flexShrink: 0, background: theme.red, marginRight: 20 }} />
        <div style={{ display: 'flex', flexDirection: 'column' }}>
          <Caption style={{ color: theme.navy }}>
            Occupational Health &amp; Safety Act 85 of 1993 · Construction Regulations 2014
          </Caption>
          <div style={{ fontSize: 40, fontWeight: 800, lineHeight: 1.08, marginTop: 8, color: theme.navy }}>
            HEALTH &amp; SAFETY
            <br />
            FILE
          </div>
          <div style={{ fontSize: 15, color: theme.sub, marginTop: 10 }}>
            Compiled by {c.name} in terms of Regulation 7(1)(c)(vi)
          </div>
          {logo !== '' && (
            <img
              className="brand-logo"
              data-image-id={c.logoId}
              src={logo}
              alt={c.name}
              style={{
                height: 46,
                width: 'auto',
                maxWidth: '100%',
                objectFit: 'contain',
                alignSelf: 'flex-start',
                marginTop: '10mm',
              }}
            />
          )}
        </div>
      </div>
      <div style={{ marginTop: '14mm' }}>
        {fieldRow('Project number', f.projectNo)}
        {fieldRow('Project name', f.projectName)}
        {fieldRow('Client', f.clientCompany)}
        {fieldRow('Client contact', clientContactLine(project))}
        {fieldRow('Site', siteLine(project))}
        {fieldRow('Scope of work', f.scope)}
        {fieldRow('Project start date', formatDate(f.startDate))}
        {fieldRow('Proposed end date', formatDate(f.endDate))}
        {fieldRow('File compilation date', formatDate(f.fileDate))}
        {fieldRow('Responsible person', nameWith(f.leadName, f.leadDesignation, ' — '))}
      </div>
      <div style={{ display: 'flex', gap: 30, marginTop: '12mm' }}>
        <SignatureBlock label="Compiled by" name={compiledBy} signed={compiledSigned} sigSrc={sigSrc} />
        <SignatureBlock label="Approved by" name={`${ceo} — s16(1)`} signed sigSrc={sigSrc} />
        <SignatureBlock label="Date" signed={false} date={formatDate(f.fileDate)} sigSrc="" />
      </div>
    </DocumentSheet>
  );
}

const indexHead: CSSProperties = {
  textAlign: 'left',
  padding: '6px 8px',
  fontSize: 10,
  letterSpacing: '0.1em',
  textTransform: 'uppercase',
  fontWeight: 600,
};
const indexCell: CSSProperties = { padding: '5px 8px', borderBottom: `1px solid ${theme.line}`, verticalAlign: 'top' };
const indexMono: CSSProperties = { ...indexCell, fontFamily: theme.mono, fontSize: 10 };

/** The file index: every selected entry and every client entry, once each, grouped by register section. */
export function IndexSheet({ doc, project, company, logoSrc, state }: FrontSheetProps & { state: AppState }) {
  const selected = selectedEntries(state, project).filter((entry) => entry.kind !== 'client');
  const clients = clientEntries(state);
  const inSection = (entries: RegisterEntry[], letter: string) =>
    entries.filter((entry) => entry.section === letter).map((entry) => showEntry(company, entry));
  return (
    <DocumentSheet project={project} company={company}>
      <SheetTitleBlock doc={doc} pageLabel={pageLabels.index} company={company} logoSrc={logoSrc} />
      <div style={sheetHeading('5mm')}>Safety File Index</div>
      <table style={{ width: '100%', borderCollapse: 'collapse', fontSize: 11 }}>
        <thead>
          <tr style={{ background: theme.navy, color: theme.onDark }}>
            <th style={indexHead}>Doc no</th>
            <th style={indexHead}>Document title</th>
            <th style={indexHead}>Rev</th>
            <th style={indexHead}>Revision date</th>
            <th style={indexHead}>✓</th>
          </tr>
        </thead>
        <tbody>
          {registerSections.map((section) => {
            const own = inSection(selected, section.id);
            const supplied = inSection(clients, section.id);
            if (own.length === 0 && supplied.length === 0) return null;
            return (
              <Fragment key={section.id}>
                <tr>
                  <td
                    colSpan={5}
                    style={{
                      padding: '7px 8px 3px',
                      fontWeight: 700,
                      color: theme.navy,
                      fontSize: 10.5,
                      letterSpacing: '0.08em',
                      textTransform: 'uppercase',
                      borderBottom: `1px solid ${theme.line}`,
                    }}
                  >
                    Section {section.id} — {section.title}
                  </td>
                </tr>
                {own.map((entry) => (
                  <tr key={entry.id}>
                    <td style={indexMono}>{entry.docNo}</td>
                    <td style={indexCell}>{entry.title}</td>
                    <td style={indexMono}>{entry.rev}</td>
                    <td style={indexMono}>{formatDate(entry.revDate)}</td>
                    <td style={indexCell}>☐</td>
                  </tr>
                ))}
                {supplied.map((entry) => {
                  const received = clientPagesOf(project, entry.id).length > 0;
                  return (
                    <tr key={entry.id} style={received ? undefined : { background: theme.sheetAwaitedRow }}>
                      <td style={indexMono}>{entry.docNo}</td>
                      <td style={indexCell}>
                        {entry.title}
                        {received ? (
                          ' — client-supplied, bound in this file'
                        ) : (
                          <em> — supplied by client; insert on receipt</em>
                        )}
                      </td>
                      <td style={indexCell}>—</td>
                      <td style={indexCell}>—</td>
                      <td style={indexCell}>☐</td>
                    </tr>
                  );
                })}
              </Fragment>
            );
          })}
        </tbody>
      </table>
      <div style={{ fontSize: 10.5, color: theme.sub, marginTop: 8 }}>
        The ✓ column is checked on final compilation to confirm each controlled document is present at the stated
        revision.
      </div>
    </DocumentSheet>
  );
}

const bodyText: CSSProperties = { fontSize: 12.5, lineHeight: 1.65, margin: '0 0 8px' };

function SignatureGroup({ caption, lines, spaced }: { caption: string; lines: string[]; spaced: boolean }) {
  return (
    <div style={{ marginBottom: spaced ? '11mm' : 0 }}>
      <Caption style={{ color: theme.navy, marginBottom: 8 }}>{caption}</Caption>
      <div style={{ display: 'flex', gap: 26 }}>
        {lines.map((label, i) => (
          <BlankSignatureLine key={i} label={label} />
        ))}
      </div>
    </div>
  );
}

/** The client's acknowledgement of receipt of the file. */
export function ReceiptSheet({
  doc,
  project,
  company,
  logoSrc,
  indexEntry,
}: FrontSheetProps & { indexEntry: ShownEntry }) {
  const f = project.fields;
  const c = company;
  const groups: Array<{ caption: string; lines: string[] }> = [
    {
      caption: 'Received on behalf of the client',
      lines: [
        f.clientContact === '' ? 'Full name' : `Full name — ${f.clientContact}`,
        'Designation',
        'Signature',
        'Date',
      ],
    },
    {
      caption: `Issued on behalf of ${c.name}`,
      lines: [c.ceoName === '' ? 'Full name' : `Full name — ${c.ceoName}`, 'Signature', 'Date'],
    },
  ];
  if (c.dir2Name !== '') {
    groups.push({
      caption: 'Safety file compiled by',
      lines: [`Full name — ${c.dir2Name}`, c.dir2Title || 'Director', 'Signature', 'Date'],
    });
  }
  return (
    <DocumentSheet project={project} company={company}>
      <SheetTitleBlock doc={doc} pageLabel={pageLabels.single} company={company} logoSrc={logoSrc} />
      <div style={sheetHeading('3mm')}>Acknowledgment of Receipt — Health &amp; Safety File</div>
      <div style={{ fontSize: 12.5, color: theme.sub, marginBottom: '7mm' }}>
        To be signed by the client and one copy returned to {c.name}.
      </div>
      <div style={{ marginBottom: '7mm' }}>
        {fieldRow('Client company', f.clientCompany)}
        {fieldRow('Attention', clientContactLine(project))}
        {fieldRow('Project', joinPresent([f.projectNo, f.projectName], ' — '))}
        {fieldRow('Site', f.siteName || f.siteAddress)}
        {fieldRow('Date of issue', formatDate(f.fileDate))}
      </div>
      <p style={bodyText}>
        I, the undersigned, acting on behalf of <strong>{f.clientCompany || 'the client'}</strong>, hereby acknowledge
        receipt of the Occupational Health &amp; Safety File compiled by <strong>{c.name}</strong> in respect of the
        above project. The file comprises the controlled documents listed in the Safety File Index ({indexEntry.docNo},
        Rev {indexEntry.rev}), at the revisions recorded therein.
      </p>
      <p style={bodyText}>
        Receipt of this file does not transfer any statutory duty other than as agreed in writing, and the file shall be
        retained and made available for inspection on request in terms of the Occupational Health and Safety Act 85 of
        1993.
      </p>
      <div style={{ marginTop: '12mm' }}>
        {groups.map((group, i) => (
          <SignatureGroup key={i} caption={group.caption} lines={group.lines} spaced={i < 2} />
        ))}
      </div>
    </DocumentSheet>
  );
}

interface DirectoryRow {
  label: string;
  value: string;
}

interface DirectoryGroupRows {
  caption: string;
  rows: DirectoryRow[];
}

/** The directory's groups of labelled rows, in their printed order. */
function directoryGroups(state: AppState, project: Project, company: CompanyProfile): DirectoryGroupRows[] {
  const f = project.fields;
  const c = company;
  const personnel = projectPersonnel(project, state.people);
  const clientContact = f.clientContact === '' ? '' : joinPresent([clientContactLine(project), f.clientPhone], ' · ');
  const row = (label: string, value: string): DirectoryRow => ({ label, value });
  const groups: DirectoryGroupRows[] = [
    {
      caption: `Contractor — ${c.name}`,
      rows: [
        row('Registration / VAT', joinPresent([c.reg, c.vat], ' · ')),
        row('Physical address', c.address),
        row('Telephone', joinPresent([c.tel, c.mobile], ' / ')),
        row('Email / web', joinPresent([c.email, c.web], ' · ')),
        row(`${c.ceoTitle || 'CEO'} — s16(1)`, joinPresent([c.ceoName, c.ceoPhone], ' · ')),
        ...(c.dir2Name !== '' ? [row(c.dir2Title || 'Director', joinPresent([c.dir2Name, c.dir2Phone], ' · '))] : []),
        row('Responsible person on site', f.leadName === '' ? '' : joinPresent([f.leadName, f.leadPhone], ' · ')),
      ],
    },
  ];
  if (personnel.length > 0) {
    groups.push({
      caption: 'Personnel on site (documents bound at B16–B18)',
      rows: personnel.map((person) => {
        const idNumber = person.idNumber;
        const medical = person.medicalExpiry;
        const value = joinPresent(
          [person.name, idNumber && `ID ${idNumber}`, medical && `medical valid to ${formatDate(medical)}`],
          ' · ',
        );
        return row(person.designation || 'Worker', value);
      }),
    });
  }
  groups.push(
    {
      caption: `Equipment on site (calibration records — ${formatDocNo(company, 'D10')})`,
      rows: [
        row('Primary instrument', f.cameraModel),
        row('Calibration due', formatDate(f.cameraCalDue)),
        row('Operator certification', f.thermographerCert),
        row('Secondary instruments', f.secondaryInstruments),
      ],
    },
    {
      caption: 'Client & site',
      rows: [
        row('Client', f.clientCompany),
        row('Client contact', clientContact),
        row('Client email', f.clientEmail),
        row('Site', siteLine(project)),
        row('Project dates', `${formatDate(f.startDate)}  —  ${formatDate(f.endDate)}`),
      ],
    },
    {
      caption: `Emergency (site-specific — see ${formatDocNo(company, 'A14')} for full list)`,
      rows: [
        row('Site emergency number', f.siteEmergencyNo),
        row('Assembly point', f.assemblyPoint),
        row('Nearest hospital / trauma unit', f.nearestHospital),
      ],
    },
  );
  return groups;
}

// The directory grows with the personnel on site, and a sheet prints its title block, with its page number, only
// on its first page. So the directory is laid out on as many one-page sheets as it needs, each numbered "PAGE n
// OF m". The heights below are those the sheet's styles give in print (CSS pixels, 96 to the inch), with text
// wrapping estimated from its length, so that a page's rows always fit it; the page keeps some height to spare
// as well. A line is counted as holding the characters of its column at the widest letters its text gives in
// the sheets' fonts (DejaVu Sans, the widest of the stack): a label is set in letter-spaced capitals, which reach
// 7.7 px a character at 10.5 px ("CONSTRUCTION WORK MANAGER" fills 193 px of the column's 192); a value is
// ordinary text of names, numbers and addresses, which stays under 7.1 px a character at 12.5 px.
const labelCharsPerLine = Math.floor((200 - 8) / 7.9);
const valueCharsPerLine = Math.floor((printableWidthMm * pxPerMm - 200) / 7.4);
const titleBlockMm = 18;
const headingMm = 9 + 5 + 20 / pxPerMm;
const footerMm = 6 + 17 / pxPerMm;
const spareMm = 4;
const groupGapMm = 5;
const linesOf = (text: string, perLine: number) => Math.max(1, Math.ceil(text.length / perLine));
/** A field row: 7px above and below, a 1px rule, and the taller of its value (12.5px lines) and label (10.5px). */
const rowMm = ({ label, value }: DirectoryRow) =>
  (15 + Math.max(linesOf(value || '—', valueCharsPerLine) * 15, 2 + linesOf(label, labelCharsPerLine) * 12.5)) /
  pxPerMm;
const captionMm = (caption: string) => (linesOf(caption, 64) * 13 + 4) / pxPerMm;

/** The part of a group that one page prints: its caption when the group begins there, and rows. */
interface DirectoryPart {
  caption: string | null;
  rows: DirectoryRow[];
}

/** The directory's groups distributed over pages: a caption is never left at a page's foot without a row. */
export function directoryPages(groups: DirectoryGroupRows[]): DirectoryPart[][] {
  const pages: DirectoryPart[][] = [[]];
  let room = printedPageMm - titleBlockMm - headingMm - footerMm - spareMm;
  const newPage = () => {
    pages.push([]);
    room = printedPageMm - titleBlockMm - footerMm - spareMm;
  };
  groups.forEach((group, g) => {
    const gap = g === 0 ? 0 : groupGapMm;
    if (
      pages[pages.length - 1].length > 0 &&
      gap + captionMm(group.caption) + rowMm(group.rows[0] ?? { label: '', value: '' }) > room
    )
      newPage();
    let part: DirectoryPart = { caption: group.caption, rows: [] };
    pages[pages.length - 1].push(part);
    room -= (pages[pages.length - 1].length > 1 ? gap : 0) + captionMm(group.caption);
    for (const r of group.rows) {
      const height = rowMm(r);
      if (height > room && part.rows.length > 0) {
        newPage();
        part = { caption: null, rows: [] };
        pages[pages.length - 1].push(part);
      }
      part.rows.push(r);
      room -= height;
    }
  });
  return pages;
}

/** The number of sheets the work directory prints on. */
export function directorySheetCount(state: AppState, project: Project, company: CompanyProfile): number {
  return directoryPages(directoryGroups(state, project, company)).length;
}

/** The page label of page `n` of a front sheet that prints on `of` pages. */
export const pageOfLabel = (n: number, of: number) => `PAGE ${n} OF ${of}`;

/** The work / project directory: contractor, personnel on site, equipment, client and site, emergency. */
export function DirectorySheet({ doc, project, company, logoSrc, state }: FrontSheetProps & { state: AppState }) {
  const pages = directoryPages(directoryGroups(state, project, company));
  return (
    <>
      {pages.map((parts, p) => (
        <DocumentSheet key={p} project={project} company={company}>
          <SheetTitleBlock doc={doc} pageLabel={pageOfLabel(p + 1, pages.length)} company={company} logoSrc={logoSrc} />
          {p === 0 && <div style={sheetHeading('5mm')}>Work / Project Directory</div>}
          {parts.map((part, i) => (
            <div key={i} style={{ marginBottom: i === parts.length - 1 ? 0 : `${groupGapMm}mm` }}>
              {part.caption !== null && (
                <Caption style={{ color: theme.navy, marginBottom: 4 }}>{part.caption}</Caption>
              )}
              {part.rows.map((r, k) => (
                <Fragment key={k}>{fieldRow(r.label, r.value)}</Fragment>
              ))}
            </div>
          ))}
        </DocumentSheet>
      ))}
    </>
  );
}
