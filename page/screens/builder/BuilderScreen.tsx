// The active safety file's own task-based risk assessment and method statement. Every edit merges one change
// into what is shown (the stored content, or the defaults while there is none) and stores the result.
import { memo, useCallback, useRef, useState, type CSSProperties, type Ref } from 'react';
import type {
  AppState,
  MethodStatement,
  MethodStep,
  Project,
  RiskAssessment,
  RiskRow,
  ShownFiles,
} from '../../records/records';
import type { RecordScreenProps } from '../../shell/screenProps';
import {
  Button,
  Caption,
  DateField,
  Field,
  FieldLabel,
  InfoTip,
  panelFrame,
  Select,
  Tabs,
  TextArea,
  TextInput,
  theme,
} from '../../shell/kit';
import { newId } from '../../records/ids';
import { blankRiskRow, riskBand, riskScore } from '../../catalogue/riskDefaults';
import { riskLibrary } from '../../catalogue/activityLibrary';
import { formatDocNo } from '../../templates/merge';
import { ImagePickButton, PageThumbnails } from '../shared/pageImages';
import { removePage, uploadAndBindPages, withoutPage } from '../shared/pageLists';
import { RatingPicker, RiskBadge } from './riskWidgets';
import { WindowedList } from '../../shell/WindowedList';
import { changeMethodStatement, changeRiskAssessment, findProject, moveRow } from './projectEdits';

export const controlsTip =
  'Apply the hierarchy of control: eliminate, substitute, engineer, administrate, PPE last. Cite the applicable regulation where relevant (e.g. GSR 13A ladder inspection, EMR 10 portable tools, CR 10 fall protection).';
export const sourceTip =
  'Generate builds a controlled method statement from your input, numbered under your prefix. Upload binds an existing signed method statement (as images, one per page) into the file instead.';
export const residualAdvice = 'residual should be lower than initial once controls apply';

/** A library activity as a new row of its own: a fresh id and the activity's nine members. */
export function libraryRow(index: number, isTaken?: (id: string) => boolean): RiskRow | null {
  const activity = riskLibrary[index];
  if (!activity) return null;
  const { activity: a, hazard, risk, persons, l, s, controls, rl, rs } = activity;
  return { ...blankRiskRow(isTaken), activity: a, hazard, risk, persons, l, s, controls, rl, rs };
}

/** Advice only: a residual score that is not below the initial one while controls are written down. */
export function needsResidualAdvice(row: Pick<RiskRow, 'l' | 's' | 'rl' | 'rs' | 'controls'>): boolean {
  return row.controls !== '' && riskScore(row.rl, row.rs) >= riskScore(row.l, row.s);
}

/** A risk card's fields and their captions, smaller than a form's (the field's line is of that size too). */
const rowField: CSSProperties = { fontSize: 11.5 };
const rowCaption: CSSProperties = { fontSize: 11.5, marginBottom: 3 };
/** A method-statement field across both columns. */
const fieldSpan: CSSProperties = { gridColumn: '1 / -1' };

function twoDigits(n: number): string {
  return String(n).padStart(2, '0');
}

// A card's edits name the row by id, so that every card keeps the same handlers from one edit to the next and
// only the card whose row changed draws again.
type RowChange = (id: string, change: Partial<RiskRow>) => void;
type RowMove = (id: string, direction: -1 | 1) => void;
type RowRemove = (id: string) => void;

const cardStyle: CSSProperties = {
  ...panelFrame,
  borderRadius: 3,
  padding: '12px 14px',
  marginBottom: 12,
};
const cardHolderStyle: CSSProperties = { display: 'flow-root', position: 'relative' };
// A card's height with its margin, as drawn in the window's usual width, until the card has been measured.
const cardHeightEstimate = 330;

