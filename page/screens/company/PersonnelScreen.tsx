// The personnel view: every worker who may attend a client's site, with identity particulars, identity copy,
// medical certificate and competency certificates. Every change goes straight into the record.
import { memo, useCallback, useMemo, useRef, type CSSProperties } from 'react';
import type { AppState, Person, PersonCertificate } from '../../records/records';
import type { RecordScreenProps } from '../../shell/screenProps';
import { Button, Caption, Field, InfoTip, DateField, TextInput, theme } from '../../shell/kit';
import { asText } from '../../records/coerce';
import { guarded } from '../../shell/messages';
import { removeWorkerQuestion } from '../../shell/questions';
import { ExpiryBadge } from '../../catalogue/StatusBadges';
import { ImagePickButton, PageThumbnails } from '../shared/pageImages';
import { sameTiles } from '../../storage/imageFiles';
import {
  addCertificate,
  addPerson,
  dropCertificate,
  dropPerson,
  findCertificate,
  findPerson,
  patchCertificate,
  patchPerson,
  personImageIds,
  type PersonPatch,
} from './personnelEdits';
import { deleteImages, removePage, uploadAndBindPages, withoutPage } from '../shared/pageLists';
import { changeThen } from '../../shell/changeThen';
import { useValueWhenQuiet } from '../../shell/valueWhenQuiet';
import {
  card,
  emptyBox,
  framedBox,
  navyCaption,
  screenColumn,
  screenHeader,
  screenTitle,
  smallLabel,
} from '../shared/screenStyles';

const idNumberTip = 'Used on appointment letters and the B18 ID-copy index.';
const idCopyTip = 'Photograph or scan both sides of the ID card / the ID book page. Binds into B18.';
const medicalTip =
  'Certificate of medical fitness (Annexure 3). Valid one year — enter the expiry date so the app can flag it a month before it lapses. Binds into B17.';
const certsTip =
  'Trade tests, first aid, working at heights, thermography levels, operator licences … one entry per certificate, each with its own expiry. Binds into B16.';

/**
 * A worker's card. A contractor's list of workers runs far below the window: a card out of view is laid out and
 * drawn only once it scrolls near (sized meanwhile as a card with a row of page tiles in each box), so that
 * opening the screen and every frame after it pay for the cards in view only. While a card is skipped the
 * engine reads none of its text: its controls carry their names as attributes, which it reads all the same.
 * Skipping clips what a card draws to its box, so a card never skips while a hint bubble or a calendar reaches
 * out of it (focusing a field of the card changes nothing: the key typed next is drawn with no new layout).
 */
const workerCardStyleSheet = `
[data-worker] { content-visibility: auto; contain-intrinsic-size: auto 560px; }
[data-worker]:has([role="tooltip"], [data-calendar]) { content-visibility: visible; }
`;

/** The two page lists of a worker's own (certificates hold theirs). */
type PersonPageList = 'idPages' | 'medicalPages';

const missingNote: CSSProperties = { color: theme.amber, fontSize: 12.5, marginTop: 8 };

