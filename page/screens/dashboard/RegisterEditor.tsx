// The "Document control" page: the master document register under revision control. Every edit hands a new
// register list to the root at once; the re-issue asks first and changes every entry in one step.
import {
  memo,
  useCallback,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type CSSProperties,
  type Ref,
} from 'react';
import type { RegisterEditorProps } from '../../shell/screenProps';
import type { RegisterEntry } from '../../records/records';
import {
  Button,
  Caption,
  DateField,
  Field,
  KindBadge,
  Panel,
  TextInput,
  WrappingTextInput,
  theme,
} from '../../shell/kit';
import { BindStatusBadge } from '../../catalogue/StatusBadges';
import type { BindSources } from '../../catalogue/bindStatus';
import { defaultReviewDate, entryReviewDate, registerSections, sectionHeading } from '../../catalogue/register';
import { formatDocNo, registerControlNo } from '../../templates/merge';
import { todayIso } from '../../records/dates';
import { ownCodesGiven } from '../../catalogue/registerMigrate';
import { asText } from '../../records/coerce';
import { guarded, say } from '../../shell/messages';
import { reissueRegisterQuestion } from '../../shell/questions';
import { WindowedList, type WindowedHolder } from '../../shell/WindowedList';
import { addLine, editEntry, reissueAll, removeLine, type EditableMember } from './registerEdits';

export const reissueNeedsRevText = 'Enter the revision to apply to all documents, e.g. 02.';
export const reissueNeedsDateText = 'Set the revision date to apply.';

const columnWidths = [104, undefined, 148, 60, 132, 132, 60];
const columnHeads = ['Doc no', 'Title', 'Type / status', 'Rev', 'Revision date', 'Review due', ''];

const cell: CSSProperties = { padding: '6px 6px', borderBottom: `1px solid ${theme.line}`, verticalAlign: 'middle' };
const monoInput: CSSProperties = { fontFamily: theme.mono, textAlign: 'center', padding: '8px 4px' };
const cellDate: CSSProperties = { padding: '8px 4px', fontSize: 12.5 };

// A register may hold hundreds of lines of the user's own: only the rows near the window are drawn, the others
// stood in for by an empty row of their height.
const rowHeightEstimate = 49;
// Positioned, each row is a painting layer of its own: a key repaints its row, not every row drawn.
const plainRow: CSSProperties = { position: 'relative' };
const markedRow: CSSProperties = { ...plainRow, background: theme.amberSoft };
const rowGap = (height: number, key: string) => (
  <tr key={key} aria-hidden="true">
    <td colSpan={columnHeads.length} style={{ height, padding: 0, border: 0 }} />
  </tr>
);

