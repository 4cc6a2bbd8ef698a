// A change of the record whose follow-up depends on what the change found in the current record.
import type { AppState } from '../records/records';
import type { SetState } from './screenProps';

/**
 * Applies a change through the root's `setState` and then, once, acts on what the change found. The root may
 * work the change out only after this call returns, so the follow-up runs in a microtask after it was.
 */
export function changeThen<T>(
  setState: SetState,
  change: (current: AppState) => { state: AppState; outcome: T },
  then: (outcome: T) => void,
): void {
  let scheduled = false;
  let outcome: T;
  setState((current) => {
    // React may run an updater twice; the follow-up acts on the finding of the last run.
    const result = change(current);
    outcome = result.outcome;
    if (!scheduled) {
      scheduled = true;
      queueMicrotask(() => then(outcome));
    }
    return result.state;
  });
}
