// Everything that lies over the page (the set-up wizard, the safety-file wizard, the dialogs) is drawn through
// one overlay: it is placed at the end of the document body, and while it is open everything else in the body
// is inert (no focus, no clicks, no keys) and the page behind it does not scroll. With several open, only the
// newest takes input.
import { useLayoutEffect, useState, type ReactNode } from 'react';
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

export function Overlay({ children }: { children?: ReactNode }) {
  const [layer] = useState(() => {
    const element = document.createElement('div');
    element.setAttribute('data-overlay', '');
    return element;
  });
  useLayoutEffect(() => {
    document.body.appendChild(layer);
    openLayers.push(layer);
    refresh();
    return () => {
      openLayers.splice(openLayers.indexOf(layer), 1);
      layer.remove();
      refresh();
    };
  }, [layer]);
  return createPortal(children, layer);
}
