// Where the keyboard focus goes when what held it goes away: a native window (a message box, a question, the
// file chooser) that closes, a view that replaces another, a modal frame that closes.
//
// When a native window closes, the engine gives the page its focus back, on the control that had it, but tells a
// screen reader nothing: the page's focused element did not change, so no focus event is sent, and the user
// hears silence. The page therefore moves the focus off the control and back on it, which the engine announces.
// A control that the work behind the window disabled meanwhile (a button that is busy while its PDF is made)
// has lost the focus: it gets it back once it is enabled again, unless the user has moved on.
//
// A view or frame that goes away with the focused control in it leaves the focus on the page's body, where a
// sighted keyboard user sees nothing and the next Tab starts from the top or the bottom of the page; the focus
// then goes to the start of what shows now: its first heading, else its first control.

import { theme } from './kit';

/** The elements that take the focus, for the start of a view when it has no heading. */
const controls = [
  'button:not([disabled])',
  'a[href]',
  'input:not([disabled]):not([type="hidden"]):not([type="file"])',
  'select:not([disabled])',
  'textarea:not([disabled])',
  '[tabindex]:not([tabindex="-1"])',
].join(', ');

/** How long a disabled control is waited for before its focus is given up. */
const enableWait = 60000;

/**
 * How long after the window has the focus again the control is announced: the window's own widget announces
 * itself as it takes the focus, from the window's process, and the control's announcement must come after that
 * one to be what the user hears last.
 */
const settleAfterWindow = 200;

/** The style of an element that only the program focuses (a step's or a view's heading): a visible ring. */
export const focusRingStyleSheet = `[data-focus-ring]:focus { outline: 2px solid ${theme.navy}; outline-offset: 3px; }`;

/** Whether the focus is on nothing a user sees: the page's body, or an element that is no longer there. */
export function focusIsLost(): boolean {
  const active = document.activeElement;
  return !active || active === document.body || active === document.documentElement || !active.isConnected;
}

/** Whether the element lies inside a closed part of the page (hidden, or a closed dialog). */
function unseen(element: Element): boolean {
  return element.closest('[hidden], dialog:not([open])') !== null;
}

/**
 * Puts the focus at the start of what the page shows: inside the newest open modal dialog when there is one,
 * else in the page. The first heading takes it (made focusable by the program only, with a visible ring), else
 * the first control.
 */
export function focusViewStart(): void {
  const dialogs = Array.from(document.querySelectorAll<HTMLDialogElement>('dialog[open]'));
  const scope: ParentNode = dialogs[dialogs.length - 1] ?? document.getElementById('root') ?? document.body;
  const heading = Array.from(scope.querySelectorAll<HTMLElement>('h1, h2')).find((h) => !unseen(h));
  if (heading) {
    if (!heading.hasAttribute('tabindex')) heading.tabIndex = -1;
    heading.setAttribute('data-focus-ring', '');
    heading.focus({ preventScroll: true });
    if (document.activeElement === heading) return;
  }
  for (const control of Array.from(scope.querySelectorAll<HTMLElement>(controls))) {
    if (unseen(control)) continue;
    control.focus({ preventScroll: true });
    if (document.activeElement === control) return;
  }
}

/** Gives the focus to the element again so that the engine announces it. */
function announce(element: HTMLElement) {
  if (document.activeElement === element) element.blur();
  element.focus({ preventScroll: true });
}

const isDisabled = (element: HTMLElement) => (element as HTMLButtonElement).disabled === true;

/**
 * Starts following the window's focus: remembers the control that had the focus when the window lost it to a
 * native window, and gives the focus back to it, announced, when the window has it again. Returns the function
 * that stops it.
 */
export function installFocusReturn(): () => void {
  let opener: HTMLElement | null = null;
  // The control the user last pressed: the one that opened the window, when the work it started disabled it
  // (and so took its focus) before the window came.
  let pressed: HTMLElement | null = null;
  const onPress = (event: MouseEvent) => {
    const target = event.target instanceof Element ? event.target.closest<HTMLElement>(controls) : null;
    if (target) pressed = target;
  };
  let waiting: MutationObserver | null = null;
  let giveUp = 0;

  const stopWaiting = () => {
    waiting?.disconnect();
    waiting = null;
    window.clearTimeout(giveUp);
  };

  const onWindowBlur = (event: FocusEvent) => {
    if (event.target !== window) return;
    stopWaiting();
    const active = document.activeElement;
    // A focus already lost (its control was disabled by the work it started) goes back to the control last
    // pressed, or else to the one of an earlier window, so that it gets the focus back after this one too.
    if (active instanceof HTMLElement && !focusIsLost()) opener = active;
    else if (pressed?.isConnected) opener = pressed;
    else if (opener && !opener.isConnected) opener = null;
  };

  const giveBack = () => {
    const target = opener;
    if (!target || !target.isConnected) {
      opener = null;
      if (focusIsLost()) focusViewStart();
      return;
    }
    if (document.activeElement !== target && !focusIsLost()) return; // the user has moved on
    if (!isDisabled(target)) {
      announce(target);
      return;
    }
    waiting = new MutationObserver(() => {
      if (!target.isConnected || (!focusIsLost() && document.activeElement !== target)) stopWaiting();
      else if (!isDisabled(target)) {
        stopWaiting();
        announce(target);
      }
    });
    waiting.observe(target, { attributes: true, attributeFilter: ['disabled'] });
    giveUp = window.setTimeout(stopWaiting, enableWait);
  };

  const onWindowFocus = (event: FocusEvent) => {
    if (event.target !== window) return;
    // after the engine has put the focus back where it was and the window's widget has announced itself
    window.setTimeout(giveBack, settleAfterWindow);
  };

  window.addEventListener('blur', onWindowBlur);
  window.addEventListener('focus', onWindowFocus);
  document.addEventListener('click', onPress, true);
  return () => {
    document.removeEventListener('click', onPress, true);
    stopWaiting();
    window.removeEventListener('blur', onWindowBlur);
    window.removeEventListener('focus', onWindowFocus);
  };
}
