// The pieces of every printed sheet: the sheet with its control footer, the title block, the two signature
// lines, the labelled field row and the block that holds one uploaded page image.
import { Children, createContext, memo, useContext, type CSSProperties, type ReactNode } from 'react';
import type { CompanyProfile, ShownFiles, Project, RegisterEntry } from '../records/records';
import { theme } from '../shell/kit';
import { formatDate } from '../records/dates';
import { safeImage } from '../storage/storedImage';
import { imagePending } from '../storage/imageFiles';
import { entryReviewDate } from '../catalogue/register';
import { registerControlNo } from '../templates/merge';
import { sheetEndClass } from './printStyle';
import { PageImageMarks } from './pageImageMarks';

/** A register entry as the sheets show it: with its document number for the company. */
export type ShownEntry = RegisterEntry & { docNo: string };

/** The labels printed in a title block in place of a page number. */
export const pageLabels = Object.freeze({
  cover: 'PAGE 1',
  index: 'PAGE 2',
  single: 'PAGE 1 OF 1',
  controlled: 'CONTROLLED',
  uploaded: 'UPLOADED',
  client: 'CLIENT-SUPPLIED',
  divider: 'DIVIDER',
});

/** What a sheet prints where a page image is missing from the store (or is not an inline image). */
export const missingImageText = 'Image unavailable — re-upload this page';
/** What a sheet shows where a page image is still being read from the store. */
export const loadingImageText = 'Loading page image…';

/** The space above a sheet's title block on screen (print draws the sheet from the top of its page). */
export const sheetPaddingTopMm = 14;

const sheetStyle: CSSProperties = {
  background: theme.paper,
  width: '210mm',
  minHeight: '290mm',
  margin: '0 auto 18px',
  padding: `${sheetPaddingTopMm}mm 16mm 10mm`,
  boxSizing: 'border-box',
  boxShadow: `0 2px 14px ${theme.shadowLow}`,
  color: theme.ink,
  // The sheet names its own font, so that it prints the same wherever it stands and in whichever engine.
  fontFamily: theme.sans,
  display: 'flex',
  flexDirection: 'column',
};

const footerStyle: CSSProperties = {
  marginTop: '8mm',
  borderTop: `1px solid ${theme.line}`,
  paddingTop: 5,
  fontFamily: theme.mono,
  fontSize: 9,
  color: theme.sub,
  display: 'flex',
  justifyContent: 'space-between',
  gap: 12,
};

/**
 * One A4 sheet: its content, then the control footer at its foot. Sheets are `section` elements and stand as
 * direct siblings in their container, which the print style sheet relies on to start each on a new page.
 */
export function DocumentSheet({
  project,
  company,
  children,
}: {
  project: Project;
  company: CompanyProfile;
  children?: ReactNode;
}) {
  const projectNo = project.fields.projectNo;
  const parts = Children.toArray(children);
  const last = parts.length > 1 ? parts.pop() : null;
  // The sheet's last part and its footer stand in one block, which print keeps on one page where it can, so
  // that the footer never stands alone on a page (WebKit does not keep a footer with what comes before it).
  return (
    <section className="sheet" style={sheetStyle}>
      <div style={{ flex: 'none', minWidth: 0 }}>{parts}</div>
      <div
        className={sheetEndClass}
        style={{ flex: '1 1 auto', minWidth: 0, display: 'flex', flexDirection: 'column' }}
      >
        <div style={{ flex: '1 1 auto', minWidth: 0 }}>{last}</div>
        <div className="sheet-footer" style={footerStyle}>
          <span>Uncontrolled copy when printed — verify revision against {registerControlNo(company)}</span>
          <span style={{ whiteSpace: 'nowrap' }}>Project {projectNo === '' ? '—' : projectNo}</span>
        </div>
      </div>
    </section>
  );
}

const ruleRight = `1px solid ${theme.ink}`;
// The control cells never wrap: the third column widens to hold them (a long document number or the
// "CLIENT-SUPPLIED" label) and the first two give up the width.
const monoCell: CSSProperties = { padding: '3px 8px', whiteSpace: 'nowrap' };
const titleGrid = 'minmax(0, 1.4fr) minmax(0, 2fr) minmax(max-content, 1.2fr)';

/**
 * What a logo image shows: the company's logo, or while the host makes its PDF its marker, as page images are
 * printed, so that the host puts the logo in once for every sheet instead of the engine encoding its pixels
 * again on each. The image carries the logo's file id (`data-image-id`) for the PDF's maker.
 */
export function useLogoImage(company: CompanyProfile, logoSrc: string): string {
  // The logo is fitted into its box, so its marker is the form that keeps its aspect ratio in the fit.
  const marker = useContext(PageImageMarks)?.get(company.logoId);
  return marker?.fitted ?? safeImage(logoSrc);
}

