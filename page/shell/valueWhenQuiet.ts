// A value that follows another once the user pauses: for what is derived from a text being typed and costs the
// window more to draw again than the text itself (the names of the controls that say whose they are).
import { useEffect, useState } from 'react';
import { inputIsQuiet, inputQuiet } from './afterPaint';

/**
 * `value` as it stood when the user last paused. While the user types (or clicks or scrolls), a new value shows
 * once they have paused for a moment; a change made while they are not typing (a restore, a test) shows at once.
 */
export function useValueWhenQuiet<T>(value: T): T {
  const [settled, setSettled] = useState(value);
  useEffect(() => {
    if (Object.is(settled, value)) return;
    let live = true;
    void inputQuiet().then(() => {
      if (live) setSettled(value);
    });
    return () => {
      live = false;
    };
  }, [value, settled]);
  return inputIsQuiet() ? value : settled;
}
