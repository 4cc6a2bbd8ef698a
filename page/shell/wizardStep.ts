// Moving between a wizard's steps: the controls of the step that was shown go away with it, and the focus with
// them would fall back to the page. The new step instead opens at its top with the focus on its first field,
// or on its heading when it has no field to type or choose in (a list of check boxes, picture uploads).
import { useLayoutEffect, useRef, type RefObject } from 'react';

const firstField = [
  'input:not([disabled]):not([type="hidden"]):not([type="file"]):not([type="checkbox"]):not([type="radio"])',
  'select:not([disabled])',
  'textarea:not([disabled])',
].join(', ');

/**
 * Scrolls the step's container to its top whenever the step changes, and, after a move to another step, puts
 * the focus on the first field in the container, else on the heading (which needs tabIndex -1). The step the
 * wizard opens on keeps the focus its modal frame gave it.
 */
export function useStepStart(
  step: number,
  container: RefObject<HTMLElement | null>,
  heading: RefObject<HTMLElement | null>,
): void {
  const shown = useRef(step);
  useLayoutEffect(() => {
    const box = container.current;
    if (box) box.scrollTop = 0;
    if (shown.current === step) return;
    shown.current = step;
    const field = box?.querySelector<HTMLElement>(firstField);
    if (field) field.focus();
    if (!field || document.activeElement !== field) heading.current?.focus();
  }, [step, container, heading]);
}
