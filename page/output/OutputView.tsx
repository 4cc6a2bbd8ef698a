// The complete safety file as printed sheets: the four front sheets, then every document of the file body in
// register order, each from the safety file's own data or, while there is nothing to print, as a divider
// that tells the compiler what to insert. With `only` it shows one entry alone (the document view).
import { memo, useEffect, useMemo, useRef, useState, type CSSProperties, type RefObject } from 'react';
import type { AppState, CompanyProfile, ShownFiles, Project } from '../records/records';
import { Button, Notice, theme } from '../shell/kit';
import { formatDate } from '../records/dates';
import { collectExpiries, expiryWarningDays } from '../catalogue/expiry';
import { uncontrolledRev } from '../catalogue/register';
import { DocumentSheet, PageImageLoading, SheetTitleBlock, pageLabels, type ShownEntry } from './sheet';
import { storedImage } from '../storage/storedImage';
import { withoutReads } from '../storage/imageFiles';
import { loadImagesBeforePrint, loadImagesInBackground, printWithAllImages } from './printing';
import { printFileTitle, printUnderTitle } from './printTitle';
import { useHostPdf, type HostPdf } from './hostPdf';
import { pdfFileName } from './printTitle';
import { PageImageMarks } from './pageImageMarks';
import { MasterDocumentSheet } from './masterSheet';
import { BoundDocumentPages, ClientSuppliedPages } from './uploadedPages';
import { MethodStatementDocument, RiskAssessmentDocument } from './riskDocuments';
import { CoverSheet, DirectorySheet, IndexSheet, ReceiptSheet, directorySheetCount } from './frontSheets';
import {
  bodyImageIds,
  bodyRenderingOf,
  bodySheetCount,
  clientPagesOf,
  dividerMessage,
  fileBodyEntries,
  frontEntry,
  selectedEntries,
  showEntry,
  type BodyRendering,
} from './fileBody';
import { usePacedSheets } from './sheetPacing';
import { noPrintClass } from '../shell/printClasses';
import type { OutputViewProps } from '../shell/screenProps';

const screenBox: CSSProperties = { maxWidth: '210mm', margin: '0 auto', boxSizing: 'border-box' };

/** The sheet of an entry that has nothing to print yet. */
export function DividerSheet({
  doc,
  project,
  company,
  logoSrc,
}: {
  doc: ShownEntry;
  project: Project;
  company: CompanyProfile;
  logoSrc: string;
}) {
  const f = project.fields;
  const controlled = doc.rev !== uncontrolledRev;
  return (
    <DocumentSheet project={project} company={company}>
      <SheetTitleBlock doc={doc} pageLabel={pageLabels.divider} company={company} logoSrc={logoSrc} />
      <div style={{ marginTop: '48mm', textAlign: 'center' }}>
        <div style={{ fontFamily: theme.mono, fontSize: 13, color: theme.navy, letterSpacing: '0.2em' }}>
          {doc.docNo}
          {controlled && ` · REV ${doc.rev}`}
        </div>
        <div
          style={{
            fontSize: 30,
            fontWeight: 800,
            marginTop: 8,
            maxWidth: '150mm',
            marginLeft: 'auto',
            marginRight: 'auto',
            lineHeight: 1.2,
            color: theme.navy,
          }}
        >
          {doc.title}
        </div>
        <div style={{ fontSize: 12, color: theme.sub, marginTop: 14 }}>
          {controlled && `Revision date: ${formatDate(doc.revDate)} · `}
          Project {f.projectNo || '—'} · {f.clientCompany || '—'}
        </div>
        <div
          style={{
            marginTop: '20mm',
            marginLeft: 'auto',
            marginRight: 'auto',
            maxWidth: '140mm',
            border: `1px dashed ${theme.line}`,
            padding: '9mm',
            fontSize: 11.5,
            color: theme.sub,
            lineHeight: 1.6,
            boxSizing: 'border-box',
          }}
        >
          {dividerMessage(doc.kind)}
        </div>
      </div>
    </DocumentSheet>
  );
}

