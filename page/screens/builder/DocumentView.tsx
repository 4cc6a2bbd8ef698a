// One register entry of the active safety file as it prints: a master document can be edited in place for this
// safety file alone and reverted, the uploads that bind into the entry are managed here, and the entry prints
// alone.
import { useEffect, useRef, useState, type CSSProperties, type ReactNode } from 'react';
import type { CompanyDocument, RegisterEntry, ShownFiles } from '../../records/records';
import type { DocumentViewProps, FileDel, SetState } from '../../shell/screenProps';
import { Badge, Button, Caption, DateField, Notice, Panel, theme } from '../../shell/kit';
import { formatDate, todayIso } from '../../records/dates';
import { asText } from '../../records/coerce';
import { guarded } from '../../shell/messages';
import { revertEditQuestion } from '../../shell/questions';
import { useRecordReadOnly } from '../../shell/recordReadOnly';
import { uncontrolledRev } from '../../catalogue/register';
import { ExpiryBadge } from '../../catalogue/StatusBadges';
import { OutputView } from '../../output/OutputView';
import { MasterDocumentSheet, masterTextOf, savedEditOf } from '../../output/masterSheet';
import { showEntry } from '../../output/fileBody';
import type { ShownEntry } from '../../output/sheet';
import { storedImage } from '../../storage/storedImage';
import { printWithAllImages } from '../../output/printing';
import { useHostPdf } from '../../output/hostPdf';
import { pdfFileName } from '../../output/printTitle';
import { printFileTitle, printUnderTitle } from '../../output/printTitle';
import { PageImageMarks } from '../../output/pageImageMarks';
import { ImagePickButton, PageThumbnails } from '../shared/pageImages';
import { removePage, uploadAndBindPages } from '../shared/pageLists';
import { attachClientPages, bindCompanyPages } from '../shared/attachPages';
import { changeCompanyDoc, companyDocsOfCode, removeCompanyDocPage } from './companyPages';
import { removeEdit, removeClientPage, saveEdit } from './projectEdits';
import { clientPagesOf } from '../../records/projects';
import { noPrintClass } from '../../shell/printClasses';

const a4Column: CSSProperties = { maxWidth: '210mm', margin: '0 auto', boxSizing: 'border-box' };
const editingBackground = theme.editingGround;

const noticePlace: CSSProperties = { ...a4Column, marginBottom: 14 };
const panelPlace: CSSProperties = { ...a4Column, marginBottom: 16, padding: '14px 16px', borderRadius: 3 };

/** Whether the entry is a master document whose text this build holds, so that it can be edited in place. */
export function isEditableEntry(entry: Pick<RegisterEntry, 'kind' | 'code'>): boolean {
  return entry.kind === 'template' && masterTextOf(entry.code) !== '';
}

/** The bar's first line: the document number and, for a controlled document, its revision ("a" once edited). */
export function numberLine(doc: ShownEntry, edited: boolean): string {
  if (doc.rev === uncontrolledRev) return doc.docNo;
  return `${doc.docNo} · REV ${doc.rev}${edited ? 'a' : ''}`;
}

/** Turns in-place editing of a sheet's content element on or off; the saved HTML never carries these marks. */
function setEditable(el: HTMLElement, on: boolean) {
  if (on) {
    el.contentEditable = 'true';
    el.style.outline = `2px dashed ${theme.amber}`;
    el.style.outlineOffset = '4px';
    el.style.background = editingBackground;
    el.focus();
  } else {
    el.removeAttribute('contenteditable');
    el.style.removeProperty('outline');
    el.style.removeProperty('outline-offset');
    el.style.removeProperty('background');
  }
}

function ControlsPanel({
  caption,
  controls,
  children,
}: {
  caption: ReactNode;
  controls?: ReactNode;
  children?: ReactNode;
}) {
  return (
    <Panel className={noPrintClass} style={panelPlace}>
      <div
        style={{ display: 'flex', alignItems: 'center', justifyContent: 'space-between', gap: 10, flexWrap: 'wrap' }}
      >
        <div style={{ fontSize: 13, color: theme.ink, lineHeight: 1.5, flex: '1 1 280px' }}>{caption}</div>
        {controls && <div style={{ display: 'flex', gap: 8, alignItems: 'center' }}>{controls}</div>}
      </div>
      {children}
    </Panel>
  );
}

