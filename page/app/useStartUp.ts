// The root's start-up: takes what start-up read and prepared, hands it on, then says what the user must know
// about what was found (another window holds the stores, the data could not be read, part of it is kept aside).
// A page that another window kept from writing takes up the stores' record again once that window has gone.
import { useLayoutEffect, useRef, useState } from 'react';
import { otherWindowMessage } from '../storage/windowLock';
import { say } from '../shell/messages';
import { keptAsideMessage, takeStartUp, type StartedUp } from './startUp';

/**
 * Starts up once per page: hands what was read to `onStarted`, then says what the user must know about it; when
 * another window held the stores, hands over the second start-up once it has gone. Returns whether start-up is
 * done; the root shows the loading text until then.
 */
export function useStartUp(
  onStarted: (started: StartedUp) => void,
  tellUntouched: (error: unknown) => Promise<void>,
): boolean {
  const [loaded, setLoaded] = useState(false);
  const begun = useRef(false);
  // Taken up as soon as the loading text is in the page, not after it is painted; the page's entry began it.
  useLayoutEffect(() => {
    if (begun.current) return;
    begun.current = true;
    const take = (started: StartedUp) => {
      onStarted(started);
      setLoaded(true);
      const noWriter = started.noWriter;
      if (noWriter && 'otherWindow' in noWriter) say(otherWindowMessage);
      else if (noWriter) void tellUntouched(noWriter.unreadable);
      // Told once the values are in the aside store (a write that cannot keep them is told as a failure).
      if (started.keptAside.length > 0)
        void started.writer?.whenAsideKept.then(() => say(keptAsideMessage(started.keptAside)));
      started.handedOver?.then(take, (err: unknown) =>
        console.error('The stores could not be taken over from the other window; this one stays read-only:', err),
      );
    };
    void takeStartUp().then(take);
  }, [onStarted, tellUntouched]);
  return loaded;
}
