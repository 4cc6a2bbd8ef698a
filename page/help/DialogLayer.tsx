// The dark layer and white card of the help menu's dialogs. A click on the layer outside the card closes the
// dialog, and so does Escape; a click inside does not. The layer is screen-only: it never prints.
import type { CSSProperties, ReactNode } from 'react';
import { theme } from '../shell/kit';
import { ModalFrame, centredLayer } from '../shell/ModalFrame';

export interface DialogLayerProps {
  title: string;
  subtitle?: string;
  width: number;
  onClose: () => void;
  children?: ReactNode;
  footer?: ReactNode;
  /** Caps the card's height; the body then scrolls. */
  maxHeight?: string;
  bodyStyle?: CSSProperties;
}

export function DialogLayer({
  title,
  subtitle,
  width,
  onClose,
  children,
  footer,
  maxHeight,
  bodyStyle,
}: DialogLayerProps) {
  return (
    <ModalFrame
      label={title}
      layerMark="dialog-layer"
      onEscape={onClose}
      onOutsideClick={onClose}
      layerStyle={centredLayer(theme.scrim)}
      boxStyle={{
        width,
        maxWidth: '100%',
        // never taller than the window: the body scrolls, the header and the footer stay in sight
        maxHeight: maxHeight ?? '100%',
        boxSizing: 'border-box',
        display: 'flex',
        flexDirection: 'column',
        background: theme.surface,
        borderRadius: 8,
        overflow: 'hidden',
        boxShadow: `0 18px 50px ${theme.shadowDialog}`,
        fontFamily: theme.sans,
        color: theme.ink,
      }}
    >
      <div style={{ background: theme.navy, color: theme.onDark, padding: '14px 20px', flexShrink: 0 }}>
        <div style={{ fontSize: 17, fontWeight: 700 }}>{title}</div>
        {subtitle && <div style={{ fontSize: 12, color: theme.onDarkSub, marginTop: 3 }}>{subtitle}</div>}
      </div>
      <div
        style={{
          padding: '18px 20px',
          overflowY: 'auto',
          overscrollBehavior: 'contain',
          flex: '1 1 auto',
          minHeight: 0,
          fontSize: 14,
          ...bodyStyle,
        }}
      >
        {children}
      </div>
      {footer && (
        <div
          style={{
            display: 'flex',
            justifyContent: 'flex-end',
            gap: 8,
            padding: '12px 20px',
            flexShrink: 0,
            borderTop: `1px solid ${theme.line}`,
          }}
        >
          {footer}
        </div>
      )}
    </ModalFrame>
  );
}

/** The large sign over a dialog's outcome. */
export function OutcomeMark({ mark }: { mark: string }) {
  return <div style={{ fontSize: 36, textAlign: 'center', marginBottom: 10 }}>{mark}</div>;
}