function CompanyDocBlock({
  doc,
  files,
  setState,
  onFileDel,
}: {
  doc: CompanyDocument;
  files: ShownFiles;
  setState: SetState;
  onFileDel: FileDel;
}) {
  const setDate = (key: 'issueDate' | 'expiryDate') => (value: string) =>
    setState((current) => changeCompanyDoc(current, doc.id, () => ({ [key]: value })));
  return (
    <div data-company-doc={doc.id} style={{ marginTop: 12, paddingTop: 12, borderTop: `1px solid ${theme.line}` }}>
      <div style={{ fontWeight: 700, fontSize: 13, color: theme.navy }}>{asText(doc.label)}</div>
      <div style={{ display: 'flex', gap: 12, alignItems: 'flex-end', flexWrap: 'wrap', marginTop: 8 }}>
        <label style={{ fontSize: 12, color: theme.sub, width: 170 }}>
          Issue date
          <DateField value={asText(doc.issueDate)} onChange={setDate('issueDate')} />
        </label>
        <label style={{ fontSize: 12, color: theme.sub, width: 170 }}>
          Expiry date
          <DateField value={asText(doc.expiryDate)} onChange={setDate('expiryDate')} />
        </label>
        <div style={{ paddingBottom: 8 }}>
          <ExpiryBadge date={asText(doc.expiryDate)} />
        </div>
      </div>
      <PageThumbnails
        pages={doc.pages}
        files={files}
        onRemove={(id) => removePage(setState, onFileDel, id, (current) => removeCompanyDocPage(current, doc.id, id))}
      />
    </div>
  );
}

/** The content of an entry in the sheet drawn inside holder, which its edits are made in. */
function contentElementOf(holder: HTMLElement | null, id: string): HTMLElement | null {
  const shell = holder?.querySelector('.output-shell');
  if (!shell) return null;
  return (
    Array.from(shell.querySelectorAll<HTMLElement>('[data-doccontent]')).find((el) => el.dataset.doccontent === id) ??
    null
  );
}