/** The controlled title block at the head of every sheet. */
export function SheetTitleBlock({
  doc,
  pageLabel,
  company,
  logoSrc,
}: {
  doc: ShownEntry;
  pageLabel: string;
  company: CompanyProfile;
  logoSrc: string;
}) {
  const c = company;
  const logo = useLogoImage(c, logoSrc);
  const reviewDate = entryReviewDate(doc);
  return (
    <div
      style={{
        display: 'grid',
        gridTemplateColumns: titleGrid,
        border: `1.5px solid ${theme.ink}`,
        fontSize: 11,
        overflowWrap: 'anywhere',
      }}
    >
      <div
        style={{
          padding: '6px 10px',
          borderRight: ruleRight,
          display: 'flex',
          flexDirection: 'column',
          alignItems: 'center',
          justifyContent: 'center',
          gap: 4,
        }}
      >
        {logo !== '' ? (
          <img
            className="brand-logo"
            data-image-id={c.logoId}
            src={logo}
            alt={c.name}
            style={{ height: 32, width: 'auto', maxWidth: '100%', objectFit: 'contain' }}
          />
        ) : (
          <div style={{ fontSize: 11, fontWeight: 800, color: theme.navy, lineHeight: 1.15, textAlign: 'center' }}>
            {c.short || c.name}
          </div>
        )}
        <div style={{ fontSize: 8.5, color: theme.sub, letterSpacing: '0.06em', lineHeight: 1.2 }}>
          HEALTH &amp; SAFETY FILE
        </div>
      </div>
      <div style={{ padding: '6px 10px', borderRight: ruleRight, display: 'flex', alignItems: 'center' }}>
        <div style={{ fontSize: 12, fontWeight: 600 }}>{doc.title}</div>
      </div>
      <div style={{ fontFamily: theme.mono, fontSize: 10, display: 'grid', gridTemplateColumns: 'auto auto' }}>
        <div style={{ ...monoCell, borderBottom: ruleRight }}>DOC {doc.docNo}</div>
        <div style={{ ...monoCell, borderBottom: ruleRight, borderLeft: ruleRight }}>REV {doc.rev}</div>
        <div style={{ ...monoCell, borderBottom: reviewDate !== '' ? ruleRight : undefined }}>
          {formatDate(doc.revDate)}
        </div>
        <div style={{ ...monoCell, borderBottom: reviewDate !== '' ? ruleRight : undefined, borderLeft: ruleRight }}>
          {pageLabel}
        </div>
        {reviewDate !== '' && (
          <div style={{ ...monoCell, gridColumn: '1 / span 2' }}>REVIEW DUE {formatDate(reviewDate)}</div>
        )}
      </div>
    </div>
  );
}

const captionStyle: CSSProperties = {
  marginTop: 4,
  fontSize: 10,
  color: theme.sub,
  letterSpacing: '0.08em',
  textTransform: 'uppercase',
};
const lineBoxStyle: CSSProperties = {
  height: 34,
  borderBottom: `1px solid ${theme.ink}`,
  position: 'relative',
  display: 'flex',
  alignItems: 'flex-end',
};

/** A signature line that may carry the scanned signature and a printed date. */
export function SignatureBlock({
  label,
  name,
  signed,
  date,
  sigSrc,
}: {
  label: string;
  name?: string;
  signed: boolean;
  date?: string;
  sigSrc: string;
}) {
  const sig = signed ? safeImage(sigSrc) : '';
  return (
    <div style={{ flex: '1 1 0', minWidth: 0 }}>
      <div style={lineBoxStyle}>
        {sig !== '' && (
          <img
            src={sig}
            alt="signature"
            style={{ position: 'absolute', left: 4, bottom: -2, maxHeight: 44, maxWidth: 150 }}
          />
        )}
        {date !== undefined && <span style={{ fontSize: 12, fontWeight: 600 }}>{date}</span>}
      </div>
      <div style={captionStyle}>{name ? `${label} — ${name}` : label}</div>
    </div>
  );
}

/** An empty line to be signed by hand. */
export function BlankSignatureLine({ label }: { label: string }) {
  return (
    <div style={{ flex: '1 1 0', minWidth: 0 }}>
      <div style={lineBoxStyle} />
      <div style={captionStyle}>{label}</div>
    </div>
  );
}

/** One labelled row of particulars; an empty value prints "—". */
export function fieldRow(label: string, value: string) {
  return (
    <div style={{ display: 'flex', borderBottom: `1px solid ${theme.line}`, padding: '7px 0', fontSize: 12.5 }}>
      <div
        style={{
          width: 200,
          flexShrink: 0,
          boxSizing: 'border-box',
          paddingRight: 8,
          color: theme.sub,
          letterSpacing: '0.06em',
          textTransform: 'uppercase',
          fontSize: 10.5,
          paddingTop: 2,
        }}
      >
        {label}
      </div>
      <div style={{ flex: '1 1 auto', minWidth: 0, fontWeight: 500 }}>{value === '' ? '—' : value}</div>
    </div>
  );
}

