// The one long piece of work that runs at a time (a backup or a restore) and the step it is at, for the panel
// that shows it and for the buttons that start such work: while one runs, neither starts again. The work reports
// its steps here; a new phase is told at once, a count that moves on twice a second, so that a restore of
// thousands of images does not draw the panel once per image.
import { useSyncExternalStore } from 'react';

export interface LongWorkStep {
  /** What the work is doing now, in the user's words ("Reading images…"). */
  phase: string;
  /** How many of `total` are done, when the step counts something. */
  done?: number;
  total?: number;
}

export interface LongWork {
  /** What the panel calls the work ("Making the backup"). */
  title: string;
  /** Null until the work has a step to show (a backup waiting for the save dialog's answer). */
  step: LongWorkStep | null;
}

let running: LongWork | null = null;
const listeners = new Set<() => void>();

/**
 * How often a step that only counts on is told, at most (a restore stores thousands of images). Each time the
 * panel draws a new count the web view paints and composites the whole window again; without a graphics card
 * (software GL) that costs some tens of milliseconds of CPU a frame, and a backup that told its count every
 * 50 ms spent a third of its web process's CPU on drawing, which a loaded machine cannot hide. Twice a second
 * reads as moving on and costs little.
 */
const countEveryMs = 500;
// On the monotonic clock: a wall clock set back would leave the count standing for as long.
let toldAt = -Infinity;
let later: ReturnType<typeof setTimeout> | null = null;

function tellNow(): void {
  toldAt = performance.now();
  if (later !== null) clearTimeout(later);
  later = null;
  for (const listener of [...listeners]) listener();
}

function tellSoon(): void {
  if (later !== null) return;
  const wait = countEveryMs - (performance.now() - toldAt);
  if (wait <= 0) tellNow();
  else later = setTimeout(tellNow, wait);
}

/** Whether a backup or a restore is running now. */
export function longWorkRunning(): boolean {
  return running !== null;
}

/** Moves the running work on to the step (nothing when no work runs). */
export function reportStep(step: LongWorkStep): void {
  if (running === null) return;
  const newPhase = running.step?.phase !== step.phase;
  running = { ...running, step };
  // A new phase shows at once; a count only moving on shows some times a second.
  if (newPhase) tellNow();
  else tellSoon();
}

/**
 * Runs the work as the one long work of the page and resolves with its result; resolves with undefined without
 * running it while another runs. The panel shows from the work's first step until it has ended.
 */
export async function runLongWork<T>(title: string, work: () => Promise<T>): Promise<T | undefined> {
  if (running !== null) return undefined;
  running = { title, step: null };
  tellNow();
  try {
    return await work();
  } finally {
    // Told at once: the work's last words (a message box) follow, and the panel must be gone by then.
    running = null;
    tellNow();
  }
}

/** Calls the listener whenever the running work or its step changes; gives the function that stops it. */
export function watchLongWork(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** The running work now (null while none runs). */
export function currentLongWork(): LongWork | null {
  return running;
}

/** The running work as the components see it (null while none runs). */
export function useLongWork(): LongWork | null {
  return useSyncExternalStore(watchLongWork, currentLongWork, currentLongWork);
}

/** A count with its thousands grouped by commas ("1,480"), the same in every locale. */
export function groupedCount(n: number): string {
  return String(Math.round(n)).replace(/\B(?=(\d{3})+(?!\d))/g, ',');
}

/** The step as the panel writes it: "Reading images… 120 of 1,480". */
export function stepText(step: LongWorkStep): string {
  if (step.total === undefined) return step.phase;
  return `${step.phase} ${groupedCount(step.done ?? 0)} of ${groupedCount(step.total)}`;
}