const RiskCard = memo(function RiskCard({
  row,
  index,
  isLast,
  onChange,
  onMove,
  onRemove,
}: {
  row: RiskRow;
  index: number;
  isLast: boolean;
  onChange: RowChange;
  onMove: RowMove;
  onRemove: RowRemove;
}) {
  const id = row.id;
  const set = (key: keyof RiskRow) => (value: string | number) => onChange(id, { [key]: value });
  return (
    <div data-risk-row={id} style={{ ...cardStyle, borderLeft: `5px solid ${riskBand(riskScore(row.l, row.s)).bg}` }}>
      <div style={{ display: 'flex', alignItems: 'center', gap: 8 }}>
        <span data-row-number="" style={{ fontFamily: theme.mono, fontSize: 13, color: theme.sub, fontWeight: 700 }}>
          {twoDigits(index + 1)}
        </span>
        <TextInput
          value={row.activity}
          onChange={set('activity')}
          placeholder="Activity / task"
          ariaLabel="Activity / task"
          style={{ fontWeight: 700 }}
        />
        <Button kind="quiet" small disabled={index === 0} onClick={() => onMove(id, -1)} title="Move up">
          ↑
        </Button>
        <Button kind="quiet" small disabled={isLast} onClick={() => onMove(id, 1)} title="Move down">
          ↓
        </Button>
        <Button kind="danger" small onClick={() => onRemove(id)}>
          Remove
        </Button>
      </div>
      <div style={{ display: 'grid', gridTemplateColumns: 'repeat(3, 1fr)', gap: 10, marginTop: 10 }}>
        <Field label="Hazard" style={rowField} captionStyle={rowCaption}>
          <TextArea value={row.hazard} onChange={set('hazard')} rows={2} placeholder="What can cause harm" />
        </Field>
        <Field label="Risk / consequence" style={rowField} captionStyle={rowCaption}>
          <TextArea value={row.risk} onChange={set('risk')} rows={2} placeholder="What harm can result" />
        </Field>
        <Field label="Persons at risk" style={rowField} captionStyle={rowCaption}>
          <TextArea value={row.persons} onChange={set('persons')} rows={2} placeholder="Who is exposed" />
        </Field>
      </div>
      <div style={{ display: 'flex', alignItems: 'center', gap: 8, flexWrap: 'wrap', marginTop: 10 }}>
        <Caption>Initial</Caption>
        <RatingPicker label="L" value={row.l} onChange={set('l')} />
        <RatingPicker label="S" value={row.s} onChange={set('s')} />
        <RiskBadge l={row.l} s={row.s} />
        <span style={{ width: 18 }} />
        <Caption>Residual (after controls)</Caption>
        <RatingPicker label="L" value={row.rl} onChange={set('rl')} />
        <RatingPicker label="S" value={row.rs} onChange={set('rs')} />
        <RiskBadge l={row.rl} s={row.rs} />
        {needsResidualAdvice(row) && <span style={{ fontSize: 11.5, color: theme.amber }}>{residualAdvice}</span>}
      </div>
      <div style={{ marginTop: 10 }}>
        <div style={{ fontSize: 11.5, color: theme.sub, marginBottom: 3 }}>
          Control measures
          <InfoTip text={controlsTip} />
        </div>
        <TextArea
          ariaLabel="Control measures"
          value={row.controls}
          onChange={set('controls')}
          rows={3}
          placeholder="Controls in hierarchy order"
        />
      </div>
    </div>
  );
});

// The opening text of the risk-assessment tab: the same element every time, never drawn again.
const riskAssessmentIntro = (
  <p style={{ fontSize: 13, color: theme.ink, lineHeight: 1.6, margin: '0 0 14px' }}>
    Build the risk assessment for this project’s actual activities: insert common activities from the library and edit
    them to match the site and scope, or add blank rows. Rating = Likelihood (1–5) × Severity (1–5):{' '}
    <RiskBadge l={1} s={3} /> <RiskBadge l={2} s={4} /> <RiskBadge l={3} s={4} /> <RiskBadge l={4} s={5} />. The
    residual rating must reflect the position <i>after</i> controls are applied.
  </p>
);

type RiskAssessmentChange = (update: (ra: RiskAssessment) => Partial<RiskAssessment>) => void;

/**
 * The assessor, the date and the two ways of adding a row. Its handlers read the rows through `rowsRef`, so it
 * draws again only when its own fields change, not on every key typed in a card.
 */