/** The heading lines of uploaded pages: document number, then title, then the caller's notes. */
export function UploadHeading({ docNo, title, children }: { docNo: string; title: string; children?: ReactNode }) {
  return (
    <div style={{ marginTop: '5mm', marginBottom: '3mm' }}>
      <div style={{ fontFamily: theme.mono, fontSize: 10.5, color: theme.navy, letterSpacing: '0.14em' }}>{docNo}</div>
      <div style={{ fontSize: 18, fontWeight: 800, color: theme.navy, lineHeight: 1.15 }}>{title}</div>
      {children}
    </div>
  );
}

/** The heading lines of a controlled document: document number line, then the title in large type. */
export function DocumentHeading({
  numberLine,
  title,
  gapBelow = '3mm',
}: {
  numberLine: string;
  title: string;
  gapBelow?: string;
}) {
  return (
    <div style={{ marginTop: '5mm', marginBottom: gapBelow }}>
      <div style={{ fontFamily: theme.mono, fontSize: 10.5, color: theme.navy, letterSpacing: '0.14em' }}>
        {numberLine}
      </div>
      <div style={{ fontSize: 20, fontWeight: 800, color: theme.navy, lineHeight: 1.15, marginTop: 2 }}>{title}</div>
    </div>
  );
}

/**
 * How page images load: "lazy" in the complete file, whose hundreds of pages would otherwise hold up the first
 * paint (the output view loads them all before it prints), "eager" everywhere else.
 */
export const PageImageLoading = createContext<'lazy' | 'eager'>('eager');

/** A page's file id, the image the map gives for it, and whether it is still being read. */
export function pageImageOf(files: ShownFiles, id: string): { id: string; src: unknown; pending: boolean } {
  if (!Object.hasOwn(files, id)) return { id, src: undefined, pending: false };
  const src = files[id];
  return { id, src, pending: src === undefined && imagePending(files, id) };
}

const noticeStyle: CSSProperties = { fontSize: 12, color: theme.sub, padding: '40mm 0' };

/**
 * One uploaded page image, centred under its heading: at most the full width and 200mm high on a document's
 * first sheet, 225mm on the others (print caps every page at 200mm). While the image is still being read the
 * block says so; an image the store does not give prints a notice instead. While the host makes a PDF, the
 * image's marker stands in its place (by its file id, `id`), whether or not the screen has read the image.
 */
export function PageImageBlock({
  id,
  src,
  pending = false,
  alt,
  first,
}: {
  id?: string;
  src: unknown;
  pending?: boolean;
  alt: string;
  first: boolean;
}) {
  const image = safeImage(src);
  const loading = useContext(PageImageLoading);
  const marks = useContext(PageImageMarks);
  const marker = id === undefined ? undefined : marks?.get(id);
  return (
    <div className="cert-page" data-image-id={id} style={{ textAlign: 'center', marginTop: first ? '2mm' : '4mm' }}>
      {marker !== undefined ? (
        <img
          src={marker.src}
          alt={alt}
          loading="eager"
          decoding="async"
          style={{
            ...marker.layout,
            maxWidth: '100%',
            maxHeight: first ? '200mm' : '225mm',
            border: `1px solid ${theme.line}`,
          }}
        />
      ) : image !== '' ? (
        <img
          src={image}
          alt={alt}
          loading={loading}
          decoding="async"
          style={{ maxWidth: '100%', maxHeight: first ? '200mm' : '225mm', border: `1px solid ${theme.line}` }}
        />
      ) : pending && marks === null ? (
        // While markers stand in for the images (a PDF is printed), one without a marker is not stored.
        <div className="page-image-loading" aria-busy="true" style={noticeStyle}>
          {loadingImageText}
        </div>
      ) : (
        <div style={noticeStyle}>{missingImageText}</div>
      )}
    </div>
  );
}

/**
 * The sheet of one uploaded page: the title block, the heading when it is the first page of its document,
 * and the page image. It draws again only when what it shows changes, so that a file of thousands of pages
 * can grow sheet by sheet, and take in arriving images, without drawing every sheet again.
 */
export const UploadedPageSheet = memo(function UploadedPageSheet({
  doc,
  project,
  company,
  logoSrc,
  pageLabel,
  heading,
  id,
  src,
  pending,
  alt,
  first,
}: {
  doc: ShownEntry;
  project: Project;
  company: CompanyProfile;
  logoSrc: string;
  pageLabel: string;
  /** The heading lines above the image; only on the first page of a document. */
  heading?: ReactNode;
  id: string;
  src: unknown;
  pending: boolean;
  alt: string;
  first: boolean;
}) {
  return (
    <DocumentSheet project={project} company={company}>
      <SheetTitleBlock doc={doc} pageLabel={pageLabel} company={company} logoSrc={logoSrc} />
      {heading}
      <PageImageBlock id={id} src={src} pending={pending} alt={alt} first={first} />
    </DocumentSheet>
  );
});
