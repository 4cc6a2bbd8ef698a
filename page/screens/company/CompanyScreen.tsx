// The company view: the profile particulars, the logo and signature, the regional emergency contacts and the
// company documents with their dates and page images. Every change goes straight into the record.
import { memo, useCallback, useMemo, useRef, useState } from 'react';
import type { AppState, CompanyDocument, CompanyProfile } from '../../records/records';
import type { RecordScreenProps } from '../../shell/screenProps';
import { Button, Caption, Field, InfoTip, DateField, Select, TextInput, theme } from '../../shell/kit';
import { asText } from '../../records/coerce';
import { guarded } from '../../shell/messages';
import { removeCompanyDocumentQuestion } from '../../shell/questions';
import { companyDocTypes, expiryHintOf, otherDocCode } from '../../catalogue/companyDocTypes';
import { ExpiryBadge } from '../../catalogue/StatusBadges';
import { formatDocNo } from '../../templates/merge';
import { storedImage } from '../../storage/storedImage';
import { ImagePickButton, PageThumbnails } from '../shared/pageImages';
import { uploadBrandImage, type BrandMember } from '../shared/uploadPages';
import {
  addCompanyDocument,
  addContact,
  dropCompanyDocument,
  findCompanyDocument,
  patchCompanyDocument,
  removeContact,
  setCompanyMember,
  setContact,
} from './companyEdits';
import { cleanPrefix, type CompanyTextMember } from '../../records/company';
import { companyFormFields, profileLabelOf } from '../../catalogue/companyForm';
import { deleteImages, removePage, uploadAndBindPages, withoutPage } from '../shared/pageLists';
import { changeThen } from '../../shell/changeThen';
import {
  card,
  emptyBox,
  navyCaption,
  screenColumn,
  screenHeader,
  screenTitle,
  smallLabel,
} from '../shared/screenStyles';

const detailsTip =
  'These populate every document. Changing the document prefix renumbers all documents in future files (existing printed files are unaffected).';
const contactsTip =
  'Printed in the A14 Emergency Contact List under your region heading. National numbers (10111, 10177, Netcare 911, ER24, Poison line) are always included automatically.';
const documentsTip =
  'Upload each certificate as one or more images (JPG/PNG), one image per page, in order. For PDFs, export or print each page as an image first — see Help. Items with an expiry date are flagged one month before they lapse.';
const noDocumentsText =
  'No company documents loaded yet. Add your Letter of Good Standing, insurance schedule, tax clearance, CIPC registration and calibration certificates — they bind automatically into every safety file that selects them.';

/** The document number a company document shows: none for the type OTHER. */
export function companyDocNumber(company: CompanyProfile, doc: CompanyDocument): string {
  return doc.code === otherDocCode ? '—' : formatDocNo(company, doc.code);
}

