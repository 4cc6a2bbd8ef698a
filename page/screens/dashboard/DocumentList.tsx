// The active safety file's documents, grouped by register section. A row opens the document view; its upload
// and link controls act on their own without opening it. The row's title is a button, so that a keyboard user
// reaches each document with Tab and opens it with Enter or Space, and a screen reader announces it.
import type { CSSProperties, MouseEvent, ReactNode } from 'react';
import type { AppState, Project, RegisterEntry } from '../../records/records';
import type { ViewKey } from '../../shell/screenProps';
import { formatDate } from '../../records/dates';
import { Badge, Button, Caption, KindBadge, RevBadge, theme } from '../../shell/kit';
import { sectionHeading } from '../../catalogue/register';
import { BindStatusBadge } from '../../catalogue/StatusBadges';
import { formatDocNo } from '../../templates/merge';
import { savedEditOf } from '../../output/masterSheet';
import { ImagePickButton } from '../shared/pageImages';
import { listedSections, selectedDocumentCount } from './projectList';
import { clientPagesOf } from '../../records/projects';

export interface DocumentListProps {
  state: AppState;
  project: Project;
  openDoc: (registerId: string) => void;
  setView: (view: ViewKey) => void;
  onCompanyPages: (entry: RegisterEntry, picked: File[]) => unknown;
  onClientPages: (entry: RegisterEntry, picked: File[]) => unknown;
}

const modifiedBadge = { label: 'MODIFIED', color: theme.warnInk, bg: theme.warnSoft };

// Every row is as tall, whatever it holds, up to a title of two lines: its content is two lines of the title
// high, and a small button in it is as tall, since the row's controls set a line height that their buttons take
// (controls inherit the font) whatever glyphs their labels hold: that line and the button's 6px padding and 1px
// border above and below.
const titleLine = 15;
const rowContent = 2 * titleLine;
const controlLine = rowContent - 2 * (6 + 1);
const rowPaddingY = 8;

/** Keeps a click on a row's own controls (and the file picker they open) from opening the document. */
function Controls({ children }: { children: ReactNode }) {
  const stop = (event: MouseEvent) => event.stopPropagation();
  return (
    <span
      data-row-controls
      onClick={stop}
      style={{ display: 'inline-flex', gap: 6, alignItems: 'center', lineHeight: `${controlLine}px` }}
    >
      {children}
    </span>
  );
}

function RowControls({
  entry,
  state,
  project,
  setView,
  onCompanyPages,
  onClientPages,
}: Omit<DocumentListProps, 'openDoc'> & { entry: RegisterEntry }) {
  if (entry.kind === 'client') {
    const pages = clientPagesOf(project, entry.id).length;
    const status =
      pages >= 1
        ? { label: `ON FILE · ${pages} PAGE(S)`, color: theme.green, bg: theme.greenSoft }
        : { label: 'AWAITING RECEIPT', color: theme.amber, bg: theme.amberSoft };
    return (
      <>
        <Badge badge={status} />
        <Controls>
          <ImagePickButton
            label={pages >= 1 ? '+ Add page(s)' : 'Upload'}
            ariaLabel={`${pages >= 1 ? 'Add page(s) to' : 'Upload pages for'} ${entry.title}`}
            onFiles={(picked) => onClientPages(entry, picked)}
          />
        </Controls>
      </>
    );
  }
  if (entry.kind !== 'bind') return null;
  const source = entry.source ?? '';
  if (source === 'company') {
    const onFile = state.companyDocs.some((doc) => doc.code === entry.code);
    return (
      <Controls>
        {onFile ? (
          <Button
            kind="ghost"
            small
            title="Open the Company page to manage pages and dates"
            ariaLabel={`Manage ${entry.title} on the Company page`}
            onClick={() => setView('company')}
          >
            Manage →
          </Button>
        ) : (
          <ImagePickButton
            label="Upload"
            ariaLabel={`Upload pages for ${entry.title}`}
            onFiles={(picked) => onCompanyPages(entry, picked)}
          />
        )}
      </Controls>
    );
  }
  if (source.startsWith('people')) {
    const loaded = state.people.length > 0;
    return (
      <Controls>
        <Button
          kind="ghost"
          small
          title="Personnel documents come from the Personnel page — load people and attach their certificates, medicals and IDs there"
          ariaLabel={`${loaded ? 'Personnel' : 'Load personnel'} for ${entry.title}`}
          onClick={() => setView('people')}
        >
          {loaded ? 'Personnel →' : 'Load personnel →'}
        </Button>
      </Controls>
    );
  }
  return null;
}

