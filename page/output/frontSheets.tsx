// The four front sheets of every complete safety file: the cover, the index, the client's acknowledgement of
// receipt and the work directory, all built from the company profile and the safety file's particulars.
import { Fragment, type CSSProperties, type ReactNode } from 'react';
import type { AppState, CompanyProfile, Project, RegisterEntry } from '../records/records';
import { Caption, theme } from '../shell/kit';
import { formatDate } from '../records/dates';
import { asText } from '../records/coerce';
import { abbreviateName } from '../records/names';
import { registerSections } from '../catalogue/register';
import { formatDocNo } from '../templates/merge';
import {
  BlankSignatureLine, DocumentSheet, SheetTitleBlock, SignatureBlock, fieldRow, pageLabels, safeImage, type ShownEntry,
} from './sheet';
import { companyTexts, fieldsOf, joinPresent, nameWith } from './read';
import { clientEntries, clientPagesOf, selectedEntries, showEntry } from './fileBody';
import { projectPersonnel } from './uploadedPages';

interface FrontSheetProps {
  doc: ShownEntry;
  project: Project;
  company: CompanyProfile;
  logoSrc: string;
}

const sheetHeading = (marginBottom: string): CSSProperties => ({
  fontSize: 20, fontWeight: 700, color: theme.navy, margin: `9mm 0 ${marginBottom}`,
});

/** The site as the cover and directory show it: name and address, or whichever is present. */
function siteLine(project: Project): string {
  const f = fieldsOf(project);
  return f.siteName === '' ? f.siteAddress : nameWith(f.siteName, f.siteAddress, ', ');
}

/** The client contact with the designation when there is one; empty without a contact. */
function clientContactLine(project: Project): string {
  const f = fieldsOf(project);
  return nameWith(f.clientContact, f.clientDesignation, ' — ');
}

