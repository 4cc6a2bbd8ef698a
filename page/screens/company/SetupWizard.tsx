// The first-run company set-up: three steps (company details, key people, logo and signature) over the whole
// window, with no way past them but to finish. The wizard edits a working copy of its own; nothing reaches the
// record before "Finish setup →", which hands the completed profile to the root.
import { useRef, useState, type ReactNode } from 'react';
import { Button, Caption, Field, FieldLabel, InfoTip, TextInput, panelFrame, theme } from '../../shell/kit';
import { companyFromStored, finishSetup, type CompanyTextMember } from '../../records/company';
import { defaultPrefix } from '../../records/names';
import { ceoFields, companyDetailFields, directorFields, type CompanyFormField } from '../../catalogue/companyForm';
import { asText } from '../../records/coerce';
import { ModalFrame } from '../../shell/ModalFrame';
import { useStepStart } from '../../shell/wizardStep';
import type { CompanyProfile, RegionalContact } from '../../records/records';
import type { SetupWizardProps } from '../../shell/screenProps';
import { ImagePickButton } from '../shared/pageImages';
import { uploadBrandImage, type BrandMember } from '../shared/uploadPages';
import { RestoreButton } from '../shared/RestoreButton';
import { storedImage } from '../../storage/storedImage';

/** The name gate and the chief executive gate: at least two characters once the ends are trimmed. */
export function passesNameGate(text: unknown): boolean {
  return asText(text).trim().length >= 2;
}

const contactsTip =
  "Printed in A14 under your region's heading, together with the national numbers (10111, 10177, Netcare 911, ER24, Poison line) which are always included. Fill in your local fire brigade, metro police and nearest hospitals.";

const steps = [
  {
    title: 'Your company details',
    intro: 'These details appear on every page of every safety file. You can change them later under the Company tab.',
  },
  {
    title: 'Key people',
    intro:
      'The Chief Executive Officer (OHS Act s16(1)) authorises every controlled document. A second director is optional; when given, they are shown on the organigram and the emergency contact list.',
  },
  {
    title: 'Branding — logo & signature',
    intro:
      'The logo prints in the header block of every page. The scanned signature is optional: it is applied to the authorisation block of each master document. Leave it out to sign by hand.',
  },
];

const brandImages: { member: BrandMember; label: string; hint: string }[] = [
  {
    member: 'logoId',
    label: 'Company logo',
    hint: 'PNG with transparent background prints best. It is scaled automatically — any reasonable size works.',
  },
  {
    member: 'sigId',
    label: 'CEO scanned signature (optional)',
    hint: 'Sign on white paper in black ink, photograph or scan it, and crop tightly. If omitted, authorisation blocks print blank for wet signing.',
  },
];

const navyCaption = { color: theme.navy, marginBottom: 10 };

