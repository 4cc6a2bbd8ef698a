// Everything that lies over the page (the set-up wizard, the safety-file wizard, the dialogs) is drawn through
// one overlay: it is placed at the end of the document body, and while it is open everything else in the body
// is inert (no focus, no clicks, no keys) and the page behind it does not scroll. With several open, only the
// newest takes input.
//
// Focus goes with it: on opening, the focus moves to the first control inside (or to the dialog itself when it
// has none), Escape asks the newest overlay to close when it offers that, and on closing the focus goes back
// to the control that had it before, so that a keyboard user goes on where they were.
import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';

const openLayers: HTMLElement[] = [];
const madeInert = new Set<Element>();
let pageOverflow: string | null = null;

function refresh() {
  for (const element of madeInert) element.removeAttribute('inert');
  madeInert.clear();
  const top = openLayers[openLayers.length - 1];
  const root = document.documentElement;
  if (!top) {
    if (pageOverflow !== null) root.style.overflow = pageOverflow;
    pageOverflow = null;
    return;
  }
  for (const element of Array.from(document.body.children)) {
    if (element === top || element.hasAttribute('inert')) continue;
    element.setAttribute('inert', '');
    madeInert.add(element);
  }
  if (pageOverflow === null) {
    pageOverflow = root.style.overflow;
    root.style.overflow = 'hidden';
  }
}

// The info markers are left out: a layer that opens on a field's hint would show that hint, not the field.
const focusable = [
  'button:not([disabled])',
  'a[href]',
  'input:not([disabled]):not([type="hidden"]):not([type="file"])',
  'select:not([disabled])',
  'textarea:not([disabled])',
  '[tabindex]:not([tabindex="-1"]):not([data-infotip])',
].join(', ');

/** Moves the focus into the layer: its first control other than an info marker, else its dialog (made focusable for this). */
function focusInto(layer: HTMLElement) {
  for (const element of Array.from(layer.querySelectorAll<HTMLElement>(focusable))) {
    if (element.closest('[hidden]')) continue;
    element.focus();
    if (document.activeElement === element) return;
  }
  const dialog = layer.querySelector<HTMLElement>('[role="dialog"]') ?? layer;
  if (!dialog.hasAttribute('tabindex')) dialog.setAttribute('tabindex', '-1');
  dialog.focus();
}

export interface OverlayProps {
  children?: ReactNode;
  /** Called when Escape is pressed while this is the newest overlay; without it Escape does nothing. */
  onEscape?: () => void;
}

export function Overlay({ children, onEscape }: OverlayProps) {
  const [layer] = useState(() => {
    const element = document.createElement('div');
    element.setAttribute('data-overlay', '');
    return element;
  });
  const escape = useRef(onEscape);
  useLayoutEffect(() => {
    escape.current = onEscape;
  });
  useLayoutEffect(() => {
    const opener =
      document.activeElement instanceof HTMLElement && document.activeElement !== document.body
        ? document.activeElement
        : null;
    document.body.appendChild(layer);
    openLayers.push(layer);
    refresh();
    focusInto(layer);
    return () => {
      const hadFocus = layer.contains(document.activeElement);
      openLayers.splice(openLayers.indexOf(layer), 1);
      layer.remove();
      refresh();
      const lost = hadFocus || document.activeElement === null || document.activeElement === document.body;
      if (lost && opener?.isConnected) opener.focus();
    };
  }, [layer]);
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented || !escape.current) return;
      if (openLayers[openLayers.length - 1] !== layer) return;
      event.preventDefault();
      escape.current();
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, [layer]);
  return createPortal(children, layer);
}