// The buttons keep their one line at the window's smallest width. The note has no room between them once the
// window's print buttons stand beside the back button, so it stands whole on a line of its own under them.
const toolbarButton: CSSProperties = { whiteSpace: 'nowrap', flexShrink: 0 };
const toolbarNote: CSSProperties = {
  order: 1,
  flexBasis: '100%',
  fontSize: 12.5,
  color: theme.sub,
  textAlign: 'center',
};

function Toolbar({
  count,
  onBack,
  sheets,
  sheetsDrawn,
  files,
  fileTitle,
  hostPdf,
  fileName,
}: {
  count: number;
  onBack?: () => void;
  sheets: RefObject<HTMLDivElement | null>;
  /** Resolves once every sheet of the file has been drawn. */
  sheetsDrawn: () => Promise<void>;
  files: ShownFiles;
  fileTitle: string;
  hostPdf: HostPdf;
  fileName: string;
}) {
  const [preparing, setPreparing] = useState(false);
  const filesNow = useRef(files);
  filesNow.current = files;
  const preparingNow = useRef(false);
  const print = () => {
    if (hostPdf.available) {
      void hostPdf.save(fileName, fileTitle);
      return;
    }
    if (preparingNow.current) return;
    preparingNow.current = true;
    setPreparing(true);
    const printAll = async () => {
      await sheetsDrawn();
      await printWithAllImages(sheets.current, filesNow.current);
    };
    void printUnderTitle(fileTitle, printAll).finally(() => {
      preparingNow.current = false;
      setPreparing(false);
    });
  };
  const printNow = useRef(print);
  printNow.current = print;
  // The print shortcut prints as the button does: once every page image is there.
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if ((e.ctrlKey || e.metaKey) && !e.altKey && e.key.toLowerCase() === 'p') {
        e.preventDefault();
        printNow.current();
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);
  return (
    <div
      className={noPrintClass}
      style={{
        ...screenBox,
        marginBottom: 16,
        display: 'flex',
        justifyContent: 'space-between',
        alignItems: 'center',
        flexWrap: 'wrap',
        gap: '8px 12px',
      }}
    >
      <Button kind="ghost" onClick={() => onBack?.()} style={toolbarButton}>
        ← Back to project
      </Button>
      <span data-output-note="" style={toolbarNote}>
        {count} documents · fully populated, ready to print
      </span>
      <span style={{ display: 'flex', gap: 8, flexShrink: 0 }}>
        {hostPdf.available && (
          <Button
            kind="ghost"
            onClick={() => void hostPdf.print(fileTitle)}
            disabled={hostPdf.busy}
            style={toolbarButton}
          >
            Print on paper…
          </Button>
        )}
        <Button onClick={print} disabled={preparing || hostPdf.busy} style={toolbarButton}>
          {preparing ? 'Preparing pages for print…' : 'Print / Save complete file as PDF →'}
        </Button>
      </span>
    </div>
  );
}

function ExpiryWarning({ state }: { state: AppState }) {
  const items = collectExpiries(state);
  if (items.length === 0) return null;
  const listed = items
    .slice(0, 4)
    .map((item) => `${item.label} (${formatDate(item.date)})`)
    .join('; ');
  const more = items.length > 4 ? ` … and ${items.length - 4} more (see dashboard)` : '';
  return (
    <Notice tone="alert" className={noPrintClass} style={{ ...screenBox, marginBottom: 12 }}>
      <strong>Check before issue:</strong> {items.length} item(s) expired or expiring within {expiryWarningDays} days —{' '}
      {listed}
      {more}.
    </Notice>
  );
}