export function SetupWizard({ company, files, onFileAdd, onFilesAdd, onDone, onRestored }: SetupWizardProps) {
  const [step, setStep] = useState(1);
  const layer = useRef<HTMLDialogElement>(null);
  const heading = useRef<HTMLHeadingElement>(null);
  useStepStart(step, layer, heading);
  const [work, setWork] = useState<CompanyProfile>(() => companyFromStored(company));
  // Brand uploads still running: finishing meanwhile would hand over a profile without the image being added.
  const [uploading, setUploading] = useState(0);

  const setMember = (member: CompanyTextMember, value: string) =>
    setWork((current) => ({ ...current, [member]: value }));
  const setContact = (index: number, key: keyof RegionalContact, value: string) =>
    setWork((current) => ({
      ...current,
      regionalContacts: current.regionalContacts.map((row, i) => (i === index ? { ...row, [key]: value } : row)),
    }));
  const addContact = () =>
    setWork((current) => ({
      ...current,
      regionalContacts: [...current.regionalContacts, { service: '', number: '' }],
    }));

  const uploadBrand = async (member: BrandMember, picked: File[]) => {
    setUploading((n) => n + 1);
    try {
      const id = await uploadBrandImage(picked[0], member, onFileAdd, files);
      if (id !== undefined) setMember(member, id);
    } finally {
      setUploading((n) => n - 1);
    }
  };

  const nameOk = passesNameGate(work.name);
  const ceoOk = passesNameGate(work.ceoName);

  const field = (spec: CompanyFormField) => (
    <Field
      key={spec.member}
      label={spec.label}
      required={spec.required}
      hint={spec.hint}
      style={spec.wide ? { gridColumn: '1 / -1' } : undefined}
    >
      <TextInput
        value={work[spec.member]}
        onChange={(text) => setMember(spec.member, text)}
        placeholder={spec.member === 'prefix' ? defaultPrefix(work.name) : spec.placeholder}
      />
    </Field>
  );
  const grid = (children: ReactNode) => (
    <div
      style={{
        display: 'grid',
        // two columns in the card: the longest examples (an e-mail address, a registered name) need more room
        // than a third of it
        gridTemplateColumns: 'repeat(auto-fill, minmax(300px, 1fr))',
        gap: 14,
        alignItems: 'end',
      }}
    >
      {children}
    </div>
  );

  let body: ReactNode;
  if (step === 1) {
    body = grid(companyDetailFields.map(field));
  } else if (step === 2) {
    body = (
      <>
        <Caption style={navyCaption}>Chief Executive Officer — OHS Act s16(1)</Caption>
        {grid(ceoFields.map(field))}
        <Caption style={{ ...navyCaption, marginTop: 24 }}>Second director / administrator (optional)</Caption>
        {grid(directorFields.map(field))}
        <Caption style={{ ...navyCaption, marginTop: 24 }}>
          Regional emergency contacts
          <InfoTip text={contactsTip} about="Regional emergency contacts" />
        </Caption>
        {work.regionalContacts.map((row, index) => (
          <div key={index} data-contact-row="" style={{ display: 'flex', gap: 10, marginBottom: 8 }}>
            <div style={{ flex: 2 }}>
              <TextInput
                value={row.service}
                placeholder="Service"
                ariaLabel={`Service ${index + 1}`}
                onChange={(text) => setContact(index, 'service', text)}
              />
            </div>
            <div style={{ flex: 1 }}>
              <TextInput
                value={row.number}
                placeholder="Number"
                ariaLabel={`Number of service ${index + 1}`}
                onChange={(text) => setContact(index, 'number', text)}
              />
            </div>
          </div>
        ))}
        <Button kind="quiet" small onClick={addContact}>
          + Add contact
        </Button>
      </>
    );
  } else {
    body = (
      <div style={{ display: 'grid', gridTemplateColumns: '1fr 1fr', gap: 20 }}>
        {brandImages.map(({ member, label, hint }) => {
          const id = work[member];
          const src = storedImage(files, id);
          return (
            <div key={member} data-brand={member}>
              <FieldLabel hint={hint}>{label}</FieldLabel>
              <div
                style={{
                  minHeight: 110,
                  border: `1px dashed ${theme.line}`,
                  borderRadius: 3,
                  padding: 10,
                  marginBottom: 10,
                  display: 'flex',
                  alignItems: 'center',
                  justifyContent: 'center',
                  boxSizing: 'border-box',
                }}
              >
                {src ? (
                  <img src={src} alt={label} style={{ maxHeight: 90, maxWidth: '100%' }} />
                ) : (
                  <span style={{ fontSize: 12, color: theme.sub }}>No image loaded</span>
                )}
              </div>
              <div style={{ display: 'flex', gap: 8 }}>
                <ImagePickButton
                  label={id !== '' ? 'Replace image' : 'Upload image'}
                  ariaLabel={`${id !== '' ? 'Replace image' : 'Upload image'}: ${label}`}
                  multiple={false}
                  onFiles={(picked) => uploadBrand(member, picked)}
                />
                {id !== '' && (
                  <Button kind="danger" small ariaLabel={`Remove ${label}`} onClick={() => setMember(member, '')}>
                    Remove
                  </Button>
                )}
              </div>
            </div>
          );
        })}
      </div>
    );
  }

  const { title, intro } = steps[step - 1];
  return (
    <ModalFrame
      label="First-time setup"
      layerRef={layer}
      layerStyle={{
        background: theme.bg,
        overflowY: 'auto',
        overscrollBehavior: 'contain',
        color: theme.ink,
        fontFamily: theme.sans,
      }}
      boxStyle={{
        maxWidth: 760,
        margin: '40px auto',
        ...panelFrame,
        borderRadius: 5,
        boxShadow: `0 8px 30px ${theme.shadowFaint}`,
      }}
    >
      <div style={{ padding: '24px 28px 0' }}>
        <Caption>First-time setup · step {step} of 3</Caption>
        <h2
          key={step}
          ref={heading}
          tabIndex={-1}
          data-focus-ring=""
          style={{ margin: '6px 0 6px', fontSize: 22, color: theme.navy }}
        >
          {title}
        </h2>
        <p style={{ margin: '0 0 20px', fontSize: 13, lineHeight: 1.55, color: theme.sub }}>{intro}</p>
      </div>
      <div style={{ padding: '0 28px 24px' }}>{body}</div>
      <div
        style={{
          display: 'flex',
          justifyContent: 'space-between',
          alignItems: 'center',
          padding: '16px 28px',
          borderTop: `1px solid ${theme.line}`,
        }}
      >
        {step > 1 ? (
          <Button kind="ghost" onClick={() => setStep(step - 1)}>
            Back
          </Button>
        ) : onRestored && onFilesAdd ? (
          <span style={{ display: 'flex', alignItems: 'center', gap: 8, fontSize: 12.5, color: theme.sub }}>
            Moving from another computer?
            <RestoreButton onRestored={onRestored} onFilesAdd={onFilesAdd}>
              Restore a backup
            </RestoreButton>
          </span>
        ) : (
          <span />
        )}
        {step === 1 && (
          <Button disabled={!nameOk} onClick={() => setStep(2)}>
            Next
          </Button>
        )}
        {step === 2 && (
          <Button disabled={!ceoOk} onClick={() => setStep(3)}>
            Next
          </Button>
        )}
        {step === 3 && (
          <Button
            disabled={!nameOk || !ceoOk || uploading > 0}
            title={uploading > 0 ? 'Waiting for the image to be stored' : undefined}
            onClick={() => onDone(finishSetup(work))}
          >
            Finish setup →
          </Button>
        )}
      </div>
    </ModalFrame>
  );
}
