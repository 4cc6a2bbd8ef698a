import type { CSSProperties, MouseEventHandler, ReactNode, Ref } from 'react';
import { theme } from './theme';

export type ButtonKind = 'primary' | 'ghost' | 'quiet' | 'danger';

export interface ButtonProps {
  children?: ReactNode;
  onClick?: MouseEventHandler<HTMLButtonElement>;
  kind?: ButtonKind | string;
  small?: boolean;
  style?: CSSProperties;
  disabled?: boolean;
  title?: string;
  ref?: Ref<HTMLButtonElement>;
  /** For a button that opens a menu: whether it is open. */
  ariaExpanded?: boolean;
  ariaHasPopup?: 'menu' | 'dialog';
}

const kindStyles: Record<ButtonKind, CSSProperties> = {
  primary: { background: theme.navy, color: '#fff', border: `1px solid ${theme.navy}` },
  ghost: { background: 'transparent', color: theme.ink, border: `1px solid ${theme.line}` },
  quiet: { background: 'transparent', color: theme.sub, border: '1px solid transparent' },
  danger: { background: 'transparent', color: '#9B3B2E', border: '1px solid transparent' },
};

/** The page's one button. An unknown kind gets only the common look; the caller's style is applied last. */
export function Button({
  children,
  onClick,
  kind = 'primary',
  small,
  style,
  disabled,
  title,
  ref,
  ariaExpanded,
  ariaHasPopup,
}: ButtonProps) {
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
      ref={ref}
      type="button"
      title={title}
      aria-expanded={ariaExpanded}
      aria-haspopup={ariaHasPopup}
      disabled={disabled}
      onClick={disabled ? undefined : onClick}
      style={{ ...common, ...own, ...style }}
    >
      {children}
    </button>
  );
}
