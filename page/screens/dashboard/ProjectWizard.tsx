// The safety-file wizard: a modal dialog in four steps (details, documents, personnel on site, appointees) that
// creates a safety file or edits one. It works on copies and hands them to the root only on save.
import { useRef, useState, type CSSProperties, type ReactNode } from 'react';
import type { ProjectWizardProps } from '../../shell/screenProps';
import type { Appointee, CompanyProfile, Person, ProjectFields, RegisterEntry } from '../../records/records';
import { Button, Caption, Field, KindBadge, RevBadge, DateField, Select, TextInput, theme } from '../../shell/kit';
import { projectForm, type ProjectFormField } from '../../catalogue/projectForm';
import { appointmentDocIds, registerSections, sectionHeading } from '../../catalogue/register';
import { ExpiryBadge } from '../../catalogue/StatusBadges';
import { formatDocNo } from '../../templates/merge';
import { ModalFrame, centredLayer } from '../../shell/ModalFrame';
import { useStepStart } from '../../shell/wizardStep';
import { asText } from '../../records/coerce';
import { useRecordReadOnly } from '../../shell/recordReadOnly';
import {
  allTicked,
  countSelected,
  initialDraft,
  pickAppointee,
  setAppointeeMember,
  tickableEntries,
  toggleId,
  toggleSection,
  wizardResult,
  type WizardDraft,
} from './wizardState';

export const stepTitles = [
  'Project details',
  'Select documents for this file',
  'Personnel on site',
  'Assign appointees',
];
export const noPersonnelNote =
  'No personnel loaded yet. Add workers under the Personnel tab; you can still create this file and assign personnel later by editing the project.';
export const noAppointmentsNote = 'No appointment documents are selected.';

export function ProjectWizard({
  register,
  people,
  company,
  initial,
  allowCancel,
  onCancel,
  onSave,
}: ProjectWizardProps) {
  const [step, setStep] = useState(1);
  const body = useRef<HTMLDivElement>(null);
  const heading = useRef<HTMLHeadingElement>(null);
  // each step opens at its top, not where the previous one was scrolled to
  useStepStart(step, body, heading);
  const [draft, setDraft] = useState<WizardDraft>(() => initialDraft(initial, register, people));
  const update = (change: (current: WizardDraft) => WizardDraft) => setDraft(change);
  const count = countSelected(draft.selected, register);

  let forward: ReactNode;
  if (step === 1) {
    const ready = asText(draft.fields.projectName) !== '' && asText(draft.fields.clientCompany) !== '';
    forward = (
      <Button disabled={!ready} onClick={() => setStep(2)}>
        Next — select documents
      </Button>
    );
  } else if (step === 2) {
    forward = (
      <Button disabled={count === 0} onClick={() => setStep(3)}>
        Next — personnel
      </Button>
    );
  } else if (step === 3) {
    forward = <Button onClick={() => setStep(4)}>Next — appointees</Button>;
  } else {
    forward = (
      <Button onClick={() => onSave(wizardResult(draft))}>
        {initial ? 'Save changes' : 'Create safety file'} ({count} documents)
      </Button>
    );
  }

  return (
    <ModalFrame
      label={initial ? 'Edit project' : 'New safety file'}
      layerStyle={centredLayer(theme.scrim)}
      boxStyle={{
        width: '100%',
        maxWidth: 800,
        maxHeight: '92vh',
        display: 'flex',
        flexDirection: 'column',
        background: theme.surface,
        borderRadius: 5,
        boxShadow: `0 18px 50px ${theme.shadowRaised}`,
        color: theme.ink,
      }}
    >
      <header
        style={{
          padding: '16px 22px',
          borderBottom: `1px solid ${theme.line}`,
          display: 'flex',
          justifyContent: 'space-between',
          alignItems: 'flex-start',
          gap: 16,
        }}
      >
        <div>
          <Caption>{initial ? 'Edit project' : 'New safety file'}</Caption>
          <h2
            key={step}
            ref={heading}
            tabIndex={-1}
            data-focus-ring=""
            style={{ fontSize: 19, fontWeight: 700, color: theme.navy, margin: '4px 0 0' }}
          >
            {stepTitles[step - 1]}
          </h2>
        </div>
        <div style={{ fontSize: 12, color: theme.sub, whiteSpace: 'nowrap' }}>Step {step} of 4</div>
      </header>

      <div
        ref={body}
        data-wizard-body=""
        style={{ flex: 1, overflowY: 'auto', overscrollBehavior: 'contain', padding: '18px 22px' }}
      >
        {step === 1 && (
          <DetailsStep
            fields={draft.fields}
            onField={(key, value) => update((d) => ({ ...d, fields: { ...d.fields, [key]: value } }))}
          />
        )}
        {step === 2 && (
          <DocumentsStep
            register={register}
            company={company}
            selected={draft.selected}
            onToggle={(id) => update((d) => ({ ...d, selected: toggleId(d.selected, id) }))}
            onSection={(section) => update((d) => ({ ...d, selected: toggleSection(d.selected, register, section) }))}
          />
        )}
        {step === 3 && (
          <PersonnelStep
            people={people}
            personnelIds={draft.personnelIds}
            onToggle={(id) => update((d) => ({ ...d, personnelIds: toggleId(d.personnelIds, id) }))}
          />
        )}
        {step === 4 && (
          <AppointeesStep
            register={register}
            company={company}
            people={people}
            draft={draft}
            onPick={(registerId, personId) =>
              update((d) => ({ ...d, appointees: pickAppointee(d.appointees, registerId, personId, people) }))
            }
            onMember={(registerId, member, value) =>
              update((d) => ({ ...d, appointees: setAppointeeMember(d.appointees, registerId, member, value) }))
            }
          />
        )}
      </div>

      <footer
        style={{
          padding: '12px 22px',
          borderTop: `1px solid ${theme.line}`,
          display: 'flex',
          alignItems: 'center',
          gap: 10,
        }}
      >
        {allowCancel && (
          <Button kind="quiet" onClick={onCancel}>
            Cancel
          </Button>
        )}
        <div style={{ flex: 1 }} />
        {step > 1 && (
          <Button kind="ghost" onClick={() => setStep(step - 1)}>
            Back
          </Button>
        )}
        {forward}
      </footer>
    </ModalFrame>
  );
}