export function CompanyScreen({ state, setState, files, onFileAdd, onFileDel, onBack }: RecordScreenProps) {
  const [chosenType, setChosenType] = useState('A06');
  // The record as last rendered, for actions that continue after a question was answered.
  const current = useRef(state);
  current.current = state;
  const company = state.company;
  const docs = state.companyDocs ?? [];

  // The same handler from one key to the next, so that only the field typed in draws again.
  const setMember = useCallback(
    (member: CompanyTextMember, value: string) => setState((s) => setCompanyMember(s, member, value)),
    [setState],
  );

  const onBrandFiles = async (member: BrandMember, picked: File[]) => {
    if (picked.length === 0) return;
    const id = await uploadBrandImage(picked[0], member, onFileAdd, files);
    if (id !== undefined) setState((s) => setCompanyMember(s, member, id));
  };

  const onDocumentFiles = async (docId: string, picked: File[]) => {
    await uploadAndBindPages(picked, { setState, onFileAdd, onFileDel, files }, (s, ids) => {
      const doc = findCompanyDocument(s, docId);
      return doc ? patchCompanyDocument(s, docId, { pages: [...(doc.pages ?? []), ...ids] }) : null;
    });
  };

  const onRemovePage = (docId: string, pageId: string) =>
    removePage(setState, onFileDel, pageId, (s) => {
      const doc = findCompanyDocument(s, docId);
      return doc ? patchCompanyDocument(s, docId, { pages: withoutPage(doc.pages, pageId) }) : s;
    });

  const removeCompanyDocument = (docId: string) =>
    guarded(
      removeCompanyDocumentQuestion,
      async () => {
        const pages = [...(findCompanyDocument(current.current, docId)?.pages ?? [])];
        await deleteImages(pages, onFileDel);
        changeThen(
          setState,
          (s) => ({
            state: dropCompanyDocument(s, docId),
            // Pages an upload appended while the images were being deleted go with the document too.
            outcome: (findCompanyDocument(s, docId)?.pages ?? []).filter((id) => !pages.includes(id)),
          }),
          (late) => {
            if (late.length > 0) void deleteImages(late, onFileDel);
          },
        );
      },
      { cancelByDefault: true },
    );

  // The documents' handlers stay the same from one render to the next and call the newest ones, so that a key
  // typed in a detail field does not draw the documents and their page tiles again.
  const latest = useRef({ onDocumentFiles, onRemovePage, removeCompanyDocument });
  latest.current = { onDocumentFiles, onRemovePage, removeCompanyDocument };
  const docActions = useMemo<DocumentActions>(
    () => ({
      patch: (docId, patch) => setState((s) => patchCompanyDocument(s, docId, patch)),
      addPages: (docId, picked) => latest.current.onDocumentFiles(docId, picked),
      removePage: (docId, pageId) => latest.current.onRemovePage(docId, pageId),
      remove: (docId) => void latest.current.removeCompanyDocument(docId),
    }),
    [setState],
  );

  return (
    <div style={screenColumn} data-screen="company">
      <header style={screenHeader}>
        <div>
          <Caption>Company profile &amp; statutory documents</Caption>
          <div style={screenTitle}>Company</div>
        </div>
        <Button kind="ghost" onClick={onBack}>
          Done
        </Button>
      </header>

      {/* The right column is a little the wider, so that the default contacts' names are whole in theirs. */}
      <div
        style={{
          display: 'grid',
          gridTemplateColumns: 'minmax(0, 1fr) minmax(0, 1.2fr)',
          gap: 16,
          alignItems: 'start',
        }}
      >
        <section style={card} data-card="details">
          <Caption style={{ ...navyCaption, marginBottom: 12 }}>
            Details
            <InfoTip text={detailsTip} about="Details" />
          </Caption>
          <div style={{ display: 'grid', gridTemplateColumns: 'minmax(0, 1fr) minmax(0, 1fr)', gap: '10px 12px' }}>
            {companyFormFields.map((field) => (
              <DetailField
                key={field.member}
                member={field.member}
                label={profileLabelOf(field)}
                wide={field.wide}
                value={company[field.member]}
                onChange={setMember}
              />
            ))}
          </div>
        </section>

        <div style={{ display: 'grid', gap: 16 }}>
          <section style={card} data-card="branding">
            <Caption style={{ ...navyCaption, marginBottom: 12 }}>Branding</Caption>
            <div style={{ display: 'grid', gridTemplateColumns: '1fr 1fr', gap: 12 }}>
              <BrandCell
                label="Logo"
                member="logoId"
                state={state}
                files={files}
                setState={setState}
                onFiles={onBrandFiles}
              />
              <BrandCell
                label="CEO signature"
                member="sigId"
                state={state}
                files={files}
                setState={setState}
                onFiles={onBrandFiles}
              />
            </div>
          </section>

          <section style={card} data-card="contacts">
            <Caption style={{ ...navyCaption, marginBottom: 12 }}>
              Regional emergency contacts
              <InfoTip text={contactsTip} about="Regional emergency contacts" />
            </Caption>
            <div style={{ display: 'grid', gap: 8 }}>
              {(company.regionalContacts ?? []).map((contact, at) => (
                <div key={at} data-contact-row="" style={{ display: 'flex', gap: 8, alignItems: 'center' }}>
                  <div style={{ flex: 2, minWidth: 0 }}>
                    <TextInput
                      value={contact.service}
                      placeholder="Service"
                      ariaLabel={`Service ${at + 1}`}
                      onChange={(text) => setState((s) => setContact(s, at, 'service', text))}
                    />
                  </div>
                  <div style={{ flex: 1, minWidth: 0 }}>
                    <TextInput
                      value={contact.number}
                      placeholder="Number"
                      ariaLabel={`Number of service ${at + 1}`}
                      onChange={(text) => setState((s) => setContact(s, at, 'number', text))}
                    />
                  </div>
                  <Button
                    kind="danger"
                    small
                    title="Remove contact"
                    ariaLabel={`Remove contact ${asText(contact.service).trim() || at + 1}`}
                    onClick={() => setState((s) => removeContact(s, at))}
                  >
                    ×
                  </Button>
                </div>
              ))}
            </div>
            <div style={{ marginTop: 8 }}>
              <Button kind="quiet" small onClick={() => setState(addContact)}>
                + Add contact
              </Button>
            </div>
          </section>
        </div>
      </div>

      <section style={{ marginTop: 24 }} data-section="company-documents">
        <div
          style={{
            display: 'flex',
            justifyContent: 'space-between',
            alignItems: 'center',
            gap: 12,
            flexWrap: 'wrap',
            marginBottom: 10,
          }}
        >
          <Caption style={navyCaption}>
            Statutory &amp; company documents
            <InfoTip text={documentsTip} about="Statutory and company documents" />
          </Caption>
          <div style={{ display: 'flex', gap: 8, alignItems: 'center' }}>
            <Select
              ariaLabel="Document type"
              keepsRecord
              value={chosenType}
              onChange={setChosenType}
              style={{ padding: '6px 8px', color: theme.ink, maxWidth: 360 }}
            >
              {companyDocTypes.map((type) => (
                <option key={type.code} value={type.code}>
                  {type.code + ' — ' + type.label}
                </option>
              ))}
            </Select>
            <Button kind="primary" small onClick={() => setState((s) => addCompanyDocument(s, chosenType))}>
              + Add document
            </Button>
          </div>
        </div>

        {docs.length === 0 ? (
          <div style={emptyBox}>{noDocumentsText}</div>
        ) : (
          <div style={{ display: 'grid', gap: 10 }}>
            {docs.map((doc) => (
              <CompanyDocumentCard
                key={doc.id}
                doc={doc}
                docNo={companyDocNumber(company, doc)}
                files={files}
                actions={docActions}
              />
            ))}
          </div>
        )}
      </section>
    </div>
  );
}

