// Work that can wait runs right after the page has painted a frame, as a task of its own: a key pressed
// meanwhile waits for that one task at most, and the screen has shown what was there before it.

/** How long to wait for a frame at most: a page that stops painting (hidden meanwhile) still gets its turn. */
const frameWaitMs = 250;

/** Runs `run` once the page has painted (at once when it is not shown, which paints nothing); gives a cancel. */
export function afterPaint(run: () => void): () => void {
  let frame = 0;
  let timer: ReturnType<typeof setTimeout> | undefined;
  let fallback: ReturnType<typeof setTimeout> | undefined;
  let ran = false;
  const once = () => {
    if (ran) return;
    ran = true;
    clearTimeout(fallback);
    run();
  };
  if (typeof requestAnimationFrame === 'function' && document.visibilityState === 'visible') {
    frame = requestAnimationFrame(() => {
      timer = setTimeout(once, 0);
    });
    fallback = setTimeout(once, frameWaitMs);
  } else {
    timer = setTimeout(once, 0);
  }
  return () => {
    if (frame !== 0) cancelAnimationFrame(frame);
    clearTimeout(timer);
    clearTimeout(fallback);
  };
}

/** How long after the user's last key, click or scroll background work waits before it goes on, in ms. */
export const inputQuietMs = 300;

let lastInputAt = -Infinity;
if (typeof window !== 'undefined') {
  for (const type of ['keydown', 'pointerdown', 'wheel'] as const) {
    window.addEventListener(type, () => (lastInputAt = performance.now()), { capture: true, passive: true });
  }
}

/** Whether the user has not typed, clicked or scrolled for `inputQuietMs`. */
export function inputIsQuiet(): boolean {
  return performance.now() - lastInputAt >= inputQuietMs;
}

/** Resolves once the user has not typed, clicked or scrolled for `inputQuietMs`. */
export async function inputQuiet(): Promise<void> {
  for (let wait = lastInputAt + inputQuietMs - performance.now(); wait > 0;) {
    await new Promise((resolve) => setTimeout(resolve, wait));
    wait = lastInputAt + inputQuietMs - performance.now();
  }
}

/** As `afterPaint`, once the user has not typed, clicked or scrolled for `inputQuietMs`; gives a cancel. */
export function afterPaintWhenQuiet(run: () => void): () => void {
  let cancelled = false;
  let cancelPaint = () => {};
  void inputQuiet().then(() => {
    if (!cancelled) cancelPaint = afterPaint(run);
  });
  return () => {
    cancelled = true;
    cancelPaint();
  };
}

let lastTurn: Promise<void> = Promise.resolve();

/**
 * Resolves on a painted frame of its own, once the user has paused: every caller gets the frame after the
 * previous caller's, so that pieces of background work queued together run one per frame and never add up to
 * one long task, and none of them runs while the user types (each frame it changes would make the next key's
 * frame later).
 */
export function nextFrameTurn(): Promise<void> {
  const turn = lastTurn.then(async () => {
    await inputQuiet();
    await new Promise<void>((resolve) => afterPaint(resolve));
  });
  lastTurn = turn;
  return turn;
}
