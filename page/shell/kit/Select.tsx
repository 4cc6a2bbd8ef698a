import type { CSSProperties, ReactNode } from 'react';
import { theme } from './theme';
import { useFieldNames } from './labels';
import { useRecordReadOnly } from '../recordReadOnly';

export interface SelectProps {
  value: string;
  /** Called with the chosen option's value. */
  onChange: (value: string) => void;
  /** The options. */
  children?: ReactNode;
  /** The drop-down's name when no Field's caption names it. */
  ariaLabel?: string;
  title?: string;
  /**
   * A choice that changes nothing in the record (which safety file is shown, what an add button adds) stays
   * usable while the record is read-only; any other is disabled then.
   */
  keepsRecord?: boolean;
  style?: CSSProperties;
}

/**
 * The page's drop-down. Inside a Field it is named by the caption, described by the hint and marked required as
 * a TextInput is. The caller's style (its size) is applied last.
 */
export function Select({ value, onChange, children, ariaLabel, title, keepsRecord, style }: SelectProps) {
  const { aria } = useFieldNames(ariaLabel);
  const readOnly = useRecordReadOnly();
  return (
    <select
      {...aria}
      disabled={readOnly && !keepsRecord}
      title={title}
      value={value}
      onChange={(event) => onChange(event.target.value)}
      style={{
        fontFamily: theme.sans,
        fontSize: 13,
        border: `1px solid ${theme.line}`,
        borderRadius: 3,
        background: theme.surface,
        ...style,
      }}
    >
      {children}
    </select>
  );
}