export function DocumentView({
  state,
  setState,
  project,
  files,
  docId,
  onBack,
  setView,
  openModal,
  onFileAdd,
  onFileDel,
}: DocumentViewProps) {
  const [editing, setEditing] = useState(false);
  // A new key draws the sheet afresh, which drops whatever was typed into it.
  const [sheetKey, setSheetKey] = useState(0);
  // Opening another entry in the same view starts outside editing again.
  const [openedFor, setOpenedFor] = useState(docId);
  if (openedFor !== docId) {
    setOpenedFor(docId);
    setEditing(false);
  }
  const body = useRef<HTMLDivElement>(null);
  const hostPdf = useHostPdf(body);

  const found = project ? state.register.find((e) => e.id === docId) : undefined;
  const company = state.company;
  const doc = found ? showEntry(company, found) : null;
  // A record shown read-only is not edited in place (nor reverted).
  const readOnly = useRecordReadOnly();
  const editable = doc !== null && isEditableEntry(doc) && !readOnly;

  const shownId = doc?.id ?? null;
  const contentElement = () => (shownId === null ? null : contentElementOf(body.current, shownId));

  // A sheet drawn afresh (a new sheetKey) is a new element, which is made editable again.
  useEffect(() => {
    const el = shownId === null ? null : contentElementOf(body.current, shownId);
    if (el && editing) setEditable(el, true);
    return () => {
      if (el) setEditable(el, false);
    };
  }, [editing, sheetKey, shownId]);

  if (!doc || !project) return null;
  const edit = savedEditOf(project, doc.id);

  const leaveEditing = () => {
    setEditing(false);
    setSheetKey((k) => k + 1);
  };
  const saveOverride = () => {
    const el = contentElement();
    if (el) {
      const html = el.innerHTML;
      setState((current) => saveEdit(current, project.id, doc.id, html, todayIso));
    }
    leaveEditing();
  };
  const revertOverride = () =>
    void guarded(revertEditQuestion, () => setState((current) => removeEdit(current, project.id, doc.id)), {
      cancelByDefault: true,
    });
  const fileName = pdfFileName(company, project, doc.docNo);
  // Both the host's PDF and the browser's print name the file after the document, and title it so.
  const fileTitle = printFileTitle(company, project, doc.docNo);
  const print = () =>
    void (hostPdf.available
      ? hostPdf.save(fileName, fileTitle)
      : printUnderTitle(fileTitle, () => printWithAllImages(body.current)));

  let panel: ReactNode = null;
  if (doc.kind === 'generated') {
    panel = (
      <ControlsPanel
        caption="This document is generated from the project details — change those to change this page."
        controls={
          <Button kind="ghost" small onClick={() => openModal(project)}>
            Edit details &amp; selection
          </Button>
        }
      />
    );
  } else if (doc.kind === 'ragen' || doc.kind === 'msgen') {
    panel = (
      <ControlsPanel
        caption="This document is produced by the Risk assessment & method statement builder."
        controls={
          <Button kind="ghost" small onClick={() => setView('builder')}>
            Open builder
          </Button>
        }
      />
    );
  } else if (doc.kind === 'bind' && asText(doc.source).startsWith('people')) {
    panel = (
      <ControlsPanel
        caption="The pages below come from the Personnel records selected for this project — manage people, their certificates, medicals and ID copies on the Personnel page."
        controls={
          <Button kind="ghost" small onClick={() => setView('people')}>
            Open Personnel →
          </Button>
        }
      />
    );
  } else if (doc.kind === 'bind' && doc.source === 'company') {
    const docs = companyDocsOfCode(state, doc.code);
    const entry = found as RegisterEntry;
    const upload = (picked: File[]) =>
      uploadAndBindPages(
        picked,
        { setState, onFileAdd, onFileDel, files },
        (current, ids) => bindCompanyPages(current, entry, ids).state,
      );
    panel = (
      <ControlsPanel
        caption={<Caption>Uploaded pages &amp; dates</Caption>}
        controls={
          <>
            <ImagePickButton label={docs.length > 0 ? '+ Add page(s)' : 'Upload document'} onFiles={upload} />
            <Button kind="ghost" small onClick={() => setView('company')}>
              Open Company page
            </Button>
          </>
        }
      >
        {docs.map((d) => (
          <CompanyDocBlock key={d.id} doc={d} files={files} setState={setState} onFileDel={onFileDel} />
        ))}
      </ControlsPanel>
    );
  } else if (doc.kind === 'client') {
    const pages = clientPagesOf(project, doc.id);
    const entry = found as RegisterEntry;
    const projectId = project.id;
    panel = (
      <ControlsPanel
        caption={<Caption>Client-supplied document — this project only</Caption>}
        controls={
          <ImagePickButton
            label={pages.length > 0 ? '+ Add page(s)' : 'Upload received document'}
            onFiles={(picked) => attachClientPages(entry, projectId, picked, { setState, onFileAdd, onFileDel, files })}
          />
        }
      >
        <p style={{ fontSize: 12, color: theme.sub, margin: '8px 0 0', lineHeight: 1.55 }}>
          Upload the signed document once it is received from the client (for example the s37(2) agreement or the site
          permit). It binds into this file at its index position. Verify signatures and validity before issue.
        </p>
        <PageThumbnails
          pages={pages}
          files={files}
          onRemove={(id) =>
            removePage(setState, onFileDel, id, (current) => removeClientPage(current, projectId, doc.id, id))
          }
        />
      </ControlsPanel>
    );
  }

  return (
    <div style={{ padding: '20px 16px 0' }}>
      <div
        className={noPrintClass}
        style={{ ...a4Column, display: 'flex', alignItems: 'center', gap: 12, flexWrap: 'wrap', marginBottom: 14 }}
      >
        <Button kind="ghost" onClick={onBack}>
          ← Back to file
        </Button>
        <div style={{ flex: '1 1 200px', minWidth: 0 }}>
          <div
            data-number-line=""
            style={{ fontFamily: theme.mono, fontSize: 12, color: theme.navy, letterSpacing: '0.08em' }}
          >
            {numberLine(doc, edit !== null)}
          </div>
          <div style={{ fontSize: 14, fontWeight: 700, color: theme.ink }}>{doc.title}</div>
        </div>
        <div
          style={{
            display: 'flex',
            alignItems: 'center',
            justifyContent: 'flex-end',
            gap: 8,
            flexWrap: 'wrap',
            marginLeft: 'auto',
          }}
        >
          {edit && (
            <Badge badge={{ label: `MODIFIED ${formatDate(edit.date)}`, color: theme.amber, bg: theme.amberSoft }} />
          )}
          {editable && !editing && (
            <Button kind="ghost" small onClick={() => setEditing(true)}>
              Edit this document
            </Button>
          )}
          {editable && !editing && edit && (
            <Button kind="danger" small onClick={revertOverride}>
              Revert to master
            </Button>
          )}
          {editing && (
            <Button small onClick={saveOverride}>
              Save changes
            </Button>
          )}
          {editing && (
            <Button kind="ghost" small onClick={leaveEditing}>
              Cancel
            </Button>
          )}
          {!editing && hostPdf.available && (
            <Button kind="ghost" small onClick={() => void hostPdf.print(fileTitle)} disabled={hostPdf.busy}>
              Print on paper…
            </Button>
          )}
          {!editing && (
            <Button small onClick={print} disabled={hostPdf.busy}>
              Print / Save this document as PDF →
            </Button>
          )}
        </div>
      </div>

      {editing && (
        <Notice tone="warning" className={noPrintClass} style={noticePlace}>
          <b>Editing — this project only.</b> Click into the document below and type. Save stores the change for this
          safety file and marks the document MODIFIED; the master stays unchanged for all other files. While a manual
          edit is in place, later changes to the project details no longer flow into this document; Revert to master
          re-populates it.
        </Notice>
      )}
      {editable && !editing && edit && (
        <Notice tone="warning" className={noPrintClass} style={noticePlace}>
          This document carries manual edits made on {formatDate(edit.date)} for this project only. Project detail
          changes do not flow into it until you revert to the master.
        </Notice>
      )}
      {panel}

      {hostPdf.panel}
      <div ref={body}>
        <PageImageMarks.Provider value={hostPdf.marks}>
          {editable ? (
            <div className="output-shell" style={{ padding: 0 }}>
              <MasterDocumentSheet
                key={sheetKey}
                doc={doc}
                project={project}
                company={company}
                sigSrc={storedImage(files, company?.sigId)}
                logoSrc={storedImage(files, company?.logoId)}
              />
            </div>
          ) : (
            <OutputView state={state} project={project} files={files} onBack={onBack} only={doc.id} chrome={false} />
          )}
        </PageImageMarks.Provider>
      </div>
    </div>
  );
}
