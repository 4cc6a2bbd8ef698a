// The host window asks the page to write its last change before it closes: it calls
// window.pelverinCloseFlush() and closes once the promise says whether everything is written (or after a few
// seconds). Without it the window could end the program before a write started in pagehide is complete.
import { useEffect } from 'react';

interface Flushable {
  /** Writes what is waiting; resolves with whether everything handed over so far is written. */
  flush(): Promise<boolean>;
}

declare global {
  interface Window {
    pelverinCloseFlush?: () => Promise<boolean>;
  }
}

/** Offers the saver's flush to the host window for as long as the component is mounted. */
export function useCloseFlush(saver: Flushable): void {
  useEffect(() => {
    // A task's wait first, so that a change whose event has just been handled reaches the saver before it flushes.
    const flush = () =>
      new Promise<void>((resolve) => setTimeout(resolve, 0)).then(() => saver.flush()).catch(() => false);
    window.pelverinCloseFlush = flush;
    return () => {
      if (window.pelverinCloseFlush === flush) delete window.pelverinCloseFlush;
    };
  }, [saver]);
}