export function CoverSheet({ doc, project, company, logoSrc, sigSrc }: FrontSheetProps & { sigSrc: string }) {
  const f = fieldsOf(project);
  const c = companyTexts(company);
  const logo = safeImage(logoSrc);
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
          <Caption style={{ color: theme.navy }}>Occupational Health &amp; Safety Act 85 of 1993 · Construction Regulations 2014</Caption>
          <div style={{ fontSize: 40, fontWeight: 800, lineHeight: 1.08, marginTop: 8, color: theme.navy }}>
            HEALTH &amp; SAFETY
            <br />
            FILE
          </div>
          <div style={{ fontSize: 15, color: theme.sub, marginTop: 10 }}>
            Compiled by {c.name} in terms of Regulation 7(1)(c)(vi)
          </div>
          {logo !== '' && (
            <img className="brand-logo" src={logo} alt={c.name}
              style={{ height: 46, width: 'auto', maxWidth: '100%', objectFit: 'contain', alignSelf: 'flex-start', marginTop: '10mm' }} />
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
  textAlign: 'left', padding: '6px 8px', fontSize: 10, letterSpacing: '0.1em', textTransform: 'uppercase', fontWeight: 600,
};
const indexCell: CSSProperties = { padding: '5px 8px', borderBottom: `1px solid ${theme.line}`, verticalAlign: 'top' };
const indexMono: CSSProperties = { ...indexCell, fontFamily: theme.mono, fontSize: 10 };

/** The file index: every selected entry and every client entry, once each, grouped by register section. */
export function IndexSheet({ doc, project, company, logoSrc, state }: FrontSheetProps & { state: AppState }) {
  const selected = selectedEntries(state, project).filter((entry) => entry.kind !== 'client');
  const clients = clientEntries(state);
  const inSection = (entries: RegisterEntry[], letter: string) =>
    entries.filter((entry) => asText(entry.section) === letter).map((entry) => showEntry(company, entry));
  return (
    <DocumentSheet project={project} company={company}>
      <SheetTitleBlock doc={doc} pageLabel={pageLabels.index} company={company} logoSrc={logoSrc} />
      <div style={sheetHeading('5mm')}>Safety File Index</div>
      <table style={{ width: '100%', borderCollapse: 'collapse', fontSize: 11 }}>
        <thead>
          <tr style={{ background: theme.navy, color: '#fff' }}>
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
                  <td colSpan={5} style={{
                    padding: '7px 8px 3px', fontWeight: 700, color: theme.navy, fontSize: 10.5, letterSpacing: '0.08em',
                    textTransform: 'uppercase', borderBottom: `1px solid ${theme.line}`,
                  }}>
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
                    <tr key={entry.id} style={received ? undefined : { background: '#FBF7EE' }}>
                      <td style={indexMono}>{entry.docNo}</td>
                      <td style={indexCell}>
                        {entry.title}
                        {received ? ' — client-supplied, bound in this file' : <em> — supplied by client; insert on receipt</em>}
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
        The ✓ column is checked on final compilation to confirm each controlled document is present at the stated revision.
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
export function ReceiptSheet({ doc, project, company, logoSrc, indexEntry }: FrontSheetProps & { indexEntry: ShownEntry }) {
  const f = fieldsOf(project);
  const c = companyTexts(company);
  const groups: Array<{ caption: string; lines: string[] }> = [
    {
      caption: 'Received on behalf of the client',
      lines: [f.clientContact === '' ? 'Full name' : `Full name — ${f.clientContact}`, 'Designation', 'Signature', 'Date'],
    },
    {
      caption: `Issued on behalf of ${c.name}`,
      lines: [c.ceoName === '' ? 'Full name' : `Full name — ${c.ceoName}`, 'Signature', 'Date'],
    },
  ];
  if (c.dir2Name !== '') {
    groups.push({ caption: 'Safety file compiled by', lines: [`Full name — ${c.dir2Name}`, c.dir2Title || 'Director', 'Signature', 'Date'] });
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
        receipt of the Occupational Health &amp; Safety File compiled by <strong>{c.name}</strong> in respect of the above
        project. The file comprises the controlled documents listed in the Safety File Index ({indexEntry.docNo}, Rev{' '}
        {indexEntry.rev}), at the revisions recorded therein.
      </p>
      <p style={bodyText}>
        Receipt of this file does not transfer any statutory duty other than as agreed in writing, and the file shall be
        retained and made available for inspection on request in terms of the Occupational Health and Safety Act 85 of 1993.
      </p>
      <div style={{ marginTop: '12mm' }}>
        {groups.map((group, i) => (
          <SignatureGroup key={i} caption={group.caption} lines={group.lines} spaced={i < 2} />
        ))}
      </div>
    </DocumentSheet>
  );
}

function DirectoryGroup({ caption, last, children }: { caption: string; last?: boolean; children?: ReactNode }) {
  return (
    <div style={{ marginBottom: last ? 0 : '5mm' }}>
      <Caption style={{ color: theme.navy, marginBottom: 4 }}>{caption}</Caption>
      {children}
    </div>
  );
}

/** The work / project directory: contractor, personnel on site, equipment, client and site, emergency. */
export function DirectorySheet({ doc, project, company, logoSrc, state }: FrontSheetProps & { state: AppState }) {
  const f = fieldsOf(project);
  const c = companyTexts(company);
  const personnel = projectPersonnel(state, project);
  const clientContact =
    f.clientContact === '' ? '' : joinPresent([clientContactLine(project), f.clientPhone], ' · ');
  return (
    <DocumentSheet project={project} company={company}>
      <SheetTitleBlock doc={doc} pageLabel={pageLabels.single} company={company} logoSrc={logoSrc} />
      <div style={sheetHeading('5mm')}>Work / Project Directory</div>
      <DirectoryGroup caption={`Contractor — ${c.name}`}>
        {fieldRow('Registration / VAT', joinPresent([c.reg, c.vat], ' · '))}
        {fieldRow('Physical address', c.address)}
        {fieldRow('Telephone', joinPresent([c.tel, c.mobile], ' / '))}
        {fieldRow('Email / web', joinPresent([c.email, c.web], ' · '))}
        {fieldRow(`${c.ceoTitle || 'CEO'} — s16(1)`, joinPresent([c.ceoName, c.ceoPhone], ' · '))}
        {c.dir2Name !== '' && fieldRow(c.dir2Title || 'Director', joinPresent([c.dir2Name, c.dir2Phone], ' · '))}
        {fieldRow('Responsible person on site', f.leadName === '' ? '' : joinPresent([f.leadName, f.leadPhone], ' · '))}
      </DirectoryGroup>
      {personnel.length > 0 && (
        <DirectoryGroup caption="Personnel on site (documents bound at B16–B18)">
          {personnel.map((person, i) => {
            const idNumber = asText(person.idNumber);
            const medical = asText(person.medicalExpiry);
            const value = joinPresent(
              [asText(person.name), idNumber && `ID ${idNumber}`, medical && `medical valid to ${formatDate(medical)}`],
              ' · ',
            );
            return <Fragment key={i}>{fieldRow(asText(person.designation) || 'Worker', value)}</Fragment>;
          })}
        </DirectoryGroup>
      )}
      <DirectoryGroup caption={`Equipment on site (calibration records — ${formatDocNo(company, 'D10')})`}>
        {fieldRow('Primary instrument', f.cameraModel)}
        {fieldRow('Calibration due', formatDate(f.cameraCalDue))}
        {fieldRow('Operator certification', f.thermographerCert)}
        {fieldRow('Secondary instruments', f.secondaryInstruments)}
      </DirectoryGroup>
      <DirectoryGroup caption="Client & site">
        {fieldRow('Client', f.clientCompany)}
        {fieldRow('Client contact', clientContact)}
        {fieldRow('Client email', f.clientEmail)}
        {fieldRow('Site', siteLine(project))}
        {fieldRow('Project dates', `${formatDate(f.startDate)}  —  ${formatDate(f.endDate)}`)}
      </DirectoryGroup>
      <DirectoryGroup caption={`Emergency (site-specific — see ${formatDocNo(company, 'A14')} for full list)`} last>
        {fieldRow('Site emergency number', f.siteEmergencyNo)}
        {fieldRow('Assembly point', f.assemblyPoint)}
        {fieldRow('Nearest hospital / trauma unit', f.nearestHospital)}
      </DirectoryGroup>
    </DocumentSheet>
  );
}