export function RegisterEditor({ register, company, state, onChange, onBack }: RegisterEditorProps) {
  const [lastAddedId, setLastAddedId] = useState<string | null>(null);
  const [focusPending, setFocusPending] = useState(false);
  const [reissueRev, setReissueRev] = useState('');
  const [reissueDate, setReissueDate] = useState(todayIso);

  // The register as last rendered: the re-issue applies to it after the question, not to the list it started from.
  const latest = useRef(register);
  useLayoutEffect(() => {
    latest.current = register;
  });

  // A line just added takes the focus once its row is on screen, its title selected so typing replaces it.
  useEffect(() => {
    if (!focusPending || lastAddedId === null) return;
    const input = document.getElementById(`regtitle-${lastAddedId}`) as HTMLTextAreaElement | null;
    if (!input) return;
    setFocusPending(false);
    input.scrollIntoView?.({ block: 'center', behavior: 'smooth' });
    input.focus();
    input.select();
  }, [focusPending, lastAddedId, register]);

  // The rows' handlers name the entry, so they stay the same from one edit to the next and only the row whose
  // entry changed draws again.
  const onChangeRef = useRef(onChange);
  useLayoutEffect(() => {
    onChangeRef.current = onChange;
  });
  const edit = useCallback<RowEdit>(
    (id, member, value) => onChangeRef.current(editEntry(latest.current, id, member, value)),
    [],
  );
  const remove = useCallback((id: string) => onChangeRef.current(removeLine(latest.current, id)), []);
  // A bind entry's status reads only the company documents and the personnel register: the same object until one
  // of them changes, so that a key typed in a title does not draw the bind rows again.
  const { companyDocs, people } = state;
  const bindState = useMemo<BindSources>(() => ({ companyDocs, people }), [companyDocs, people]);

  async function reissue() {
    const rev = reissueRev.trim();
    if (rev === '') {
      say(reissueNeedsRevText);
      return;
    }
    if (reissueDate === '') {
      say(reissueNeedsDateText);
      return;
    }
    const date = reissueDate;
    await guarded(
      reissueRegisterQuestion(rev, date, defaultReviewDate(date)),
      () => {
        onChange(reissueAll(latest.current, rev, date));
      },
      { cancelByDefault: true },
    );
  }

  const givenRef = useRef(state.ownCodesGiven);
  useLayoutEffect(() => {
    givenRef.current = state.ownCodesGiven;
  });
  const add = useCallback((section: string) => {
    const given = ownCodesGiven(givenRef.current, latest.current)[section] ?? 0;
    const { register: next, entry } = addLine(latest.current, section, Date.now(), todayIso, given);
    setLastAddedId(entry.id);
    setFocusPending(true);
    onChangeRef.current(next);
  }, []);

  // Each section's entries, the same list as before while none of them changed, so that a key typed in one
  // section leaves the other sections as they are.
  const sectionLists = useRef(new Map<string, RegisterEntry[]>());
  const bySection = useMemo(() => {
    const next = new Map<string, RegisterEntry[]>(registerSections.map((section) => [section.id, []]));
    for (const entry of register) next.get(entry.section)?.push(entry);
    for (const [id, entries] of next) {
      const was = sectionLists.current.get(id);
      if (was && was.length === entries.length && was.every((entry, i) => entry === entries[i])) next.set(id, was);
    }
    sectionLists.current = next;
    return next;
  }, [register]);

  return (
    <div style={{ maxWidth: 1120, margin: '0 auto', padding: '28px 24px', color: theme.ink }}>
      <div style={{ display: 'flex', alignItems: 'flex-start', justifyContent: 'space-between', gap: 24 }}>
        <div>
          <Caption>Master document register — {registerControlNo(company)}</Caption>
          <h1 style={{ margin: '6px 0 8px', fontSize: 24, fontWeight: 700, color: theme.navy }}>Document control</h1>
          <p style={{ margin: 0, fontSize: 13, lineHeight: 1.6, color: theme.sub, maxWidth: 760 }}>
            Update revision numbers and dates here whenever a master document changes. All new safety files draw their
            documents from this register. Each document falls due for review one year after its revision date, unless
            you set a different review date.
          </p>
        </div>
        <Button kind="ghost" onClick={onBack}>
          Done
        </Button>
      </div>

      <Panel as="section" style={{ margin: '22px 0', padding: '16px 18px' }}>
        <Caption>Re-issue the whole register</Caption>
        <p style={{ margin: '6px 0 12px', fontSize: 12.5, color: theme.sub, lineHeight: 1.55 }}>
          Set the revision and date on every document in one step — for annual review or a full document-set re-issue.
          The review-due date is set to one year later automatically.
        </p>
        <div style={{ display: 'flex', alignItems: 'flex-end', gap: 14, flexWrap: 'wrap' }}>
          <Field label="Revision">
            <TextInput
              inputId="reissue-rev"
              value={reissueRev}
              onChange={setReissueRev}
              placeholder="e.g. 02"
              style={{ ...monoInput, width: 90 }}
            />
          </Field>
          <Field label="Revision date">
            <DateField inputId="reissue-date" value={reissueDate} onChange={setReissueDate} style={{ width: 170 }} />
          </Field>
          <Button small onClick={reissue}>
            Apply to all documents
          </Button>
        </div>
      </Panel>

      {registerSections.map((section) => (
        <RegisterTable
          key={section.id}
          section={section}
          entries={bySection.get(section.id) ?? noEntries}
          company={company}
          bindState={bindState}
          lastAddedId={lastAddedId}
          edit={edit}
          onRemove={remove}
          onAdd={add}
        />
      ))}

      <p style={{ fontSize: 12, lineHeight: 1.6, color: theme.sub, margin: '8px 0 0' }}>
        Documents added here are register lines under your own document control. They appear in the safety-file index at
        their section position and print as a titled divider sheet; insert the controlled document behind the divider,
        or upload it as a company document if it is evidence.
      </p>
    </div>
  );
}

const noEntries: RegisterEntry[] = [];

interface RegisterTableProps {
  section: (typeof registerSections)[number];
  entries: RegisterEntry[];
  company: RegisterEditorProps['company'];
  bindState: BindSources;
  lastAddedId: string | null;
  edit: RowEdit;
  onRemove: (id: string) => void;
  onAdd: (section: string) => void;
}