export function PersonnelScreen({ state, setState, files, onFileAdd, onFileDel, onBack }: RecordScreenProps) {
  // The record as last rendered, for actions that continue after a question was answered.
  const current = useRef(state);
  current.current = state;
  const people = state.people ?? [];

  const onAdd = () => setState(addPerson);

  const onPersonFiles = async (personId: string, list: PersonPageList, picked: File[]) => {
    await uploadAndBindPages(picked, { setState, onFileAdd, onFileDel, files }, (s, ids) =>
      findPerson(s, personId) ? patchPerson(s, personId, (p) => ({ [list]: [...(p[list] ?? []), ...ids] })) : null,
    );
  };

  const onCertificateFiles = async (personId: string, certId: string, picked: File[]) => {
    await uploadAndBindPages(picked, { setState, onFileAdd, onFileDel, files }, (s, ids) =>
      findCertificate(s, personId, certId)
        ? patchCertificate(s, personId, certId, (c) => ({ pages: [...(c.pages ?? []), ...ids] }))
        : null,
    );
  };

  const onRemovePersonPage = (personId: string, list: PersonPageList, pageId: string) =>
    removePage(setState, onFileDel, pageId, (s) =>
      patchPerson(s, personId, (p) => ({ [list]: withoutPage(p[list], pageId) })),
    );

  const onRemoveCertificatePage = (personId: string, certId: string, pageId: string) =>
    removePage(setState, onFileDel, pageId, (s) =>
      patchCertificate(s, personId, certId, (c) => ({ pages: withoutPage(c.pages, pageId) })),
    );

  /** Drops a record part and, with it, every image it refers to (also pages an upload added meanwhile). */
  const dropWithImages = async (imagesOf: (s: AppState) => string[], drop: (s: AppState) => AppState) => {
    const pages = imagesOf(current.current);
    await deleteImages(pages, onFileDel);
    changeThen(
      setState,
      (s) => ({ state: drop(s), outcome: imagesOf(s).filter((id) => !pages.includes(id)) }),
      (late) => {
        if (late.length > 0) void deleteImages(late, onFileDel);
      },
    );
  };

  const removePerson = (person: Person) =>
    guarded(
      removeWorkerQuestion(person.name),
      () =>
        dropWithImages(
          (s) => personImageIds(findPerson(s, person.id)),
          (s) => dropPerson(s, person.id),
        ),
      { cancelByDefault: true },
    );

  const removeCertificate = (personId: string, certId: string) =>
    dropWithImages(
      (s) => [...(findCertificate(s, personId, certId)?.pages ?? [])],
      (s) => dropCertificate(s, personId, certId),
    );

  // The cards' handlers stay the same from one render to the next and call the newest ones, so that a key typed
  // into one worker's field draws that worker's card again, not every card and its page tiles.
  const latest = useRef({ onPersonFiles, onCertificateFiles, onRemovePersonPage, onRemoveCertificatePage });
  latest.current = { onPersonFiles, onCertificateFiles, onRemovePersonPage, onRemoveCertificatePage };
  const removing = useRef({ removePerson, removeCertificate });
  removing.current = { removePerson, removeCertificate };
  const actions = useMemo<WorkerActions>(
    () => ({
      patch: (personId, patch) => setState((s) => patchPerson(s, personId, patch)),
      remove: (personId) => {
        const person = findPerson(current.current, personId);
        if (person) void removing.current.removePerson(person);
      },
      addPages: (personId, list, picked) => latest.current.onPersonFiles(personId, list, picked),
      removePage: (personId, list, pageId) => latest.current.onRemovePersonPage(personId, list, pageId),
      addCertificate: (personId) => setState((s) => addCertificate(s, personId)),
      patchCertificate: (personId, certId, patch) => setState((s) => patchCertificate(s, personId, certId, patch)),
      addCertificatePages: (personId, certId, picked) => latest.current.onCertificateFiles(personId, certId, picked),
      removeCertificatePage: (personId, certId, pageId) =>
        latest.current.onRemoveCertificatePage(personId, certId, pageId),
      removeCertificate: (personId, certId) => void removing.current.removeCertificate(personId, certId),
    }),
    [setState],
  );

  return (
    <div style={screenColumn} data-screen="people">
      <style>{workerCardStyleSheet}</style>
      <header style={screenHeader}>
        <div>
          <Caption>Workers attending client sites</Caption>
          <div style={screenTitle}>Personnel</div>
        </div>
        <div style={{ display: 'flex', gap: 8 }}>
          <Button kind="primary" onClick={onAdd}>
            + Add worker
          </Button>
          <Button kind="ghost" onClick={onBack}>
            Done
          </Button>
        </div>
      </header>

      <p style={{ margin: '0 0 18px', fontSize: 13.5, lineHeight: 1.6, color: theme.sub }}>
        Load every worker who attends client sites, with a copy of their identity document, a current medical
        certificate of fitness and their competency certificates. <b>Medical certificates expire yearly</b> — the
        dashboard flags each one a month before it expires. When you create a safety file you choose which workers
        attend, and their documents bind automatically into B16 / B17 / B18.
      </p>

      {people.length === 0 ? (
        <div style={emptyBox} data-empty-people="">
          <div style={{ fontSize: 15, fontWeight: 700, color: theme.ink }}>No personnel loaded</div>
          <div style={{ margin: '4px 0 12px' }}>Add each worker who will appear in safety files.</div>
          <Button kind="primary" small onClick={onAdd}>
            + Add worker
          </Button>
        </div>
      ) : (
        <div style={{ display: 'grid', gap: 14 }}>
          {people.map((person) => (
            <WorkerCard key={person.id} person={person} files={files} actions={actions} />
          ))}
        </div>
      )}
    </div>
  );
}

