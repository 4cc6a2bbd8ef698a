import { createContext, useContext, useId, useRef, useState, type CSSProperties, type ReactNode } from 'react';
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
 * gives leaves the bubble to the click, so that a click still toggles it once. The marker is named after what
 * it explains ("About Registered company name", from `about`); the hint is its description while the bubble
 * shows. The bubble stands beside the marker, not in it, so that the marker's name stays its own. Both reset the
 * inherited case and spacing, so a tip inside a Caption still reads as written.
 */
export function InfoTip({ text, about }: { text?: string; about?: string }) {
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
        // The bubble's anchor only while it shows: a positioned box is a layer of its own in this engine, and
        // a screen of many markers would otherwise pay for each of them in every frame it draws.
        position: open ? 'relative' : undefined,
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
        aria-label={about ? `About ${about}` : 'About this'}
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
            color: theme.onDark,
            fontSize: 11.5,
            lineHeight: 1.55,
            fontWeight: 400,
            whiteSpace: 'normal',
            textAlign: 'left',
            padding: '9px 11px',
            borderRadius: 4,
            boxShadow: `0 6px 20px ${theme.shadowRaised}`,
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

/** The plain text of a label, for the names built from it ("About …"); empty for anything but text. */
export function textOf(children: ReactNode): string {
  if (typeof children === 'string' || typeof children === 'number') return String(children);
  if (Array.isArray(children)) return children.map(textOf).join('');
  return '';
}

/**
 * A field's caption, with the red required mark and the hint's marker when given. The mark is drawn, not read:
 * a required field says so by its state. With `labelId` the caption's text alone carries that id, for the field
 * to be named by it.
 */
export function FieldLabel({
  children,
  hint,
  required,
  labelId,
  style,
}: {
  children?: ReactNode;
  hint?: string;
  required?: boolean;
  labelId?: string;
  style?: CSSProperties;
}) {
  return (
    <div style={{ fontSize: 12, color: theme.sub, marginBottom: 4, ...style }}>
      <span id={labelId}>{children}</span>
      {required && (
        <span aria-hidden="true" style={{ color: theme.red }}>
          {' *'}
        </span>
      )}
      <InfoTip text={hint} about={textOf(children)} />
    </div>
  );
}

/** What a field inside a `Field` is named and described by, and whether it must be filled in. */
interface FieldNames {
  labelId: string;
  hintId?: string;
  required?: boolean;
  /** The caption as plain text, for the names of the field's own buttons ("Choose … from a calendar"). */
  label: string;
}

const FieldNamesContext = createContext<FieldNames | null>(null);

/**
 * The ARIA attributes of the field inside the nearest `Field`; outside one, its own `ariaLabel`. A field in a
 * `Field` is named by its caption's text as an attribute, not by pointing at the caption: a part of the page
 * out of view may be skipped by layout (`content-visibility: auto`), and the engine then reads none of its text,
 * so a name taken from the caption would be empty there.
 */
export function useFieldNames(ariaLabel?: string): {
  names: FieldNames | null;
  aria: {
    'aria-label'?: string;
    'aria-labelledby'?: string;
    'aria-describedby'?: string;
    'aria-required'?: true;
  };
} {
  const names = useContext(FieldNamesContext);
  if (!names) return { names, aria: { 'aria-label': ariaLabel } };
  // A caption with no text of its own (an icon) still names the field by pointing at it.
  const named = names.label.trim() !== '';
  return {
    names,
    aria: {
      'aria-label': named ? names.label : undefined,
      'aria-labelledby': named ? undefined : names.labelId,
      'aria-describedby': names.hintId,
      'aria-required': names.required ? true : undefined,
    },
  };
}

/**
 * A captioned field: the caption (with its required mark and hint marker) over the control given as children,
 * all in one label, so that a click on the caption focuses the control. The control (a TextInput, DateField or
 * one that calls useFieldNames) is named by the caption's text alone, described by the hint and marked required
 * when it is: a label's whole text would also hold the mark, the marker's "i", and in this engine the
 * control's own placeholder and value. The hint is kept for the description in a hidden copy, as its bubble
 * exists only while it shows.
 */
export function Field({
  label,
  hint,
  required,
  style,
  captionStyle,
  children,
}: {
  label: ReactNode;
  hint?: string;
  required?: boolean;
  style?: CSSProperties;
  captionStyle?: CSSProperties;
  children?: ReactNode;
}) {
  const id = useId();
  const hasHint = typeof hint === 'string' && hint.trim() !== '';
  const names: FieldNames = {
    labelId: `${id}label`,
    hintId: hasHint ? `${id}hint` : undefined,
    required,
    label: textOf(label),
  };
  return (
    <label style={{ display: 'block', ...style }}>
      <FieldLabel hint={hint} required={required} labelId={names.labelId} style={captionStyle}>
        {label}
      </FieldLabel>
      {hasHint && (
        <span id={names.hintId} hidden>
          {hint}
        </span>
      )}
      <FieldNamesContext.Provider value={names}>{children}</FieldNamesContext.Provider>
    </label>
  );
}
