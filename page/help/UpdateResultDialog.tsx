// The update dialog: waiting while the check runs, then its outcome. Everything the feed sent is shown as text,
// and the download link is offered only when it is an https address.
import { Button, theme } from '../shell/kit';
import { openExternal } from '../shell/openExternal';
import type { UpdateResultDialogProps } from '../shell/screenProps';
import { DialogLayer, OutcomeMark } from './DialogLayer';

/** Whether a link from the feed may be offered for download. */
export function isDownloadLink(url: unknown): url is string {
  if (typeof url !== 'string' || url === '') return false;
  try {
    return new URL(url).protocol === 'https:';
  } catch {
    return false;
  }
}

function Body({ state, onRetry }: Pick<UpdateResultDialogProps, 'state' | 'onRetry'>) {
  if ('checking' in state) return <p style={{ margin: 0, textAlign: 'center' }}>Checking for updates…</p>;
  if (!state.ok) {
    return (
      <div style={{ textAlign: 'center' }}>
        <OutcomeMark mark="⚠️" />
        <p style={{ margin: '0 0 14px' }}>{state.error}</p>
        <Button kind="ghost" small onClick={onRetry}>
          Retry
        </Button>
      </div>
    );
  }
  if (!state.isNewer) {
    return (
      <div style={{ textAlign: 'center' }}>
        <OutcomeMark mark="✅" />
        <p style={{ margin: 0 }}>You are running the latest version ({state.current}).</p>
      </div>
    );
  }
  const cell = { padding: '5px 0', fontSize: 13.5 } as const;
  // Long notes scroll on their own, so the versions and the download link stay in sight.
  return (
    <div style={{ display: 'flex', flexDirection: 'column', minHeight: 0, flex: '1 1 auto' }}>
      <p style={{ margin: '0 0 12px', fontWeight: 600, flexShrink: 0 }}>A new version is available.</p>
      <table style={{ width: '100%', borderCollapse: 'collapse', marginBottom: 12, flexShrink: 0 }}>
        <tbody>
          <tr>
            <td style={{ ...cell, color: theme.sub }}>Current version</td>
            <td style={{ ...cell, textAlign: 'right', fontFamily: theme.mono }}>{state.current}</td>
          </tr>
          <tr>
            <td style={{ ...cell, color: theme.sub }}>Latest version</td>
            <td style={{ ...cell, textAlign: 'right', fontFamily: theme.mono, color: theme.navy, fontWeight: 700 }}>
              {state.version}
            </td>
          </tr>
        </tbody>
      </table>
      {state.notes !== '' && (
        <p
          data-update-notes=""
          style={{
            margin: '0 0 14px',
            fontSize: 12.5,
            color: theme.sub,
            whiteSpace: 'pre-wrap',
            flex: '0 1 auto',
            minHeight: 0,
            overflowY: 'auto',
            overscrollBehavior: 'contain',
          }}
        >
          {state.notes}
        </p>
      )}
      {isDownloadLink(state.url) && (
        <a
          href={state.url}
          onClick={(event) => {
            event.preventDefault();
            void openExternal(state.url as string);
          }}
          style={{
            display: 'block',
            flexShrink: 0,
            textAlign: 'center',
            background: theme.navy,
            color: theme.onDark,
            textDecoration: 'none',
            fontWeight: 600,
            padding: '10px 18px',
            borderRadius: 3,
          }}
        >
          Download Update
        </a>
      )}
    </div>
  );
}

export function UpdateResultDialog({ state, onClose, onRetry }: UpdateResultDialogProps) {
  return (
    <DialogLayer
      title="Check for Updates"
      width={400}
      onClose={onClose}
      bodyStyle={{ display: 'flex', flexDirection: 'column' }}
      footer={
        <Button kind="ghost" small onClick={onClose}>
          Close
        </Button>
      }
    >
      <Body state={state} onRetry={onRetry} />
    </DialogLayer>
  );
}
