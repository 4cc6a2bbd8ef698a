import { useState, type CSSProperties } from 'react';
import { asText } from '../../records/coerce';
import { theme } from './theme';
import { useFieldNames } from './labels';
import { useRecordReadOnly } from '../recordReadOnly';

export interface TextInputProps {
  value?: string;
  onChange?: (text: string) => void;
  type?: string;
  placeholder?: string;
  style?: CSSProperties;
  inputId?: string;
  ariaLabel?: string;
  /** Draws the border red: the text was refused. */
  invalid?: boolean;
  /**
   * Rewrites the typed text before it is reported and shown (for instance to upper case); the caret stays
   * after the character the user typed, wherever that was.
   */
  clean?: (text: string) => string;
}

/**
 * A single-line input that reports the edited text (not the event); its border turns navy while focused. It takes
 * no input while the record is shown read-only.
 */
export function TextInput({
  value,
  onChange,
  type = 'text',
  placeholder,
  style,
  inputId,
  ariaLabel,
  invalid,
  clean,
}: TextInputProps) {
  const [focused, setFocused] = useState(false);
  // Inside a Field the caption names the input; an own name is for an input without one.
  const { aria } = useFieldNames(ariaLabel);
  const readOnly = useRecordReadOnly();
  return (
    <input
      {...aria}
      readOnly={readOnly}
      id={inputId}
      type={type}
      value={asText(value)}
      placeholder={placeholder}
      aria-invalid={invalid || undefined}
      onChange={(event) => onChange?.(clean ? cleanInPlace(event.target, clean) : event.target.value)}
      onFocus={() => setFocused(true)}
      onBlur={() => setFocused(false)}
      style={{ ...textFieldBox(focused, invalid), ...style }}
    />
  );
}

/** The box and text of a text field: the border navy while focused, red when its text was refused. */
export function textFieldBox(focused: boolean, invalid = false): CSSProperties {
  return {
    width: '100%',
    boxSizing: 'border-box',
    fontFamily: theme.sans,
    fontSize: 13.5,
    color: theme.ink,
    padding: '8px 10px',
    border: `1px solid ${invalid ? theme.red : focused ? theme.navy : theme.line}`,
    borderRadius: 3,
    background: theme.surface,
    outline: 'none',
  };
}

/**
 * Puts the cleaned text into the input itself, with the caret where the cleaned part before it ends, so that
 * the controlled value that follows finds the field already showing it and leaves the caret alone.
 */
export function cleanInPlace(input: HTMLInputElement | HTMLTextAreaElement, clean: (text: string) => string): string {
  const typed = input.value;
  const text = clean(typed);
  if (text === typed) return text;
  const caret = input.selectionStart;
  input.value = text;
  if (caret !== null) {
    const at = clean(typed.slice(0, caret)).length;
    input.setSelectionRange(at, at);
  }
  return text;
}
