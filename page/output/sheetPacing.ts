// The complete file of a large safety file holds thousands of sheets, and drawing them all before the first
// paint would keep the screen blank for seconds. So the view draws a screenful of sheets at once and adds the
// rest in steps below them, each a short task after the page has painted, so that the screen can be read,
// scrolled and used meanwhile. A print waits for the last sheet; while one waits the steps grow longer.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { flushSync } from 'react-dom';
import { afterPaint, afterPaintWhenQuiet } from '../shell/afterPaint';

/** The sheets drawn at once: more than fill the first screens, and a small file whole. */
export const firstSheets = 24;
/** About how long one step may draw, in ms: short enough for scrolling to stay smooth. */
const stepMs = 32;
/** The same while a print waits for the sheets: fewer, longer steps finish sooner. */
const hurriedStepMs = 200;
/** The most sheets one step adds, whatever the sheets drawn so far cost. */
const mostPerStep = 500;

export interface PacedSheets {
  /** How many sheets to draw now (in file order). */
  shown: number;
  /** Whether every sheet is drawn. */
  complete: boolean;
  /** Resolves once every sheet has been drawn; the steps grow meanwhile. */
  whenComplete(): Promise<void>;
  /** Draws every remaining sheet before it returns, for a print that cannot wait. */
  completeNow(): void;
}

/**
 * How many of `total` sheets to draw: all of them when not `paced`, else `firstSheets` at first and then more
 * after each paint, as many as fit the step's time at what the sheets drawn so far cost.
 */
export function usePacedSheets(total: number, paced: boolean): PacedSheets {
  const [asked, setAsked] = useState(() => (paced ? firstSheets : Infinity));
  const shown = paced ? Math.min(asked, total) : total;
  const complete = shown >= total;
  const completeNow = useRef(complete);
  completeNow.current = complete;
  const waiters = useRef<(() => void)[]>([]);
  const hurried = useRef(false);
  // What drawing one sheet costs (ms), learnt from the steps so far.
  const perSheetMs = useRef(1);
  const step = useRef({ startedAt: 0, sheets: 0 });

  useLayoutEffect(() => {
    const { startedAt, sheets } = step.current;
    if (sheets === 0) return;
    step.current = { startedAt: 0, sheets: 0 };
    // Smoothed, since one step may wait behind other work.
    const measured = (performance.now() - startedAt) / sheets;
    perSheetMs.current = Math.max(0.02, 0.6 * perSheetMs.current + 0.4 * measured);
  }, [shown]);

  useEffect(() => {
    if (complete) {
      hurried.current = false;
      const resolve = waiters.current;
      waiters.current = [];
      for (const done of resolve) done();
      return;
    }
    // A step's sheets cost their frame far more than their drawing (the page images in them are decoded and
    // painted), so steps wait while the user types or scrolls, unless a print waits for them.
    const whenReady = hurried.current ? afterPaint : afterPaintWhenQuiet;
    return whenReady(() => {
      const budget = hurried.current ? hurriedStepMs : stepMs;
      const sheets = Math.min(mostPerStep, Math.max(1, Math.floor(budget / perSheetMs.current)));
      step.current = { startedAt: performance.now(), sheets };
      setAsked(shown + sheets);
    });
  }, [shown, complete]);

  const whenComplete = useCallback(() => {
    if (completeNow.current) return Promise.resolve();
    hurried.current = true;
    return new Promise<void>((resolve) => waiters.current.push(resolve));
  }, []);

  const drawAll = useCallback(() => {
    if (completeNow.current) return;
    flushSync(() => setAsked(Infinity));
  }, []);

  return { shown, complete, whenComplete, completeNow: drawAll };
}
