// The "Document control" page: the master document register under revision control. Every edit hands a new
// register list to the root at once; the re-issue asks first and changes every entry in one step.
import { useEffect, useLayoutEffect, useRef, useState, type CSSProperties } from 'react';
import type { RegisterEditorProps } from '../../shell/screenProps';
import type { RegisterEntry } from '../../records/records';
import { Button, Caption, KindBadge, TextInput, theme } from '../../shell/kit';
import { BindStatusBadge } from '../../catalogue/StatusBadges';
import { defaultReviewDate, entryReviewDate, registerSections, sectionHeading } from '../../catalogue/register';
import { formatDocNo, registerControlNo } from '../../templates/merge';
import { todayIso } from '../../records/dates';
import { asText } from '../../records/coerce';
import { guarded, say } from '../../shell/messages';
import { reissueRegisterQuestion } from '../../shell/questions';
import { addLine, editEntry, reissueAll, removeLine, type EditableMember } from './registerEdits';

export const reissueNeedsRevText = 'Enter the revision to apply to all documents, e.g. 02.';
export const reissueNeedsDateText = 'Set the revision date to apply.';

const columnWidths = [104, undefined, 148, 60, 132, 132, 60];
const columnHeads = ['Doc no', 'Title', 'Type / status', 'Rev', 'Revision date', 'Review due', ''];

const cell: CSSProperties = { padding: '6px 6px', borderBottom: `1px solid ${theme.line}`, verticalAlign: 'middle' };
const monoInput: CSSProperties = { fontFamily: theme.mono, textAlign: 'center', padding: '8px 4px' };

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
    const input = document.getElementById(`regtitle-${lastAddedId}`) as HTMLInputElement | null;
    if (!input) return;
    setFocusPending(false);
    input.scrollIntoView?.({ block: 'center', behavior: 'smooth' });
    input.focus();
    input.select();
  }, [focusPending, lastAddedId, register]);

  const edit = (id: string, member: EditableMember) => (value: string) => onChange(editEntry(latest.current, id, member, value));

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
    await guarded(reissueRegisterQuestion(rev, date, defaultReviewDate(date)), () => {
      onChange(reissueAll(latest.current, rev, date));
    });
  }

  function add(section: string) {
    const { register: next, entry } = addLine(latest.current, section);
    setLastAddedId(entry.id);
    setFocusPending(true);
    onChange(next);
  }

  return (
    <div style={{ maxWidth: 1120, margin: '0 auto', padding: '28px 24px', color: theme.ink }}>
      <div style={{ display: 'flex', alignItems: 'flex-start', justifyContent: 'space-between', gap: 24 }}>
        <div>
          <Caption>Master document register — {registerControlNo(company)}</Caption>
          <h1 style={{ margin: '6px 0 8px', fontSize: 24, fontWeight: 700, color: theme.navy }}>Document control</h1>
          <p style={{ margin: 0, fontSize: 13, lineHeight: 1.6, color: theme.sub, maxWidth: 760 }}>
            Update revision numbers and dates here whenever a master document changes. All new safety files draw
            their documents from this register. Each document falls due for review one year after its revision
            date, unless you set a different review date.
          </p>
        </div>
        <Button kind="ghost" onClick={onBack}>Done</Button>
      </div>

      <section
        style={{
          margin: '22px 0', padding: '16px 18px', background: '#fff', border: `1px solid ${theme.line}`, borderRadius: 4,
        }}
      >
        <Caption>Re-issue the whole register</Caption>
        <p style={{ margin: '6px 0 12px', fontSize: 12.5, color: theme.sub, lineHeight: 1.55 }}>
          Set the revision and date on every document in one step — for annual review or a full document-set
          re-issue. The review-due date is set to one year later automatically.
        </p>
        <div style={{ display: 'flex', alignItems: 'flex-end', gap: 14, flexWrap: 'wrap' }}>
          <label style={{ fontSize: 12, color: theme.sub }}>
            <div style={{ marginBottom: 4 }}>Revision</div>
            <TextInput
              inputId="reissue-rev" value={reissueRev} onChange={setReissueRev} placeholder="e.g. 02"
              style={{ ...monoInput, width: 90 }}
            />
          </label>
          <label style={{ fontSize: 12, color: theme.sub }}>
            <div style={{ marginBottom: 4 }}>Revision date</div>
            <TextInput
              inputId="reissue-date" type="date" value={reissueDate} onChange={setReissueDate} style={{ width: 170 }}
            />
          </label>
          <Button small onClick={reissue}>Apply to all documents</Button>
        </div>
      </section>

      {registerSections.map((section) => {
        const entries = register.filter((entry) => entry.section === section.id);
        return (
          <section key={section.id} data-section={section.id} style={{ marginBottom: 26 }}>
            <div style={{ display: 'flex', alignItems: 'center', justifyContent: 'space-between', marginBottom: 6 }}>
              <Caption style={{ color: theme.navy }}>{sectionHeading(section)}</Caption>
              <Button kind="quiet" small onClick={() => add(section.id)}>+ Add document</Button>
            </div>
            <table
              style={{
                width: '100%', tableLayout: 'fixed', borderCollapse: 'collapse', background: '#fff',
                border: `1px solid ${theme.line}`, fontSize: 13,
              }}
            >
              <colgroup>
                {columnWidths.map((width, k) => <col key={k} style={width ? { width } : undefined} />)}
              </colgroup>
              <thead>
                <tr>
                  {columnHeads.map((head, k) => (
                    <th
                      key={k}
                      style={{
                        ...cell, textAlign: 'left', fontSize: 10.5, letterSpacing: '0.08em', textTransform: 'uppercase',
                        color: theme.sub, fontWeight: 600, background: theme.bg,
                      }}
                    >
                      {head}
                    </th>
                  ))}
                </tr>
              </thead>
              <tbody>
                {entries.map((entry) => (
                  <RegisterRow
                    key={entry.id} entry={entry} docNo={formatDocNo(company, entry)} state={state}
                    marked={entry.id === lastAddedId} edit={edit}
                    onRemove={() => onChange(removeLine(latest.current, entry.id))}
                  />
                ))}
              </tbody>
            </table>
          </section>
        );
      })}

      <p style={{ fontSize: 12, lineHeight: 1.6, color: theme.sub, margin: '8px 0 0' }}>
        Documents added here are register lines under your own document control. They appear in the safety-file
        index at their section position and print as a titled divider sheet; insert the controlled document behind
        the divider, or upload it as a company document if it is evidence.
      </p>
    </div>
  );
}