/** What a worker's card does, by the worker's id; the same object from one render to the next. */
interface WorkerActions {
  patch: (personId: string, patch: PersonPatch) => void;
  remove: (personId: string) => void;
  addPages: (personId: string, list: PersonPageList, picked: File[]) => Promise<void>;
  removePage: (personId: string, list: PersonPageList, pageId: string) => void;
  addCertificate: (personId: string) => void;
  patchCertificate: (personId: string, certId: string, patch: Partial<Omit<PersonCertificate, 'id'>>) => void;
  addCertificatePages: (personId: string, certId: string, picked: File[]) => Promise<void>;
  removeCertificatePage: (personId: string, certId: string, pageId: string) => void;
  removeCertificate: (personId: string, certId: string) => void;
}

interface WorkerCardProps {
  person: Person;
  files: RecordScreenProps['files'];
  actions: WorkerActions;
}

const WorkerCard = memo(function WorkerCard({ person, files, actions }: WorkerCardProps) {
  const personId = person.id;
  const onPatch = (patch: PersonPatch) => actions.patch(personId, patch);
  // The worker's controls say whose they are: the screen holds one card per worker. Their names follow the
  // worker's name once the user pauses in typing it: a renamed button is drawn anew (so that a screen reader
  // reads its new name), which would otherwise cost every key a new layout of the card.
  const who = asText(useValueWhenQuiet(person.name)).trim() || 'unnamed worker';
  const removeIdPage = useCallback((id: string) => actions.removePage(personId, 'idPages', id), [actions, personId]);
  const removeMedicalPage = useCallback(
    (id: string) => actions.removePage(personId, 'medicalPages', id),
    [actions, personId],
  );
  const field = (
    member: 'name' | 'idNumber' | 'designation' | 'phone',
    label: string,
    placeholder: string,
    hint?: string,
  ) => (
    <Field label={label} hint={hint} style={{ minWidth: 0 }} captionStyle={smallLabel}>
      <TextInput value={person[member]} placeholder={placeholder} onChange={(text) => onPatch({ [member]: text })} />
    </Field>
  );
  return (
    <div style={card} data-worker={person.id}>
      <div style={{ display: 'grid', gridTemplateColumns: '1.5fr 1fr 1fr 1fr auto', gap: 10, alignItems: 'end' }}>
        {field('name', 'Full name', 'Full name')}
        {field('idNumber', 'ID / passport no', 'ID number', idNumberTip)}
        {field('designation', 'Designation', 'e.g. Technician')}
        {field('phone', 'Phone', '+27 …')}
        <div style={{ paddingBottom: 3 }}>
          <Button kind="danger" small ariaLabel={`Remove worker ${who}`} onClick={() => actions.remove(person.id)}>
            Remove
          </Button>
        </div>
      </div>

      <div style={{ display: 'grid', gridTemplateColumns: 'minmax(0, 1fr) minmax(0, 1fr)', gap: 12, marginTop: 14 }}>
        <div style={framedBox} data-box="id-copy">
          <div style={boxHead}>
            <Caption style={navyCaption}>
              ID copy
              <InfoTip text={idCopyTip} about="ID copy" />
            </Caption>
            <ImagePickButton
              label="+ Add"
              ariaLabel={`Add pages to ID copy of ${who}`}
              onFiles={(picked) => actions.addPages(person.id, 'idPages', picked)}
            />
          </div>
          <PageThumbnails pages={person.idPages} files={files} of={`ID copy of ${who}`} onRemove={removeIdPage} />
          {(person.idPages ?? []).length === 0 && <div style={missingNote}>No ID copy loaded</div>}
        </div>

        <div style={framedBox} data-box="medical">
          <div style={boxHead}>
            <Caption style={navyCaption}>
              Medical certificate
              <InfoTip text={medicalTip} about="Medical certificate" />
            </Caption>
            <div style={{ display: 'flex', gap: 6, alignItems: 'center' }}>
              <div style={{ width: 150 }}>
                <DateField
                  label="Medical expiry"
                  value={person.medicalExpiry}
                  onChange={(medicalExpiry) => onPatch({ medicalExpiry })}
                />
              </div>
              <ExpiryBadge date={person.medicalExpiry} />
              <ImagePickButton
                label="+ Add"
                ariaLabel={`Add pages to medical certificate of ${who}`}
                onFiles={(picked) => actions.addPages(person.id, 'medicalPages', picked)}
              />
            </div>
          </div>
          <PageThumbnails
            pages={person.medicalPages}
            files={files}
            of={`medical certificate of ${who}`}
            onRemove={removeMedicalPage}
          />
          {(person.medicalPages ?? []).length === 0 && <div style={missingNote}>No medical certificate loaded</div>}
        </div>
      </div>

      <div style={{ ...framedBox, marginTop: 12 }} data-box="certificates">
        <div style={boxHead}>
          <Caption style={navyCaption}>
            Competency certificates
            <InfoTip text={certsTip} about="Competency certificates" />
          </Caption>
          <Button
            kind="quiet"
            small
            ariaLabel={`Add certificate for ${who}`}
            onClick={() => actions.addCertificate(person.id)}
          >
            + Add certificate
          </Button>
        </div>
        {(person.certs ?? []).map((cert, index) => (
          <CertificateRow
            key={cert.id}
            personId={personId}
            cert={cert}
            index={index}
            who={who}
            files={files}
            actions={actions}
          />
        ))}
      </div>
    </div>
  );
}, sameWorkerCard);

