import { useState, type CSSProperties } from 'react';
import { asText } from '../../records/coerce';
import { useFieldNames } from './labels';
import { useRecordReadOnly } from '../recordReadOnly';
import { cleanInPlace, textFieldBox } from './TextInput';

export interface WrappingTextInputProps {
  value?: string;
  onChange?: (text: string) => void;
  inputId?: string;
  ariaLabel?: string;
}

/** Line breaks, typed or pasted, become spaces: the text stays one line that wraps only where the box ends. */
export const oneLine = (text: string) => text.replace(/\r\n|[\r\n]/g, ' ');

/**
 * A one-line text field whose text wraps: the box grows in height to show the whole text, so that a long text
 * stays whole in a narrow column. It reports the edited text, as TextInput does, and never a line break: Enter
 * inserts none and pasted line breaks become spaces. A screen reader is told it is a single-line field.
 *
 * The height comes from the layout, not from measuring on each key: a hidden copy of the text, laid out in the
 * same box and font, shares one grid cell with a text area of one row, which the cell stretches to the copy's
 * height.
 */
export function WrappingTextInput({ value, onChange, inputId, ariaLabel }: WrappingTextInputProps) {
  const [focused, setFocused] = useState(false);
  // Inside a Field the caption names the field; an own name is for a field without one.
  const { aria } = useFieldNames(ariaLabel);
  const readOnly = useRecordReadOnly();
  const text = asText(value);
  const box: CSSProperties = {
    ...textFieldBox(focused),
    gridArea: '1 / 1',
    margin: 0,
    lineHeight: 1.35,
    whiteSpace: 'pre-wrap',
    overflowWrap: 'break-word',
  };
  return (
    <div style={{ display: 'grid', gridTemplateColumns: 'minmax(0, 1fr)' }}>
      <textarea
        {...aria}
        rows={1}
        readOnly={readOnly}
        id={inputId}
        value={text}
        // The role stated outright: WebKit reads aria-multiline on a text box, not on a bare text area.
        role="textbox"
        aria-multiline="false"
        onKeyDown={(event) => {
          if (event.key === 'Enter' && !event.nativeEvent.isComposing) event.preventDefault();
        }}
        onChange={(event) => onChange?.(cleanInPlace(event.target, oneLine))}
        onFocus={() => setFocused(true)}
        onBlur={() => setFocused(false)}
        style={{ ...box, display: 'block', resize: 'none', overflow: 'hidden' }}
      />
      {/* The trailing space gives a last empty line its height. */}
      <div aria-hidden="true" style={{ ...box, visibility: 'hidden' }}>
        {text + ' '}
      </div>
    </div>
  );
}
