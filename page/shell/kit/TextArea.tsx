import type { CSSProperties } from 'react';
import { asText } from '../../records/coerce';
import { theme } from './theme';
import { useFieldNames } from './labels';
import { useRecordReadOnly } from '../recordReadOnly';

export interface TextAreaProps {
  value?: string;
  onChange?: (text: string) => void;
  rows?: number;
  placeholder?: string;
  /** The text area's name when no Field's caption names it. */
  ariaLabel?: string;
  /** A text that is not kept in the record (a problem report) stays editable while the record is read-only. */
  keepsRecord?: boolean;
  style?: CSSProperties;
}

/**
 * A text of several lines that reports the edited text (not the event); the user may make it taller. Inside a
 * Field it is named by the caption, described by the hint and marked required as a TextInput is. It takes no
 * input while the record is shown read-only, unless it `keepsRecord`.
 */
export function TextArea({ value, onChange, rows, placeholder, ariaLabel, keepsRecord, style }: TextAreaProps) {
  const { aria } = useFieldNames(ariaLabel);
  const readOnly = useRecordReadOnly();
  return (
    <textarea
      {...aria}
      readOnly={readOnly && !keepsRecord}
      value={asText(value)}
      rows={rows}
      placeholder={placeholder}
      onChange={(event) => onChange?.(event.target.value)}
      style={{
        width: '100%',
        boxSizing: 'border-box',
        fontFamily: theme.sans,
        fontSize: 13,
        color: theme.ink,
        padding: '7px 9px',
        border: `1px solid ${theme.line}`,
        borderRadius: 3,
        background: theme.surface,
        resize: 'vertical',
        lineHeight: 1.45,
        ...style,
      }}
    />
  );
}