const RiskAssessmentHead = memo(function RiskAssessmentHead({
  assessor,
  date,
  placeholder,
  rowsRef,
  change,
}: {
  assessor: string;
  date: string;
  placeholder: string;
  rowsRef: { readonly current: RiskRow[] };
  change: RiskAssessmentChange;
}) {
  const append = (row: RiskRow | null) => {
    if (row) change((current) => ({ rows: [...current.rows, row] }));
  };
  const taken = (id: string) => rowsRef.current.some((r) => r.id === id);
  return (
    <div
      style={{
        display: 'grid',
        gridTemplateColumns: '1.3fr 0.8fr 1.4fr auto',
        gap: 12,
        alignItems: 'end',
        marginBottom: 16,
      }}
    >
      <div>
        <FieldLabel hint="Defaults to the CR 9(1) Risk Assessor appointee (step 4 of the project), or the responsible person.">
          Assessed by
        </FieldLabel>
        <TextInput
          value={assessor}
          onChange={(text) => change(() => ({ assessor: text }))}
          placeholder={placeholder}
          ariaLabel="Assessed by"
        />
      </div>
      <div>
        <FieldLabel>Assessment date</FieldLabel>
        <DateField label="Assessment date" value={date} onChange={(text) => change(() => ({ date: text }))} />
      </div>
      <Select
        ariaLabel="Insert activity from library"
        value=""
        onChange={(value) => {
          if (value !== '') append(libraryRow(Number(value), taken));
        }}
        style={{ width: '100%', boxSizing: 'border-box', color: theme.ink, padding: '8px 9px', lineHeight: 1.45 }}
      >
        <option value="">Insert activity from library…</option>
        {riskLibrary.map((a, i) => (
          <option key={i} value={String(i)}>
            {a.activity}
          </option>
        ))}
      </Select>
      <Button small onClick={() => append(blankRiskRow(taken))}>
        + Blank activity
      </Button>
    </div>
  );
});

function RiskAssessmentTab({
  project,
  ra,
  change,
}: {
  project: Project;
  ra: RiskAssessment;
  change: RiskAssessmentChange;
}) {
  const assessorName = Object.hasOwn(project.appointees, 'B06') ? project.appointees.B06.name : '';
  const placeholder = assessorName || project.fields.leadName || 'Assessor name';
  const rows = ra.rows;
  // The rows as last drawn, for the head's handlers.
  const rowsRef = useRef(rows);
  rowsRef.current = rows;
  const changeRow = useCallback<RowChange>(
    (id, update) => change((current) => ({ rows: current.rows.map((r) => (r.id === id ? { ...r, ...update } : r)) })),
    [change],
  );
  const moveCard = useCallback<RowMove>(
    (id, direction) => change((current) => ({ rows: moveRow(current.rows, id, direction) })),
    [change],
  );
  const removeCard = useCallback<RowRemove>(
    (id) => change((current) => ({ rows: current.rows.filter((r) => r.id !== id) })),
    [change],
  );
  return (
    <div>
      {riskAssessmentIntro}
      <RiskAssessmentHead
        assessor={ra.assessor}
        date={ra.date}
        placeholder={placeholder}
        rowsRef={rowsRef}
        change={change}
      />
      {rows.length === 0 && (
        <div
          style={{
            border: `1px dashed ${theme.line}`,
            borderRadius: 3,
            padding: 22,
            textAlign: 'center',
            fontSize: 13,
            color: theme.sub,
          }}
        >
          No activities yet — insert from the library above, then edit to match this site and scope.
        </div>
      )}
      <WindowedList
        items={rows}
        estimate={cardHeightEstimate}
        renderItem={(row, i, holder) => (
          // flow-root keeps the card's margin inside the measured block; positioned, each card is a painting
          // layer of its own, so a key repaints its card and not every card drawn.
          <div {...holder} ref={holder.ref as Ref<HTMLDivElement>} style={cardHolderStyle}>
            <RiskCard
              row={row}
              index={i}
              isLast={i === rows.length - 1}
              onChange={changeRow}
              onMove={moveCard}
              onRemove={removeCard}
            />
          </div>
        )}
      />
    </div>
  );
}