interface RegisterRowProps {
  entry: RegisterEntry;
  docNo: string;
  state: RegisterEditorProps['state'];
  marked: boolean;
  edit: (id: string, member: EditableMember) => (value: string) => void;
  onRemove: () => void;
}

function RegisterRow({ entry, docNo, state, marked, edit, onRemove }: RegisterRowProps) {
  return (
    <tr data-entry={entry.id} style={{ background: marked ? theme.amberSoft : undefined }}>
      <td style={{ ...cell, fontFamily: theme.mono, fontSize: 12, color: theme.navy, whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis' }}>
        {docNo}
      </td>
      <td style={cell}>
        <TextInput inputId={`regtitle-${entry.id}`} value={entry.title} onChange={edit(entry.id, 'title')} />
      </td>
      <td style={cell}>
        <KindBadge kind={entry.kind} />
        {entry.kind === 'bind' && (
          <div style={{ marginTop: 4 }}>
            <BindStatusBadge doc={entry} state={state} />
          </div>
        )}
      </td>
      <td style={cell}>
        <TextInput value={entry.rev} onChange={edit(entry.id, 'rev')} style={monoInput} />
      </td>
      <td style={cell}>
        <TextInput type="date" value={asText(entry.revDate)} onChange={edit(entry.id, 'revDate')} style={{ padding: '8px 4px' }} />
      </td>
      <td style={cell}>
        <TextInput type="date" value={entryReviewDate(entry)} onChange={edit(entry.id, 'reviewDate')} style={{ padding: '8px 4px' }} />
      </td>
      <td style={{ ...cell, padding: '6px 2px', textAlign: 'center' }}>
        {entry.custom === true && (
          <Button kind="danger" small onClick={onRemove} style={{ padding: '6px 0', width: '100%', fontSize: 11.5 }}>Remove</Button>
        )}
      </td>
    </tr>
  );
}
