// The one frame of everything modal (the set-up wizard, the safety-file wizard, the help menu's dialogs): a
// screen-only layer over the whole window holding the dialog's box. Each caller gives the layer's and the
// box's look.
//
// The layer is a <dialog> at the end of the document body, opened with showModal(): the engine draws it over
// everything else and makes the rest of the page inert (no focus, no clicks, no keys); with several open, only
// the newest takes input. While one is open the page behind it does not scroll.
//
// Focus goes with it: on opening, the focus moves to the first control inside (or to the dialog itself when it
// has none); on closing, the engine gives it back to the control that had it before, so that a keyboard user
// goes on where they were (or, when that control is gone, to the start of what shows). Escape asks the newest frame to close when it offers that.
//
// The engine's own answer to Escape (a `cancel` event, then closing the dialog) never runs: a frame closes only
// when its owner stops rendering it. So Escape is taken on keydown and its default is always prevented there;
// refusing the `cancel` event instead does not hold, as Chromium closes the dialog anyway at the second Escape
// with no click or typing between.
import {
  useEffect,
  useImperativeHandle,
  useLayoutEffect,
  useRef,
  type CSSProperties,
  type ReactNode,
  type Ref,
} from 'react';
import { createPortal } from 'react-dom';
import { noPrintClass } from './printClasses';
import { focusIsLost, focusViewStart } from './focusReturn';

/** The open frames' dialogs, oldest first. */
const openFrames: HTMLDialogElement[] = [];
let pageOverflow: string | null = null;

/** Stops the page behind from scrolling while a frame is open, and lets it scroll again once none is: a modal
 * dialog alone leaves the wheel scrolling the page under it. */
function holdPageStill() {
  const root = document.documentElement;
  if (openFrames.length > 0 && pageOverflow === null) {
    pageOverflow = root.style.overflow;
    root.style.overflow = 'hidden';
  } else if (openFrames.length === 0 && pageOverflow !== null) {
    root.style.overflow = pageOverflow;
    pageOverflow = null;
  }
}

// The info markers are left out: a frame that opens on a field's hint would show that hint, not the field. (The
// engine's own choice on opening would be the first focusable element, an info marker or a heading included.)
const focusable = [
  'button:not([disabled])',
  'a[href]',
  'input:not([disabled]):not([type="hidden"]):not([type="file"])',
  'select:not([disabled])',
  'textarea:not([disabled])',
  '[tabindex]:not([tabindex="-1"]):not([data-infotip])',
].join(', ');

/** Moves the focus into the dialog: its first control other than an info marker, else the dialog itself (made
 * focusable for this). */
function focusInto(dialog: HTMLDialogElement) {
  for (const element of Array.from(dialog.querySelectorAll<HTMLElement>(focusable))) {
    if (element.closest('[hidden]')) continue;
    element.focus();
    if (document.activeElement === element) return;
  }
  if (!dialog.hasAttribute('tabindex')) dialog.setAttribute('tabindex', '-1');
  dialog.focus();
}

/** Takes off the dialog element's own look (margin, border, padding, size limits, colours): it is a layer over
 * the whole window, drawn as the caller's layer style says. */
const dialogReset: CSSProperties = {
  position: 'fixed',
  inset: 0,
  width: 'auto',
  height: 'auto',
  maxWidth: 'none',
  maxHeight: 'none',
  margin: 0,
  padding: 0,
  border: 'none',
  overflow: 'visible',
  background: 'transparent',
  color: 'inherit',
};

/**
 * The layer of a dialog that stands in the middle of the window over a scrim (`theme.scrim` under the help
 * menu's dialogs and the new-file wizard, the lighter `theme.scrimLight` under the long-work panel).
 */
export function centredLayer(scrim: string): CSSProperties {
  return {
    background: scrim,
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'center',
    padding: 16,
    boxSizing: 'border-box',
  };
}

export interface ModalFrameProps {
  /** The dialog's accessible name. */
  label: string;
  /** The layer behind the box: its colour, how it places and scrolls the box. */
  layerStyle: CSSProperties;
  boxStyle: CSSProperties;
  /** Called for Escape while this is the newest frame; without it Escape does nothing. */
  onEscape?: () => void;
  /** Called for a click on the layer outside the box. */
  onOutsideClick?: () => void;
  layerRef?: Ref<HTMLDialogElement>;
  /** Marks the layer for tests and styles that look for it. */
  layerMark?: string;
  children?: ReactNode;
}

export function ModalFrame({
  label,
  layerStyle,
  boxStyle,
  onEscape,
  onOutsideClick,
  layerRef,
  layerMark,
  children,
}: ModalFrameProps) {
  const frame = useRef<HTMLDialogElement>(null);
  useImperativeHandle(layerRef, () => frame.current!, []);
  const escape = useRef(onEscape);
  useLayoutEffect(() => {
    escape.current = onEscape;
  });
  useLayoutEffect(() => {
    const dialog = frame.current!;
    dialog.showModal();
    openFrames.push(dialog);
    holdPageStill();
    focusInto(dialog);
    return () => {
      openFrames.splice(openFrames.indexOf(dialog), 1);
      dialog.close();
      holdPageStill();
      // The control that had the focus before is gone (or there was none, as for the first-run set-up): the
      // focus starts at what shows now, once the change that closed the frame is all in.
      queueMicrotask(() => {
        if (focusIsLost()) focusViewStart();
      });
    };
  }, []);
  useEffect(() => {
    const dialog = frame.current!;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || openFrames[openFrames.length - 1] !== dialog) return;
      // a control inside that used the Escape (a calendar, a field's hint) prevented its default already
      const used = event.defaultPrevented;
      event.preventDefault();
      if (!used) escape.current?.();
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, []);
  return createPortal(
    <dialog
      ref={frame}
      aria-label={label}
      data-overlay=""
      {...(layerMark ? { [`data-${layerMark}`]: '' } : {})}
      className={noPrintClass}
      onClick={
        onOutsideClick &&
        ((event) => {
          if (event.target === event.currentTarget) onOutsideClick();
        })
      }
      style={{ ...dialogReset, ...layerStyle }}
    >
      <div style={boxStyle}>{children}</div>
    </dialog>,
    document.body,
  );
}