function StepRow({
  step,
  index,
  onChange,
  onRemove,
}: {
  step: MethodStep;
  index: number;
  onChange: (update: Partial<MethodStep>) => void;
  onRemove: () => void;
}) {
  return (
    <div
      data-step={step.id}
      style={{
        display: 'grid',
        gridTemplateColumns: '24px 1fr 2fr 1fr auto',
        gap: 8,
        alignItems: 'start',
        marginTop: 8,
      }}
    >
      <span data-step-number="" style={{ fontWeight: 700, color: theme.sub, paddingTop: 8, textAlign: 'right' }}>
        {index + 1}
      </span>
      <TextInput value={step.step} onChange={(text) => onChange({ step: text })} placeholder="Step" ariaLabel="Step" />
      <TextArea
        ariaLabel="Step detail"
        value={step.detail}
        onChange={(detail) => onChange({ detail })}
        rows={2}
        placeholder="How this step is executed, controls applied"
      />
      <TextInput
        value={step.resp}
        onChange={(resp) => onChange({ resp })}
        placeholder="Responsible"
        ariaLabel="Responsible"
      />
      <Button kind="danger" small onClick={onRemove} title="Remove step">
        ×
      </Button>
    </div>
  );
}

function MethodStatementTab({
  project,
  ms,
  docNo,
  files,
  change,
  onUpload,
  onRemovePage,
}: {
  project: Project;
  ms: MethodStatement;
  docNo: string;
  files: ShownFiles;
  change: (update: (ms: MethodStatement) => Partial<MethodStatement>) => void;
  onUpload: (picked: File[]) => Promise<void>;
  onRemovePage: (id: string) => void;
}) {
  const { fields } = project;
  const text = (
    key: 'overview' | 'plant' | 'ppe' | 'permits' | 'supervision' | 'emergency',
    rows: number,
    placeholder?: string,
  ) => (
    <TextArea
      value={ms[key]}
      rows={rows}
      placeholder={placeholder}
      onChange={(value) => change(() => ({ [key]: value }))}
    />
  );
  const toggle = (mode: MethodStatement['mode'], label: string) => {
    const on = ms.mode === mode;
    return (
      <Button kind={on ? 'primary' : 'ghost'} small onClick={() => change(() => ({ mode }))}>
        {label}
      </Button>
    );
  };
  const changeStep = (id: string, update: Partial<MethodStep>) =>
    change((current) => ({ sequence: current.sequence.map((s) => (s.id === id ? { ...s, ...update } : s)) }));
  return (
    <div>
      <div style={{ display: 'flex', alignItems: 'center', gap: 8, marginBottom: 16 }}>
        <Caption>Source</Caption>
        {toggle('generate', 'Generate from input')}
        {toggle('upload', 'Upload current document')}
        <InfoTip text={sourceTip} />
      </div>
      {ms.mode === 'upload' ? (
        <div>
          <p style={{ fontSize: 13, color: theme.ink, margin: '0 0 10px' }}>
            Upload the current method statement as images, one per page, in order. It binds into the file at {docNo}.
          </p>
          <ImagePickButton label="+ Add page(s)" small={false} onFiles={onUpload} />
          <PageThumbnails pages={ms.pages} files={files} onRemove={onRemovePage} />
        </div>
      ) : (
        <div style={{ display: 'grid', gridTemplateColumns: '1fr 1fr', gap: 14 }}>
          <Field
            label="Overview / methodology summary"
            hint="One or two paragraphs describing the works, referencing the scope. The project scope is printed automatically above this text."
            style={fieldSpan}
          >
            {text('overview', 4, 'Describe how the works will be executed…')}
          </Field>
          <div style={{ gridColumn: '1 / -1' }}>
            <div style={{ display: 'flex', alignItems: 'center', justifyContent: 'space-between' }}>
              <FieldLabel hint="The step-by-step sequence of work. Each step prints as a numbered row with its detail and the responsible person.">
                Sequence of work
              </FieldLabel>
              <Button
                kind="quiet"
                small
                onClick={() =>
                  change((current) => ({
                    sequence: [
                      ...current.sequence,
                      { id: newId((id) => current.sequence.some((s) => s.id === id)), step: '', detail: '', resp: '' },
                    ],
                  }))
                }
              >
                + Add step
              </Button>
            </div>
            {ms.sequence.map((step, i) => (
              <StepRow
                key={step.id}
                step={step}
                index={i}
                onChange={(update) => changeStep(step.id, update)}
                onRemove={() => change((current) => ({ sequence: current.sequence.filter((s) => s.id !== step.id) }))}
              />
            ))}
          </div>
          <Field label="Plant, tools & equipment">
            {text('plant', 3, 'Equipment used, incl. inspection/calibration status…')}
          </Field>
          <Field label="PPE">{text('ppe', 3)}</Field>
          <Field label="Permits & authorisations">{text('permits', 3)}</Field>
          <Field
            label="Supervision & competence"
            hint="Who supervises the work and their competence. Defaults print the responsible person from the project."
          >
            {text(
              'supervision',
              3,
              `Defaults to: ${fields.leadName || 'responsible person'} supervises all works on site.`,
            )}
          </Field>
          <Field
            label="Emergency arrangements (task-specific)"
            hint="Site emergency number and assembly point print automatically from the project; add anything task-specific here."
            style={fieldSpan}
          >
            {text('emergency', 2, 'Task-specific emergency measures, rescue arrangements…')}
          </Field>
        </div>
      )}
    </div>
  );
}

