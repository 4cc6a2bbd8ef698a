// The problem report dialog: a message, optional attachments and a contact address, sent to the maker once.
// Every opening starts empty; a failed report is not sent again from the same dialog.
import { useRef, useState, type CSSProperties } from 'react';
import { Button, Field, FieldLabel, TextArea, theme } from '../shell/kit';
import { DialogLayer, OutcomeMark } from './DialogLayer';
import {
  buildProblemReport,
  readAttachments,
  sendProblemReport,
  type ReportAttachment,
  type ReportOutcome,
} from './problemReport';

export interface ProblemReportDialogProps {
  onClose: () => void;
}

interface ListedAttachment extends ReportAttachment {
  key: number;
}

const fieldStyle: CSSProperties = {
  width: '100%',
  boxSizing: 'border-box',
  fontFamily: theme.sans,
  fontSize: 14,
  padding: '8px 10px',
  border: `1px solid ${theme.line}`,
  borderRadius: 3,
  color: theme.ink,
};

export function ProblemReportDialog({ onClose }: ProblemReportDialogProps) {
  const [message, setMessage] = useState('');
  const [email, setEmail] = useState('');
  const [attachments, setAttachments] = useState<ListedAttachment[]>([]);
  const [sending, setSending] = useState(false);
  const [outcome, setOutcome] = useState<ReportOutcome | null>(null);
  const picker = useRef<HTMLInputElement>(null);
  const nextKey = useRef(0);

  const onPick = (input: HTMLInputElement) => {
    const files = Array.from(input.files ?? []);
    input.value = '';
    void readAttachments(files, (attachment) => {
      const key = nextKey.current++;
      setAttachments((list) => [...list, { ...attachment, key }]);
    });
  };

  const onSend = async () => {
    setSending(true);
    const report = buildProblemReport(message, email, attachments);
    const result = await sendProblemReport(report);
    setOutcome(result);
    setSending(false);
  };

  const canSend = !sending && message.trim() !== '';
  // The dialog's frame, the same while the report is written and once it is sent.
  const frame = {
    title: 'Problem Report',
    subtitle: 'Describe the problem so we can diagnose and resolve it',
    width: 460,
    maxHeight: '85vh',
    onClose,
  };

  if (outcome) {
    return (
      <DialogLayer {...frame}>
        <div style={{ textAlign: 'center' }}>
          <OutcomeMark mark={outcome.ok ? '✅' : '⚠️'} />
          <p style={{ margin: '0 0 16px' }}>{outcome.text}</p>
          <Button onClick={onClose}>Close</Button>
        </div>
      </DialogLayer>
    );
  }

  return (
    <DialogLayer
      {...frame}
      footer={
        <>
          <Button kind="ghost" small onClick={onClose}>
            Cancel
          </Button>
          <Button small disabled={!canSend} onClick={() => void onSend()}>
            {sending ? 'Sending…' : 'Send Report'}
          </Button>
        </>
      }
    >
      <p style={{ margin: '0 0 14px', fontSize: 12.5, color: theme.sub }}>
        Please include: when it happens, steps to reproduce, how often it happens. Add screenshots if possible.
      </p>
      <Field label="Message" style={{ marginBottom: 14 }}>
        <TextArea
          keepsRecord
          rows={5}
          value={message}
          placeholder="Describe the problem…"
          onChange={setMessage}
          style={{ fontSize: 14, padding: '8px 10px', lineHeight: 'normal' }}
        />
      </Field>
      <div style={{ marginBottom: 14 }}>
        <div style={{ display: 'flex', alignItems: 'center', justifyContent: 'space-between' }}>
          <FieldLabel>Attachments</FieldLabel>
          <Button
            kind="ghost"
            small
            onClick={() => picker.current?.click()}
            style={{ padding: '3px 10px', fontSize: 12 }}
          >
            + Add files
          </Button>
          <input
            ref={picker}
            type="file"
            multiple
            data-attachment-input=""
            style={{ display: 'none' }}
            onChange={(event) => onPick(event.currentTarget)}
          />
        </div>
        {attachments.map((attachment) => (
          <div
            key={attachment.key}
            data-attachment=""
            style={{
              display: 'flex',
              alignItems: 'center',
              justifyContent: 'space-between',
              fontSize: 13,
              padding: '4px 0',
            }}
          >
            <span style={{ overflow: 'hidden', textOverflow: 'ellipsis', whiteSpace: 'nowrap' }}>
              📎 {attachment.name}
            </span>
            <button
              type="button"
              aria-label={`Remove ${attachment.name}`}
              onClick={() => setAttachments((list) => list.filter((item) => item.key !== attachment.key))}
              style={{ border: 'none', background: 'transparent', color: theme.red, cursor: 'pointer', fontSize: 14 }}
            >
              ✕
            </button>
          </div>
        ))}
      </div>
      <label style={{ display: 'block', marginBottom: 12 }}>
        <FieldLabel>Contact e-mail (optional)</FieldLabel>
        <input
          type="email"
          aria-label="Contact e-mail (optional)"
          value={email}
          placeholder="name@company.co.za"
          onChange={(event) => setEmail(event.target.value)}
          style={fieldStyle}
        />
      </label>
      <p style={{ margin: 0, fontSize: 11.5, color: theme.sub }}>
        System information (the app version and your operating system) is included automatically.
      </p>
    </DialogLayer>
  );
}