// A card and a certificate row use the image map only for their page tiles: a new map over the same images
// (each batch of images read hands one over) leaves the screen's 200 cards alone.
function sameWorkerCard(a: WorkerCardProps, b: WorkerCardProps): boolean {
  return a.person === b.person && a.actions === b.actions && sameTiles(a.files, b.files);
}

interface CertificateRowProps {
  personId: string;
  cert: PersonCertificate;
  index: number;
  who: string;
  files: RecordScreenProps['files'];
  actions: WorkerActions;
}

/** One competency certificate of a worker: its name, expiry, pages and remove button. */
const CertificateRow = memo(function CertificateRow({
  personId,
  cert,
  index,
  who,
  files,
  actions,
}: CertificateRowProps) {
  const certId = cert.id;
  const certName = asText(cert.label).trim() || `certificate ${index + 1} of ${who}`;
  const removePage = useCallback(
    (id: string) => actions.removeCertificatePage(personId, certId, id),
    [actions, personId, certId],
  );
  return (
    <div data-cert={certId} style={{ borderTop: `1px solid ${theme.line}`, marginTop: 10, paddingTop: 10 }}>
      <div style={{ display: 'flex', gap: 10, alignItems: 'flex-end', flexWrap: 'wrap' }}>
        <div style={{ flex: '1 1 240px', minWidth: 0 }}>
          <TextInput
            value={cert.label}
            placeholder="e.g. First Aid Level 1 — cert no."
            ariaLabel="Certificate"
            onChange={(label) => actions.patchCertificate(personId, certId, { label })}
          />
        </div>
        <Field label="Expiry (blank = no expiry)" style={{ width: 180 }} captionStyle={smallLabel}>
          <DateField
            value={cert.expiry}
            onChange={(expiry) => actions.patchCertificate(personId, certId, { expiry })}
          />
        </Field>
        <div style={{ paddingBottom: 8 }}>
          <ExpiryBadge date={cert.expiry} />
        </div>
        <div style={{ display: 'flex', gap: 6, paddingBottom: 2 }}>
          <ImagePickButton
            label="+ Add page(s)"
            ariaLabel={`Add page(s) to ${certName}`}
            onFiles={(picked) => actions.addCertificatePages(personId, certId, picked)}
          />
          <Button
            kind="danger"
            small
            ariaLabel={`Remove ${certName}`}
            onClick={() => actions.removeCertificate(personId, certId)}
          >
            Remove
          </Button>
        </div>
      </div>
      <PageThumbnails pages={cert.pages} files={files} of={certName} onRemove={removePage} />
    </div>
  );
}, sameCertificateRow);

function sameCertificateRow(a: CertificateRowProps, b: CertificateRowProps): boolean {
  return (
    a.personId === b.personId &&
    a.cert === b.cert &&
    a.index === b.index &&
    a.who === b.who &&
    a.actions === b.actions &&
    sameTiles(a.files, b.files)
  );
}

const boxHead: CSSProperties = {
  display: 'flex',
  justifyContent: 'space-between',
  alignItems: 'center',
  gap: 8,
  flexWrap: 'wrap',
};