const rowStyle: CSSProperties = {
  display: 'flex',
  alignItems: 'center',
  gap: 8,
  padding: `${rowPaddingY}px 12px`,
  minHeight: rowContent + 2 * rowPaddingY + 1,
  boxSizing: 'border-box',
  borderTop: `1px solid ${theme.line}`,
  background: theme.surface,
  cursor: 'pointer',
  fontSize: 13,
};

// The revision date's box holds the longest date ("30 September 2026") in the monospace font, so that the date
// and the revision box after it stand in one place on every row.
const revDateStyle: CSSProperties = {
  fontFamily: theme.mono,
  fontSize: 11,
  color: theme.sub,
  minWidth: '17ch',
  flexShrink: 0,
  textAlign: 'right',
};

const titleButton: CSSProperties = {
  flex: 1,
  minWidth: 0,
  padding: 0,
  border: 'none',
  background: 'transparent',
  font: 'inherit',
  lineHeight: `${titleLine}px`,
  color: theme.ink,
  textAlign: 'left',
  cursor: 'pointer',
};

/**
 * A section of the list. The list runs far below the window on a full safety file: a section out of view is
 * laid out and drawn only once it scrolls near, sized meanwhile by its number of rows. While it is skipped the
 * engine reads none of its text, so a control that is named by its text would have no name there: the row's
 * controls carry their names as attributes, which it reads all the same.
 */
function sectionStyle(rows: number): CSSProperties {
  return {
    border: `1px solid ${theme.line}`,
    borderRadius: 3,
    marginBottom: 12,
    overflow: 'hidden',
    contentVisibility: 'auto',
    containIntrinsicSize: `auto ${28 + rows * 42}px`,
  };
}

function DocumentRow(props: Omit<DocumentListProps, 'openDoc'> & { entry: RegisterEntry; onOpen: () => void }) {
  const { entry, state, project, onOpen } = props;
  return (
    <div data-doc-row={entry.id} title="Click to view this document" onClick={onOpen} style={rowStyle}>
      <span style={{ fontFamily: theme.mono, fontSize: 11.5, color: theme.sub, minWidth: 104 }}>
        {formatDocNo(state.company, entry)}
      </span>
      <button
        type="button"
        data-doc-open=""
        aria-label={entry.title}
        onClick={(event) => {
          event.stopPropagation();
          onOpen();
        }}
        style={titleButton}
      >
        {entry.title}
      </button>
      {savedEditOf(project, entry.id) && <Badge badge={modifiedBadge} />}
      <RowControls {...props} />
      <BindStatusBadge doc={entry} state={state} />
      <KindBadge kind={entry.kind} />
      <span style={revDateStyle}>{formatDate(entry.revDate)}</span>
      <RevBadge rev={entry.rev} />
    </div>
  );
}

export function DocumentList(props: DocumentListProps) {
  const { state, project, openDoc } = props;
  const { register } = state;
  return (
    <section style={{ marginTop: 18 }}>
      <Caption style={{ marginBottom: 8 }}>Documents in this file ({selectedDocumentCount(register, project)})</Caption>
      {listedSections(register, project).map(({ section, entries }) => (
        <div key={section.id} data-section={section.id} style={sectionStyle(entries.length)}>
          <div
            style={{
              background: theme.bg,
              padding: '6px 12px',
              fontSize: 11.5,
              fontWeight: 700,
              color: theme.sub,
              letterSpacing: '0.04em',
            }}
          >
            {sectionHeading(section)}
          </div>
          {entries.map((entry) => (
            <DocumentRow key={entry.id} {...props} entry={entry} onOpen={() => openDoc(entry.id)} />
          ))}
        </div>
      ))}
    </section>
  );
}