const DetailField = memo(function DetailField({
  member,
  label,
  wide,
  value,
  onChange,
}: {
  member: CompanyTextMember;
  label: string;
  wide?: boolean;
  value: string | undefined;
  onChange: (member: CompanyTextMember, value: string) => void;
}) {
  return (
    <Field label={label} style={{ gridColumn: wide ? '1 / -1' : undefined }} captionStyle={smallLabel}>
      <TextInput
        value={value}
        onChange={(text) => onChange(member, text)}
        clean={member === 'prefix' ? cleanPrefix : undefined}
      />
    </Field>
  );
});

function BrandCell({
  label,
  member,
  state,
  files,
  setState,
  onFiles,
}: {
  label: string;
  member: BrandMember;
  state: AppState;
  files: RecordScreenProps['files'];
  setState: RecordScreenProps['setState'];
  onFiles: (member: BrandMember, picked: File[]) => Promise<void>;
}) {
  const id = state.company[member];
  const src = storedImage(files, id);
  return (
    <div data-brand={member}>
      <div style={smallLabel}>{label}</div>
      <div
        style={{
          height: 76,
          border: `1px dashed ${theme.line}`,
          borderRadius: 3,
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          marginBottom: 8,
          color: theme.sub,
          fontSize: 12,
        }}
      >
        {src ? <img src={src} alt={label} style={{ maxHeight: 62, maxWidth: '90%' }} /> : 'none'}
      </div>
      <div style={{ display: 'flex', gap: 6, flexWrap: 'wrap' }}>
        <ImagePickButton
          label={id ? 'Replace' : 'Upload'}
          ariaLabel={`${id ? 'Replace' : 'Upload'} ${label}`}
          multiple={false}
          onFiles={(picked) => onFiles(member, picked)}
        />
        {id && (
          <Button
            kind="danger"
            small
            ariaLabel={`Clear ${label}`}
            onClick={() => setState((s) => setCompanyMember(s, member, ''))}
          >
            Clear
          </Button>
        )}
      </div>
    </div>
  );
}

interface DocumentActions {
  patch: (docId: string, patch: Partial<Omit<CompanyDocument, 'id'>>) => void;
  addPages: (docId: string, picked: File[]) => Promise<void>;
  removePage: (docId: string, pageId: string) => void;
  remove: (docId: string) => void;
}

const CompanyDocumentCard = memo(function CompanyDocumentCard({
  doc,
  docNo,
  files,
  actions,
}: {
  doc: CompanyDocument;
  docNo: string;
  files: RecordScreenProps['files'];
  actions: DocumentActions;
}) {
  const onPatch = (patch: Partial<Omit<CompanyDocument, 'id'>>) => actions.patch(doc.id, patch);
  // The card's controls say which document they act on: the screen holds one card per document.
  const what = asText(doc.label).trim() || docNo;
  return (
    <div style={card} data-company-doc={doc.id}>
      <div style={{ display: 'flex', gap: 12, alignItems: 'flex-end', flexWrap: 'wrap' }}>
        <div
          data-doc-no=""
          style={{ fontFamily: theme.mono, fontSize: 12.5, color: theme.navy, paddingBottom: 9, minWidth: 90 }}
        >
          {docNo}
        </div>
        <div style={{ flex: '1 1 220px', minWidth: 0 }}>
          <TextInput value={doc.label} ariaLabel="Document name" onChange={(label) => onPatch({ label })} />
        </div>
        <Field label="Issue date" style={{ width: 150 }} captionStyle={smallLabel}>
          <DateField value={doc.issueDate} onChange={(issueDate) => onPatch({ issueDate })} />
        </Field>
        <Field label="Expiry date" hint={expiryHintOf(doc.code)} style={{ width: 150 }} captionStyle={smallLabel}>
          <DateField value={doc.expiryDate} onChange={(expiryDate) => onPatch({ expiryDate })} />
        </Field>
        <div style={{ paddingBottom: 8 }}>
          <ExpiryBadge date={doc.expiryDate} />
        </div>
        <div style={{ display: 'flex', gap: 6, paddingBottom: 2 }}>
          <ImagePickButton
            label="+ Add page(s)"
            ariaLabel={`Add page(s) to ${what}`}
            onFiles={(picked) => actions.addPages(doc.id, picked)}
          />
          <Button kind="danger" small ariaLabel={`Remove ${what}`} onClick={() => actions.remove(doc.id)}>
            Remove
          </Button>
        </div>
      </div>
      <PageThumbnails
        pages={doc.pages}
        files={files}
        of={what}
        onRemove={(pageId) => actions.removePage(doc.id, pageId)}
      />
    </div>
  );
});