/** The grid columns a field of the details step takes: the whole row, two columns, or one. */
function fieldColumns(field: ProjectFormField): string | undefined {
  if (field.wide) return '1 / -1';
  return field.double ? 'span 2' : undefined;
}

function DetailsStep({
  fields,
  onField,
}: {
  fields: ProjectFields;
  onField: (key: keyof ProjectFields, value: string) => void;
}) {
  return (
    <>
      {projectForm.map((group) => (
        <div key={group.label} style={{ marginBottom: 18 }}>
          <Caption style={{ marginBottom: 8, color: theme.navy }}>{group.label}</Caption>
          <div
            style={{ display: 'grid', gridTemplateColumns: 'repeat(auto-fill, minmax(210px, 1fr))', gap: '10px 14px' }}
          >
            {group.fields.map((field) => (
              <Field
                key={field.key}
                label={field.label}
                required={field.required}
                hint={field.hint}
                style={{ gridColumn: fieldColumns(field) }}
              >
                {field.type === 'date' ? (
                  <DateField
                    inputId={`field-${field.key}`}
                    value={asText(fields[field.key])}
                    onChange={(value) => onField(field.key, value)}
                  />
                ) : (
                  <TextInput
                    inputId={`field-${field.key}`}
                    placeholder={field.placeholder}
                    value={asText(fields[field.key])}
                    onChange={(value) => onField(field.key, value)}
                  />
                )}
              </Field>
            ))}
          </div>
        </div>
      ))}
    </>
  );
}

const tickBox: CSSProperties = { width: 16, height: 16, margin: 0, flex: 'none', cursor: 'pointer' };
// The note stays whole: a title's line may break before it, never inside it.
const amberNote: CSSProperties = { color: theme.amber, fontSize: 11.5, fontWeight: 600, whiteSpace: 'nowrap' };

interface DocumentsStepProps {
  register: RegisterEntry[];
  company: CompanyProfile;
  selected: string[];
  onToggle: (id: string) => void;
  onSection: (section: string) => void;
}