/** The instructions name the choices of the print dialog in use: the program's own, or the browser's. */
/** What the print button does: in the program it saves the host's PDF; in a plain browser it opens the browser's print dialog. */
function Instructions({ savesPdf }: { savesPdf: boolean }) {
  return (
    <Notice tone="info" className={noPrintClass} style={{ ...screenBox, marginBottom: 16, lineHeight: 1.65 }}>
      <strong>This is the complete, populated safety file.</strong> Every master document is filled in with this
      project's details, and every uploaded certificate, ID copy and medical for the selected personnel is bound in at
      its place in the index. Click <strong>Print / Save complete file as PDF</strong>
      {savesPdf ? (
        <>
          : the <em>Save File</em> dialog proposes a PDF named after this safety file. Check the name and folder, then
          click <em>Save</em>; every uploaded page goes into the PDF as it was scanned. <strong>Print on paper…</strong>{' '}
          sends the same pages to a printer through the print dialog.
        </>
      ) : (
        <>
          , choose <em>Save as PDF</em> as the printer, enable <em>Background graphics</em> and set margins to{' '}
          <em>Default</em>.
        </>
      )}
    </Notice>
  );
}

function BackToTop() {
  return (
    <div className={noPrintClass} style={{ ...screenBox, marginTop: 24, textAlign: 'center' }}>
      <button
        type="button"
        onClick={() => window.scrollTo({ top: 0, behavior: 'smooth' })}
        style={{
          padding: '10px 28px',
          background: theme.navy,
          color: theme.onDark,
          fontSize: 13,
          fontWeight: 600,
          border: 'none',
          borderRadius: 8,
          cursor: 'pointer',
        }}
      >
        ↑ Back to top
      </button>
    </div>
  );
}

/**
 * The printed sheets of one file-body entry; of uploaded pages only the first `shown`. It draws again only
 * when one of these changes (`files` is given only to the entries that show page images).
 */
const BodyEntry = memo(function BodyEntry({
  doc,
  rendering,
  state,
  project,
  files,
  sigSrc,
  logoSrc,
  shown,
}: {
  doc: ShownEntry;
  rendering: BodyRendering;
  state: AppState;
  project: Project;
  files?: ShownFiles;
  sigSrc: string;
  logoSrc: string;
  shown?: number;
}) {
  const company = state.company;
  const images = files ?? {};
  switch (rendering) {
    case 'risk-assessment':
      return <RiskAssessmentDocument doc={doc} project={project} company={company} sigSrc={sigSrc} logoSrc={logoSrc} />;
    case 'method-statement':
      return (
        <MethodStatementDocument
          doc={doc}
          project={project}
          company={company}
          files={images}
          sigSrc={sigSrc}
          logoSrc={logoSrc}
          shown={shown}
        />
      );
    case 'master':
      return (
        <MasterDocumentSheet
          doc={doc}
          project={project}
          company={company}
          sigSrc={sigSrc}
          logoSrc={logoSrc}
          pagedTables
        />
      );
    case 'bound':
      return (
        <BoundDocumentPages
          doc={doc}
          project={project}
          company={company}
          state={state}
          files={images}
          logoSrc={logoSrc}
          shown={shown}
        />
      );
    case 'client':
      return (
        <ClientSuppliedPages
          doc={doc}
          project={project}
          company={company}
          pages={clientPagesOf(project, doc.id)}
          files={images}
          logoSrc={logoSrc}
          shown={shown}
        />
      );
    default:
      return <DividerSheet doc={doc} project={project} company={company} logoSrc={logoSrc} />;
  }
});

/** The entries that print page images, by what they print as. */
const pagedRenderings: ReadonlySet<BodyRendering> = new Set(['method-statement', 'bound', 'client']);

/** The front sheets of the complete file before the directory: the cover, the index and the receipt. */
const sheetsBeforeDirectory = 3;

