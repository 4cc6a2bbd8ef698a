import { useState, type CSSProperties } from 'react';
import { asText } from '../../records/coerce';
import { theme } from './theme';

export interface TextInputProps {
  value?: string;
  onChange?: (text: string) => void;
  type?: string;
  placeholder?: string;
  style?: CSSProperties;
  inputId?: string;
}

/** A single-line input that reports the edited text (not the event); its border turns navy while focused. */
export function TextInput({ value, onChange, type = 'text', placeholder, style, inputId }: TextInputProps) {
  const [focused, setFocused] = useState(false);
  return (
    <input
      id={inputId}
      type={type}
      value={asText(value)}
      placeholder={placeholder}
      onChange={(event) => onChange?.(event.target.value)}
      onFocus={() => setFocused(true)}
      onBlur={() => setFocused(false)}
      style={{
        width: '100%',
        boxSizing: 'border-box',
        fontFamily: theme.sans,
        fontSize: 13.5,
        color: theme.ink,
        padding: '8px 10px',
        border: `1px solid ${focused ? theme.navy : theme.line}`,
        borderRadius: 3,
        background: '#fff',
        outline: 'none',
        ...style,
      }}
    />
  );
}