function DocumentsStep({ register, company, selected, onToggle, onSection }: DocumentsStepProps) {
  const readOnly = useRecordReadOnly();
  return (
    <>
      {registerSections.map((section) => {
        const entries = register.filter((entry) => entry.section === section.id);
        if (entries.length === 0) return null;
        const all = allTicked(selected, tickableEntries(register, section.id));
        return (
          <div key={section.id} data-section={section.id} style={{ marginBottom: 18 }}>
            <div style={{ display: 'flex', alignItems: 'center', justifyContent: 'space-between', marginBottom: 6 }}>
              <Caption style={{ color: theme.navy }}>{sectionHeading(section)}</Caption>
              <Button kind="quiet" small onClick={() => onSection(section.id)}>
                {all ? 'Deselect all' : 'Select all'}
              </Button>
            </div>
            {entries.map((entry) => {
              const client = entry.kind === 'client';
              const ticked = !client && selected.includes(entry.id);
              return (
                <div
                  key={entry.id}
                  data-entry={entry.id}
                  onClick={client ? undefined : () => onToggle(entry.id)}
                  style={{
                    display: 'flex',
                    alignItems: 'center',
                    gap: 10,
                    padding: '7px 10px',
                    marginBottom: 3,
                    border: `1px solid ${theme.line}`,
                    borderRadius: 3,
                    fontSize: 13,
                    cursor: client ? 'default' : 'pointer',
                    background: client ? theme.amberSoft : ticked ? theme.surface : theme.bg,
                    color: ticked || client ? theme.ink : theme.sub,
                  }}
                >
                  {client ? (
                    <span style={{ ...tickBox, display: 'inline-block' }} />
                  ) : (
                    <input
                      type="checkbox"
                      disabled={readOnly}
                      checked={ticked}
                      style={tickBox}
                      aria-label={entry.title}
                      onClick={(event) => event.stopPropagation()}
                      onChange={() => onToggle(entry.id)}
                    />
                  )}
                  <span style={{ fontFamily: theme.mono, fontSize: 12, color: theme.navy, minWidth: 92 }}>
                    {formatDocNo(company, entry)}
                  </span>
                  <span style={{ flex: 1 }}>
                    {entry.title}
                    {entry.conditional && <span style={{ ...amberNote, marginLeft: 8 }}>where applicable</span>}
                  </span>
                  <KindBadge kind={entry.kind} />
                  <RevBadge rev={entry.rev} />
                </div>
              );
            })}
          </div>
        );
      })}
    </>
  );
}

function PersonnelStep({
  people,
  personnelIds,
  onToggle,
}: {
  people: Person[];
  personnelIds: string[];
  onToggle: (id: string) => void;
}) {
  const readOnly = useRecordReadOnly();
  return (
    <>
      <p style={{ margin: '0 0 14px', fontSize: 13, lineHeight: 1.6, color: theme.sub }}>
        Tick every worker attending this site. Their identity copies, medical certificates and competency certificates
        bind into B18, B17 and B16 of the file. Workers with expired or missing documents are flagged: resolve them on
        the Personnel page before the file is issued.
      </p>
      {people.length === 0 && (
        <div style={{ ...amberNote, fontSize: 13, padding: '10px 12px', background: theme.amberSoft, borderRadius: 3 }}>
          {noPersonnelNote}
        </div>
      )}
      {people.map((person, index) => {
        const idNumber = asText(person.idNumber);
        const details = [asText(person.designation), idNumber === '' ? '' : 'ID ' + idNumber]
          .filter((part) => part !== '')
          .join(' · ');
        const hasPages = (pages: unknown) => Array.isArray(pages) && pages.length > 0;
        return (
          <label
            key={`${person.id}-${index}`}
            data-person={person.id}
            style={{
              display: 'flex',
              alignItems: 'center',
              gap: 10,
              padding: '8px 10px',
              marginBottom: 3,
              border: `1px solid ${theme.line}`,
              borderRadius: 3,
              cursor: 'pointer',
              fontSize: 13,
            }}
          >
            <input
              type="checkbox"
              disabled={readOnly}
              style={tickBox}
              checked={personnelIds.includes(person.id)}
              onChange={() => onToggle(person.id)}
            />
            <span style={{ flex: 1 }}>
              <span style={{ fontWeight: 600 }}>{asText(person.name) || 'Unnamed worker'}</span>
              {details !== '' && <span style={{ display: 'block', fontSize: 12, color: theme.sub }}>{details}</span>}
            </span>
            {!hasPages(person.idPages) && <span style={amberNote}>no ID copy</span>}
            {!hasPages(person.medicalPages) && <span style={amberNote}>no medical</span>}
            <ExpiryBadge date={asText(person.medicalExpiry)} />
          </label>
        );
      })}
    </>
  );
}