export function OutputView({ state, project, files, onBack, only = null, chrome = true }: OutputViewProps) {
  const company = state.company;
  const c = company;
  const sigSrc = storedImage(files, c.sigId);
  const logoSrc = storedImage(files, c.logoId);
  // The sheets in file order: the front sheets, then each body entry with the number of sheets it prints.
  const { a01, body, total } = useMemo(() => {
    const a01 = showEntry(company, frontEntry(state, 'A01'));
    let total = only === null ? sheetsBeforeDirectory + directorySheetCount(state, project, company) : 0;
    const body = fileBodyEntries(state, project, only).map((entry) => {
      const doc = showEntry(company, entry);
      const rendering = bodyRenderingOf(doc, state, project);
      const offset = total;
      total += bodySheetCount(doc, rendering, state, project);
      return { doc, rendering, offset, sheets: total - offset };
    });
    return { a01, body, total };
  }, [state, company, project, only]);
  // The complete file draws its sheets in steps; one document alone draws them at once.
  const paced = usePacedSheets(total, only === null);
  const shell = useRef<HTMLDivElement>(null);
  const drawAll = paced.completeNow;
  useEffect(() => loadImagesBeforePrint(() => shell.current, drawAll), [drawAll]);
  const imageIds = () => [
    ...(logoSrc !== '' ? [c.logoId] : []),
    ...body.flatMap(({ doc, rendering }) => bodyImageIds(doc, rendering, state, project)),
  ];
  const hostPdf = useHostPdf(shell, paced.whenComplete, imageIds);
  // While the host makes its PDF the page images are drawn as markers, and the PDF's maker reads them itself: the
  // sheets draw from a map that reads nothing (the screen need not read nor decode the images meanwhile) and
  // stays the same, so that no sheet is drawn again before the markers come (each new map drew every sheet with
  // page images again, which held up the hand-over for seconds).
  const makingPdf = hostPdf.busy;
  const sheetFiles = makingPdf ? withoutReads(files) : files;
  useEffect(() => (makingPdf ? undefined : loadImagesInBackground(() => shell.current)));
  const ownMarks = chrome ? hostPdf.marks : undefined;
  const front = useMemo(() => {
    const showFront = (id: string) => only === null || only === id;
    const entry = (id: 'A02' | 'A03') => showEntry(company, frontEntry(state, id));
    return (
      <>
        {showFront('A01') && (
          <CoverSheet doc={a01} project={project} company={company} logoSrc={logoSrc} sigSrc={sigSrc} />
        )}
        {showFront('A01') && (
          <IndexSheet doc={a01} project={project} company={company} logoSrc={logoSrc} state={state} />
        )}
        {showFront('A02') && (
          <ReceiptSheet doc={entry('A02')} project={project} company={company} logoSrc={logoSrc} indexEntry={a01} />
        )}
        {showFront('A03') && (
          <DirectorySheet doc={entry('A03')} project={project} company={company} logoSrc={logoSrc} state={state} />
        )}
      </>
    );
  }, [a01, state, company, project, logoSrc, sigSrc, only]);
  const expiryWarning = useMemo(() => <ExpiryWarning state={state} />, [state]);
  const sheets = (
    <PageImageLoading.Provider value={only === null ? 'lazy' : 'eager'}>
      <div
        ref={shell}
        className="output-shell"
        aria-busy={paced.complete ? undefined : true}
        style={{
          background: theme.bg,
          minHeight: only === null ? '100vh' : undefined,
          padding: chrome ? '20px 0 60px' : '0 0 20px',
        }}
      >
        {chrome && (
          <Toolbar
            count={selectedEntries(state, project).length}
            onBack={onBack}
            sheets={shell}
            sheetsDrawn={paced.whenComplete}
            files={files}
            fileTitle={printFileTitle(company, project)}
            hostPdf={hostPdf}
            fileName={pdfFileName(company, project)}
          />
        )}
        {chrome && expiryWarning}
        {chrome && only === null && <Instructions savesPdf={hostPdf.available} />}
        {front}
        {body.map(({ doc, rendering, offset, sheets: count }) => {
          if (offset >= paced.shown && count > 0) return null;
          const paged = pagedRenderings.has(rendering);
          return (
            <BodyEntry
              key={doc.id}
              doc={doc}
              rendering={rendering}
              state={state}
              project={project}
              files={paged ? sheetFiles : undefined}
              sigSrc={sigSrc}
              logoSrc={logoSrc}
              shown={paged ? Math.min(count, paced.shown - offset) : undefined}
            />
          );
        })}
        {chrome && <BackToTop />}
        {chrome && hostPdf.panel}
      </div>
    </PageImageLoading.Provider>
  );
  // Without its own toolbar the view takes the marks of the screen that holds it (the document view).
  return ownMarks === undefined ? sheets : <PageImageMarks.Provider value={ownMarks}>{sheets}</PageImageMarks.Provider>;
}