export function BuilderScreen({ state, setState, files, onFileAdd, onFileDel, onBack }: RecordScreenProps) {
  const [tab, setTab] = useState<'ra' | 'ms'>('ra');
  // The record as last shown, for an upload that ends later to see whether its safety file still exists.
  const latest = useRef<AppState>(state);
  latest.current = state;

  const project = findProject(state, state?.activeProjectId);
  const projectId = project?.id ?? '';
  // Stable while the same safety file is open, so the cards' handlers stay the same across edits.
  const changeRa = useCallback(
    (update: (ra: RiskAssessment) => Partial<RiskAssessment>) =>
      setState((current) => changeRiskAssessment(current, projectId, update)),
    [setState, projectId],
  );
  if (!project) return null;
  const { fields } = project;
  const raNo = formatDocNo(state.company, 'C03');
  const msNo = formatDocNo(state.company, 'C04');

  const changeMs = (update: (ms: MethodStatement) => Partial<MethodStatement>) =>
    setState((current) => changeMethodStatement(current, projectId, update));

  // Pages bind into the safety file that was open at the pick.
  const uploadMsPages = (picked: File[]) =>
    uploadAndBindPages(picked, { setState, onFileAdd, onFileDel, files }, (current, ids) =>
      findProject(current, projectId)
        ? changeMethodStatement(current, projectId, (ms) => ({ pages: [...ms.pages, ...ids] }))
        : null,
    );
  const removeMsPage = (id: string) =>
    removePage(setState, onFileDel, id, (current) =>
      changeMethodStatement(current, projectId, (ms) => ({ pages: withoutPage(ms.pages, id) })),
    );

  return (
    <div style={{ maxWidth: 1060, margin: '0 auto', padding: '24px 16px 0', boxSizing: 'border-box' }}>
      <div
        style={{ display: 'flex', alignItems: 'flex-end', justifyContent: 'space-between', gap: 12, marginBottom: 18 }}
      >
        <div>
          <Caption>
            Project {fields.projectNo || '—'} · {fields.projectName}
          </Caption>
          <h1 style={{ margin: '4px 0 0', fontSize: 24, color: theme.navy }}>Risk Assessment &amp; Method Statement</h1>
        </div>
        <Button kind="ghost" onClick={onBack}>
          Done
        </Button>
      </div>
      <Tabs
        label="Risk assessment and method statement"
        tabs={[
          { key: 'ra', label: `Task-based risk assessment (${raNo})` },
          { key: 'ms', label: `Method statement (${msNo})` },
        ]}
        open={tab}
        onOpen={setTab}
      >
        {tab === 'ra' ? (
          <RiskAssessmentTab project={project} ra={project.ra} change={changeRa} />
        ) : (
          <MethodStatementTab
            project={project}
            ms={project.ms}
            docNo={msNo}
            files={files}
            change={changeMs}
            onUpload={uploadMsPages}
            onRemovePage={removeMsPage}
          />
        )}
      </Tabs>
    </div>
  );
}
