// The one way page code shows a message or asks before a guarded action. Inside the host window.alert and
// window.confirm are routed to native boxes, and confirm answers with a promise; in a plain browser the
// browser's own boxes answer at once. Page code never calls alert or confirm itself.
import { askOkCancel } from './hostApi';

/** Shows a message; does not wait for the box to close. */
export function say(text: string): void {
  try {
    window.alert(text);
  } catch (err) {
    console.error('Could not show the message:', text, err);
  }
}

export interface AskOptions {
  /**
   * The question deletes, replaces or reverts data: inside the host its box answers Cancel to Enter, so that
   * only a deliberate choice of OK runs the action. A browser's own box has no such choice and asks as usual.
   */
  cancelByDefault?: boolean;
}

/**
 * Asks a question with OK and Cancel and resolves true only for OK. Whether the web view answers with a
 * boolean or with a promise of one, the answer is awaited; anything other than true (Cancel, a dismissed box,
 * a failure) is false.
 */
export async function ask(text: string, options: AskOptions = {}): Promise<boolean> {
  try {
    return (await askOkCancel(text, options.cancelByDefault === true)) === true;
  } catch (err) {
    console.error('Could not ask:', text, err);
    return false;
  }
}

/** Runs the action only after the user has answered OK; resolves with whether it ran. */
export async function guarded(question: string, action: () => unknown, options?: AskOptions): Promise<boolean> {
  if (!(await ask(question, options))) return false;
  await action();
  return true;
}