/** One section of the register: its heading, "+ Add document" and the table of its entries. */
const RegisterTable = memo(function RegisterTable({
  section,
  entries,
  company,
  bindState,
  lastAddedId,
  edit,
  onRemove,
  onAdd,
}: RegisterTableProps) {
  return (
    <section data-section={section.id} style={{ marginBottom: 26 }}>
      <div style={{ display: 'flex', alignItems: 'center', justifyContent: 'space-between', marginBottom: 6 }}>
        <Caption style={{ color: theme.navy }}>{sectionHeading(section)}</Caption>
        <Button kind="quiet" small onClick={() => onAdd(section.id)}>
          + Add document
        </Button>
      </div>
      <table
        style={{
          width: '100%',
          tableLayout: 'fixed',
          borderCollapse: 'collapse',
          background: theme.surface,
          border: `1px solid ${theme.line}`,
          fontSize: 13,
        }}
      >
        <colgroup>
          {columnWidths.map((width, k) => (
            <col key={k} style={width ? { width } : undefined} />
          ))}
        </colgroup>
        <thead>
          <tr>
            {columnHeads.map((head, k) => (
              <th
                key={k}
                style={{
                  ...cell,
                  textAlign: 'left',
                  fontSize: 10.5,
                  letterSpacing: '0.08em',
                  textTransform: 'uppercase',
                  color: theme.sub,
                  fontWeight: 600,
                  background: theme.bg,
                }}
              >
                {head}
              </th>
            ))}
          </tr>
        </thead>
        <WindowedList
          as="tbody"
          items={entries}
          estimate={rowHeightEstimate}
          renderGap={rowGap}
          keepId={lastAddedId}
          renderItem={(entry, _index, holder) => (
            <RegisterRow
              holder={holder}
              entry={entry}
              docNo={formatDocNo(company, entry)}
              state={entry.kind === 'bind' ? bindState : undefined}
              marked={entry.id === lastAddedId}
              edit={edit}
              onRemove={onRemove}
            />
          )}
        />
      </table>
    </section>
  );
});

type RowEdit = (id: string, member: EditableMember, value: string) => void;

interface RegisterRowProps {
  holder: WindowedHolder;
  entry: RegisterEntry;
  docNo: string;
  /** The whole record, for a bind entry's status only (other rows need not draw again when it changes). */
  state: BindSources | undefined;
  marked: boolean;
  edit: RowEdit;
  onRemove: (id: string) => void;
}

const RegisterRow = memo(function RegisterRow({
  holder,
  entry,
  docNo,
  state,
  marked,
  edit,
  onRemove,
}: RegisterRowProps) {
  const id = entry.id;
  const set = (member: EditableMember) => (value: string) => edit(id, member, value);
  return (
    <tr
      ref={holder.ref as Ref<HTMLTableRowElement>}
      data-window-item={holder['data-window-item']}
      data-entry={entry.id}
      style={marked ? markedRow : plainRow}
    >
      <td
        style={{
          ...cell,
          fontFamily: theme.mono,
          fontSize: 12,
          color: theme.navy,
          whiteSpace: 'nowrap',
          overflow: 'hidden',
          textOverflow: 'ellipsis',
        }}
      >
        {docNo}
      </td>
      <td style={cell}>
        {/* A long title wraps in its narrow column, whole at the smallest window. */}
        <WrappingTextInput
          inputId={`regtitle-${entry.id}`}
          ariaLabel="Title"
          value={entry.title}
          onChange={set('title')}
        />
      </td>
      <td style={cell}>
        <KindBadge kind={entry.kind} />
        {entry.kind === 'bind' && state && (
          <div style={{ marginTop: 4 }}>
            <BindStatusBadge doc={entry} state={state} />
          </div>
        )}
      </td>
      <td style={cell}>
        <TextInput ariaLabel="Rev" value={entry.rev} onChange={set('rev')} style={monoInput} />
      </td>
      <td style={cell}>
        <DateField
          label="Revision date"
          value={asText(entry.revDate)}
          onChange={set('revDate')}
          inputStyle={cellDate}
        />
      </td>
      <td style={cell}>
        <DateField
          label="Review due"
          value={entryReviewDate(entry)}
          onChange={set('reviewDate')}
          inputStyle={cellDate}
        />
      </td>
      <td style={{ ...cell, padding: '6px 2px', textAlign: 'center' }}>
        {entry.custom === true && (
          <Button
            kind="danger"
            small
            onClick={() => onRemove(id)}
            style={{ padding: '6px 0', width: '100%', fontSize: 11.5 }}
          >
            Remove
          </Button>
        )}
      </td>
    </tr>
  );
});
