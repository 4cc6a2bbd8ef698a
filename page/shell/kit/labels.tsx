import { useId, useRef, useState, type CSSProperties, type ReactNode } from 'react';
import { theme } from './theme';

/** Small upper-case caption text. */
export function Caption({ children, style }: { children?: ReactNode; style?: CSSProperties }) {
  return (
    <div
      style={{
        fontSize: 10.5,
        letterSpacing: '0.14em',
        textTransform: 'uppercase',
        color: theme.sub,
        fontWeight: 600,
        ...style,
      }}
    >
      {children}
    </div>
  );
}

/** The circled "i" of an info marker; the help screen draws the same marker when it explains them. */
export const infoMarkerStyle: CSSProperties = {
  display: 'inline-flex',
  alignItems: 'center',
  justifyContent: 'center',
  verticalAlign: 'middle',
  width: 14,
  height: 14,
  boxSizing: 'border-box',
  borderRadius: '50%',
  border: `1px solid ${theme.navy}88`,
  color: theme.navy,
  fontSize: 9.5,
  fontWeight: 700,
  lineHeight: 1,
};

/**
 * An "i" marker whose help bubble shows while a mouse pointer is over it; a click toggles it. Only a mouse
 * opens it on hover: a tap on a touch screen would otherwise open it on enter and close it again on the click.
 * The marker is also a control of the keyboard: Tab reaches it and the bubble shows while it has the focus
 * (Enter or Space toggles it, Escape hides it without closing the dialog around it). A focus that a pointer
 * gives leaves the bubble to the click, so that a click still toggles it once. The hint is the marker's
 * description; the bubble stands beside the marker, not in it, so that the marker's name stays its "i". Both reset the inherited case and spacing, so
 * a tip inside a Caption still reads as written.
 */
export function InfoTip({ text }: { text?: string }) {
  const [open, setOpen] = useState(false);
  const pointerDown = useRef(false);
  const bubbleId = useId();
  if (typeof text !== 'string' || text.trim() === '') return null;
  return (
    <span
      onPointerEnter={(event) => {
        if (event.pointerType === 'mouse') setOpen(true);
      }}
      onPointerLeave={(event) => {
        if (event.pointerType === 'mouse') setOpen(false);
      }}
      onPointerDown={() => {
        pointerDown.current = true;
      }}
      onClick={(event) => {
        // a marker inside a field's label: the click is the marker's, it does not move the focus to the field
        event.preventDefault();
        setOpen((was) => !was);
      }}
      style={{
        display: 'inline-flex',
        verticalAlign: 'middle',
        position: 'relative',
        marginLeft: 5,
        cursor: 'help',
        userSelect: 'none',
        textTransform: 'none',
        letterSpacing: 'normal',
      }}
    >
      <span
        data-infotip=""
        role="button"
        tabIndex={0}
        aria-describedby={open ? bubbleId : undefined}
        onFocus={() => {
          if (!pointerDown.current) setOpen(true);
          pointerDown.current = false;
        }}
        onBlur={() => {
          pointerDown.current = false;
          setOpen(false);
        }}
        onKeyDown={(event) => {
          if (event.key === 'Escape' && open) {
            event.preventDefault();
            setOpen(false);
          } else if (event.key === 'Enter' || event.key === ' ') {
            event.preventDefault();
            setOpen((was) => !was);
          }
        }}
        style={infoMarkerStyle}
      >
        i
      </span>
      {open && (
        <span
          id={bubbleId}
          role="tooltip"
          style={{
            position: 'absolute',
            left: '50%',
            bottom: 'calc(100% + 7px)',
            transform: 'translateX(-50%)',
            width: 250,
            zIndex: 90,
            background: theme.navy,
            color: '#fff',
            fontSize: 11.5,
            lineHeight: 1.55,
            fontWeight: 400,
            whiteSpace: 'normal',
            textAlign: 'left',
            padding: '9px 11px',
            borderRadius: 4,
            boxShadow: '0 6px 20px rgba(15,25,35,0.35)',
          }}
        >
          {text}
          <span
            style={{
              position: 'absolute',
              top: '100%',
              left: '50%',
              marginLeft: -6,
              width: 0,
              height: 0,
              border: '6px solid transparent',
              borderTopColor: theme.navy,
            }}
          />
        </span>
      )}
    </span>
  );
}

/** A field's caption, with the red required mark and the hint's marker when given. */
export function FieldLabel({ children, hint, required }: { children?: ReactNode; hint?: string; required?: boolean }) {
  return (
    <div style={{ fontSize: 12, color: theme.sub, marginBottom: 4 }}>
      {children}
      {required && <span style={{ color: theme.red }}> *</span>}
      <InfoTip text={hint} />
    </div>
  );
}
