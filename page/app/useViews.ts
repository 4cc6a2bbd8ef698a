// Which view shows, and which document the document view shows.
import { useCallback, useLayoutEffect, useRef, useState } from 'react';
import type { ViewKey } from '../shell/screenProps';
import { focusIsLost, focusViewStart } from '../shell/focusReturn';

export interface Views {
  view: ViewKey;
  /** The register entry of the document the document view shows. */
  docId: string | null;
  setView: (view: ViewKey) => void;
  /** Back to the home view. */
  onBack: () => void;
  openDoc: (registerId: string) => void;
}

export function useViews(): Views {
  const [view, setView] = useState<ViewKey>('home');
  const [docId, setDocId] = useState<string | null>(null);

  // Each view, and each document opened, starts at its top rather than where the last one was scrolled to; the
  // focus, gone with the control of the last view that opened this one, starts there too.
  const first = useRef(true);
  useLayoutEffect(() => {
    const page = document.scrollingElement ?? document.documentElement;
    page.scrollTop = 0;
    if (first.current) first.current = false;
    else if (focusIsLost()) focusViewStart();
  }, [view, docId]);

  const onBack = useCallback(() => setView('home'), []);

  const openDoc = useCallback((registerId: string) => {
    setDocId(registerId);
    setView('doc');
  }, []);

  return { view, docId, setView, onBack, openDoc };
}
