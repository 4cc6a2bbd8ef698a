// Coalesced saving of the state record. Writing the whole record costs tens of milliseconds per megabyte, so a
// write per keystroke would freeze typing once the record is large. Every change is still saved: a change
// schedules one write of the newest record, made when the user pauses and at the latest `maxDelayMs` after the
// first unsaved change; `flush` writes a pending record at once (the root calls it when the page is hidden or
// closed). A failed write is told to the user once per run of failures, and again only after a write has
// succeeded in between.
import type { AppState } from '../records/records';
import { say } from '../shell/messages';

export const saveFailedMessage =
  'Your changes are not being saved on this computer: the storage for this program is full or was refused. ' +
  'They stay available while this window is open — make a backup now (Backup on the dashboard) so that nothing is lost.';

export const savePauseMs = 300;
export const saveMaxDelayMs = 1500;

export interface SaverOptions {
  /**
   * Starts writing the record at once; resolves with whether the write completed. `durable` asks for a write
   * that is on disk when it completes (a restored record, announced as stored).
   */
  write: (state: AppState, durable: boolean) => Promise<boolean>;
  onFailure?: () => void;
  pauseMs?: number;
  maxDelayMs?: number;
}

export class StateSaver {
  private pending: AppState | null = null;
  // Times on the page's monotonic clock: a wall clock set back would hold a waiting write back by as much.
  private firstUnsavedAt = 0;
  private lastChangeAt = 0;
  private timer: ReturnType<typeof setTimeout> | null = null;
  private failing = false;
  private writing: Promise<boolean> | null = null;
  /** The newest record handed to a write. */
  private newest: AppState | null = null;
  private readonly write: (state: AppState, durable: boolean) => Promise<boolean>;
  private readonly onFailure: () => void;
  private readonly pauseMs: number;
  private readonly maxDelayMs: number;

  constructor(options: SaverOptions) {
    this.write = options.write;
    this.onFailure = options.onFailure ?? (() => say(saveFailedMessage));
    this.pauseMs = options.pauseMs ?? savePauseMs;
    this.maxDelayMs = options.maxDelayMs ?? saveMaxDelayMs;
  }

  /** Whether a change is waiting to be written (or being written). */
  get hasPending(): boolean {
    return this.pending !== null || this.writing !== null;
  }

  /** Schedules a write of this record, replacing any record still waiting. */
  schedule(state: AppState): void {
    const now = performance.now();
    if (this.pending === null) this.firstUnsavedAt = now;
    this.pending = state;
    this.lastChangeAt = now;
    // One timer for a run of changes rather than one cleared and set again per keystroke (which costs each
    // key some time): a timer that fires before the pause is over waits on for the rest of it.
    if (this.timer === null) this.arm(now);
  }

  /** When the waiting record is due: a pause after the last change, at the latest the longest delay after the first. */
  private dueAt(): number {
    return Math.min(this.lastChangeAt + this.pauseMs, this.firstUnsavedAt + this.maxDelayMs);
  }

  private arm(now: number): void {
    this.timer = setTimeout(
      () => {
        this.timer = null;
        if (this.pending === null) return;
        const at = performance.now();
        if (at < this.dueAt()) this.arm(at);
        else void this.flush();
      },
      Math.max(0, this.dueAt() - now),
    );
  }

  /**
   * Writes this record now, dropping any record still waiting; resolves with whether it and every record
   * handed over before it are written. `durable`: the write is on disk when it completes.
   */
  writeNow(state: AppState, durable = false): Promise<boolean> {
    this.pending = state;
    return this.flush(durable);
  }

  /**
   * Starts writing the waiting record at once, if any (a write still running does not hold it up: the store
   * keeps the order of writes); resolves with whether everything handed over so far is written.
   */
  flush(durable = false): Promise<boolean> {
    if (this.timer !== null) {
      clearTimeout(this.timer);
      this.timer = null;
    }
    const state = this.pending;
    if (state === null) return this.writing ?? Promise.resolve(!this.failing);
    this.pending = null;
    this.newest = state;
    const written = this.write(state, durable).then((ok) => {
      if (ok) {
        this.failing = false;
        return true;
      }
      // Keep the newest record waiting so that the next flush (or the next change) tries again.
      if (this.pending === null) {
        this.pending = this.newest;
        this.firstUnsavedAt = performance.now();
      }
      if (!this.failing) {
        this.failing = true;
        this.onFailure();
      }
      return false;
    });
    const all: Promise<boolean> = (this.writing ? this.writing.then(() => written) : written).then((ok) => {
      if (this.writing === all) this.writing = null;
      return ok && !this.failing;
    });
    this.writing = all;
    return all;
  }

  /** Stops the timer without writing (the root unmounts). */
  dispose(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }
}
