// What a page that shows the record read-only takes of a change: only the choice of the safety file shown, which
// is reading, not writing; anything else is refused, so that nothing typed or clicked there can differ from what
// is stored.
import type { AppState } from '../records/records';

export interface ReadOnlyChange {
  /** The record to show: the current one, with the safety file chosen in the change. */
  shown: AppState;
  /** Whether the change would have changed the record beyond that choice. */
  refused: boolean;
}

export function readOnlyChange(current: AppState, next: AppState): ReadOnlyChange {
  const members = new Set([...Object.keys(current), ...Object.keys(next)]);
  members.delete('activeProjectId');
  const refused = [...members].some((member) => current[member as keyof AppState] !== next[member as keyof AppState]);
  const chosen = next.activeProjectId;
  const shown =
    chosen === current.activeProjectId || !current.projects.some((p) => p.id === chosen)
      ? current
      : { ...current, activeProjectId: chosen };
  return { shown, refused };
}

/** After a hand-over: the stored record, showing the safety file this page had chosen while it still exists. */
export function keepChosenSafetyFile(shownBefore: AppState, stored: AppState): AppState {
  const chosen = shownBefore.activeProjectId;
  return chosen !== stored.activeProjectId && stored.projects.some((p) => p.id === chosen)
    ? { ...stored, activeProjectId: chosen }
    : stored;
}