interface AppointeesStepProps {
  register: RegisterEntry[];
  company: CompanyProfile;
  people: Person[];
  draft: WizardDraft;
  onPick: (registerId: string, personId: string) => void;
  onMember: (registerId: string, member: keyof Appointee, value: string) => void;
}

function AppointeesStep({ register, company, people, draft, onPick, onMember }: AppointeesStepProps) {
  const leadName = asText(draft.fields.leadName);
  const leadDesignation = asText(draft.fields.leadDesignation);
  const appointments = register.filter(
    (entry) => appointmentDocIds.includes(entry.id) && draft.selected.includes(entry.id),
  );
  return (
    <>
      <p style={{ margin: '0 0 14px', fontSize: 13, lineHeight: 1.6, color: theme.sub }}>
        Name the person appointed to each statutory role: pick them from your personnel or type the details. Blank
        fields fall back to the responsible person on site ({leadName || 'not set'}). The s16(1) designation (B01)
        always names your chief executive, {asText(company.ceoName) || 'the CEO'}.
      </p>
      {appointments.length === 0 && <p style={{ color: theme.sub, fontSize: 13 }}>{noAppointmentsNote}</p>}
      {appointments.map((entry) => {
        const appointee = Object.hasOwn(draft.appointees, entry.id) ? draft.appointees[entry.id] : undefined;
        return (
          <div
            key={entry.id}
            data-appointment={entry.id}
            style={{ border: `1px solid ${theme.line}`, borderRadius: 3, padding: '10px 12px', marginBottom: 10 }}
          >
            <div style={{ display: 'flex', alignItems: 'center', gap: 10, marginBottom: 8, fontSize: 13 }}>
              <span style={{ fontFamily: theme.mono, fontSize: 12, color: theme.navy }}>
                {formatDocNo(company, entry)}
              </span>
              <span style={{ flex: 1, fontWeight: 600 }}>{entry.title}</span>
              {people.length > 0 && (
                <Select
                  value=""
                  ariaLabel={`Pick from personnel for ${entry.code}`}
                  onChange={(id) => onPick(entry.id, id)}
                  // on the engine's own ground, as the wizard has always drawn it
                  style={{ fontSize: 12.5, padding: '5px 6px', background: undefined }}
                >
                  <option value="">Pick from personnel…</option>
                  {people.map((person, index) => (
                    <option key={`${person.id}-${index}`} value={person.id}>
                      {asText(person.name) || 'Unnamed'}
                    </option>
                  ))}
                </Select>
              )}
            </div>
            <div style={{ display: 'grid', gridTemplateColumns: 'repeat(auto-fill, minmax(200px, 1fr))', gap: 10 }}>
              <Field label="Appointee name">
                <TextInput
                  inputId={`appointee-name-${entry.id}`}
                  value={appointee?.name}
                  placeholder={leadName || 'Full name'}
                  onChange={(value) => onMember(entry.id, 'name', value)}
                />
              </Field>
              <Field label="Designation">
                <TextInput
                  inputId={`appointee-designation-${entry.id}`}
                  value={appointee?.designation}
                  placeholder={leadDesignation || 'Role'}
                  onChange={(value) => onMember(entry.id, 'designation', value)}
                />
              </Field>
              <Field label="ID number (optional)">
                <TextInput
                  inputId={`appointee-id-${entry.id}`}
                  value={appointee?.id}
                  placeholder="ID / passport"
                  onChange={(value) => onMember(entry.id, 'id', value)}
                />
              </Field>
            </div>
          </div>
        );
      })}
    </>
  );
}
