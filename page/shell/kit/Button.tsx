import { useCallback, useRef, type CSSProperties, type MouseEventHandler, type ReactNode, type Ref } from 'react';
import { theme } from './theme';
import { textOf } from './labels';

export type ButtonKind = 'primary' | 'ghost' | 'quiet' | 'danger';

export interface ButtonProps {
  children?: ReactNode;
  onClick?: MouseEventHandler<HTMLButtonElement>;
  kind?: ButtonKind | string;
  small?: boolean;
  style?: CSSProperties;
  disabled?: boolean;
  title?: string;
  /** The button's name when its text alone does not say what it acts on ("Remove page 2 of ID copy"). */
  ariaLabel?: string;
  ref?: Ref<HTMLButtonElement>;
  /**
   * For a button that opens a menu: whether it is open. (No aria-haspopup: this engine hands any button that
   * has one to a screen reader as a combo box.)
   */
  ariaExpanded?: boolean;
}

const kindStyles: Record<ButtonKind, CSSProperties> = {
  primary: { background: theme.navy, color: theme.onDark, border: `1px solid ${theme.navy}` },
  ghost: { background: 'transparent', color: theme.ink, border: `1px solid ${theme.line}` },
  quiet: { background: 'transparent', color: theme.sub, border: '1px solid transparent' },
  danger: { background: 'transparent', color: theme.danger, border: '1px solid transparent' },
};

/**
 * The page's one button. An unknown kind gets only the common look; the caller's style is applied last.
 *
 * A button whose name changes is drawn anew, not relabelled: this engine gives a screen reader a control's name
 * once and never tells it of a change, so a relabelled button (a wizard's forward button from one step to the
 * next) would go on being read with its first name. A new element is a new accessible, read afresh; the focus
 * moves with it when the old one had it.
 */
export function Button({
  children,
  onClick,
  kind = 'primary',
  small,
  style,
  disabled,
  title,
  ariaLabel,
  ref,
  ariaExpanded,
}: ButtonProps) {
  const name = ariaLabel ?? textOf(children);
  const hadFocus = useRef(false);
  const bind = useCallback(
    (element: HTMLButtonElement | null) => {
      if (element && hadFocus.current) {
        hadFocus.current = false;
        element.focus({ preventScroll: true });
      }
      setRef(ref, element);
      if (!element) return;
      return () => {
        hadFocus.current = document.activeElement === element;
        setRef(ref, null);
      };
    },
    [ref],
  );
  const common: CSSProperties = {
    fontFamily: theme.sans,
    fontWeight: 600,
    fontSize: small ? 12.5 : 14,
    padding: small ? '6px 12px' : '10px 18px',
    borderRadius: 3,
    cursor: disabled ? 'default' : 'pointer',
    opacity: disabled ? 0.45 : 1,
  };
  const own = Object.hasOwn(kindStyles, kind) ? kindStyles[kind as ButtonKind] : undefined;
  return (
    <button
      key={name}
      ref={bind}
      type="button"
      title={title}
      aria-label={ariaLabel}
      aria-expanded={ariaExpanded}
      disabled={disabled}
      onClick={disabled ? undefined : onClick}
      style={{ ...common, ...own, ...style }}
    >
      {children}
    </button>
  );
}

function setRef<T>(ref: Ref<T> | undefined, value: T | null) {
  if (typeof ref === 'function') ref(value);
  else if (ref) ref.current = value;
}
