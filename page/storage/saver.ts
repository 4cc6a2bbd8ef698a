// Coalesced saving of the state record. Writing the whole record costs tens of milliseconds per megabyte, so a
// write per keystroke would freeze typing once the record is large. Every change is still saved: a change
// schedules one write of the newest record, made when the user pauses and at the latest `maxDelayMs` after the
// first unsaved change; `flush` writes a pending record at once (the root calls it when the page is hidden or
// closed). A failed write is told to the user once per run of failures, and again only after a write has
// succeeded in between.
import type { AppState } from '../records/records';
import { saveState } from './storage';
import { say } from '../shell/messages';

export const saveFailedMessage =
  'Your changes are not being saved on this computer: the storage for this program is full or was refused. ' +
  'They stay available while this window is open — make a backup now (Backup on the dashboard) so that nothing is lost.';

export const savePauseMs = 300;
export const saveMaxDelayMs = 1500;

export interface SaverOptions {
  write?: (state: AppState) => boolean;
  onFailure?: () => void;
  pauseMs?: number;
  maxDelayMs?: number;
}

export class StateSaver {
  private pending: AppState | null = null;
  private firstUnsavedAt = 0;
  private timer: ReturnType<typeof setTimeout> | null = null;
  private failing = false;
  private readonly write: (state: AppState) => boolean;
  private readonly onFailure: () => void;
  private readonly pauseMs: number;
  private readonly maxDelayMs: number;

  constructor(options: SaverOptions = {}) {
    this.write = options.write ?? saveState;
    this.onFailure = options.onFailure ?? (() => say(saveFailedMessage));
    this.pauseMs = options.pauseMs ?? savePauseMs;
    this.maxDelayMs = options.maxDelayMs ?? saveMaxDelayMs;
  }

  /** Whether a change is waiting to be written. */
  get hasPending(): boolean {
    return this.pending !== null;
  }

  /** Schedules a write of this record, replacing any record still waiting. */
  schedule(state: AppState): void {
    const now = Date.now();
    if (this.pending === null) this.firstUnsavedAt = now;
    this.pending = state;
    if (this.timer !== null) clearTimeout(this.timer);
    const untilLatest = this.firstUnsavedAt + this.maxDelayMs - now;
    this.timer = setTimeout(() => this.flush(), Math.max(0, Math.min(this.pauseMs, untilLatest)));
  }

  /** Writes this record now, dropping any record still waiting. */
  writeNow(state: AppState): boolean {
    this.pending = state;
    return this.flush();
  }

  /** Writes the waiting record, if any; answers whether everything is written. */
  flush(): boolean {
    if (this.timer !== null) {
      clearTimeout(this.timer);
      this.timer = null;
    }
    const state = this.pending;
    if (state === null) return true;
    this.pending = null;
    if (this.write(state)) {
      this.failing = false;
      return true;
    }
    // Keep the record waiting so that the next flush (or the next change) tries again.
    if (this.pending === null) {
      this.pending = state;
      this.firstUnsavedAt = Date.now();
    }
    if (!this.failing) {
      this.failing = true;
      this.onFailure();
    }
    return false;
  }

  /** Stops the timer without writing (the root unmounts). */
  dispose(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }
}
