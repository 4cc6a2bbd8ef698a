// The page's one date input: a text field that takes a date typed as YYYY-MM-DD, and a button that opens a
// small month calendar to pick one. It does not use the engine's own date input, which behaves differently
// from engine to engine (in some an empty one shows today's date and typed digits are ignored).
//
// Typing stores the text as soon as it is a date (or empty); anything else is kept in the field only, and
// when the user leaves the field (or presses Enter) a message under it says that it was not saved.
import {
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type CSSProperties,
  type FocusEvent,
  type KeyboardEvent,
  type RefObject,
} from 'react';
import { asText } from '../../records/coerce';
import { daysInMonth, isoFromParts, monthNames, parseIsoDate, todayIso, weekdayOf } from '../../records/dates';
import { TextInput } from './TextInput';
import { useFieldNames } from './labels';
import { useRecordReadOnly } from '../recordReadOnly';
import { theme } from './theme';

const datePlaceholder = 'YYYY-MM-DD';

/** What the field says under itself when the typed text is not a date. */
export function refusedDateText(typed: string): string {
  return `"${typed}" is not a date and was not saved. Type it as YYYY-MM-DD.`;
}

export interface DateFieldProps {
  /** The stored date ("YYYY-MM-DD") or the empty text. */
  value?: string;
  /** Receives a date "YYYY-MM-DD" or the empty text; never anything else. */
  onChange?: (date: string) => void;
  inputId?: string;
  /** Names the field for the calendar button and for assistive technology when no label encloses it. */
  label?: string;
  /** Style of the field's box (for instance its width). */
  style?: CSSProperties;
  /** Style of the text input inside it (for instance a tighter padding in a table cell). */
  inputStyle?: CSSProperties;
}

/** Whether a typed text may be stored: the empty text or a date that exists. */
function isStorableDate(text: string): boolean {
  return text === '' || parseIsoDate(text) !== null;
}

export function DateField({ value, onChange, inputId, label: ownLabel, style, inputStyle }: DateFieldProps) {
  // Inside a Field its caption names the calendar button too.
  const fieldLabel = useFieldNames().names?.label;
  const label = ownLabel ?? (fieldLabel || undefined);
  const shown = asText(value);
  const [draft, setDraft] = useState(shown);
  const [refused, setRefused] = useState('');
  const [seen, setSeen] = useState(shown);
  const [open, setOpen] = useState(false);
  const focused = useRef(false);
  const box = useRef<HTMLDivElement>(null);
  const opener = useRef<HTMLButtonElement>(null);
  // The text field takes no input then, and the calendar does not open.
  const readOnly = useRecordReadOnly();

  // A stored value changed from elsewhere replaces the field's text, except while the user is typing in it.
  if (seen !== shown) {
    setSeen(shown);
    if (!focused.current) {
      setDraft(shown);
      setRefused('');
    }
  }

  const type = (text: string) => {
    setDraft(text);
    if (isStorableDate(text)) {
      setRefused('');
      onChange?.(text);
    }
  };

  const settle = () => {
    if (isStorableDate(draft)) {
      // the field shows what is stored (an emptied field may stand for a derived date)
      setDraft(shown);
      setRefused('');
    } else {
      setRefused(refusedDateText(draft));
    }
  };

  // Closing the calendar from inside it puts the focus back on its button, where a keyboard user left off.
  const closeCalendar = () => {
    if (box.current?.querySelector('[data-calendar]')?.contains(document.activeElement)) opener.current?.focus();
    setOpen(false);
  };

  const pick = (date: string) => {
    closeCalendar();
    setDraft(date);
    setRefused('');
    onChange?.(date);
  };

  const isInput = (event: FocusEvent | KeyboardEvent) => event.target instanceof HTMLInputElement;

  return (
    <div
      ref={box}
      data-date-field=""
      style={style ? { ...fieldBox, ...style } : fieldBox}
      onFocus={(event) => {
        if (isInput(event)) focused.current = true;
      }}
      onBlur={(event) => {
        if (!isInput(event)) return;
        focused.current = false;
        settle();
      }}
      onKeyDown={(event) => {
        if (event.key === 'Enter' && isInput(event)) settle();
        if (event.key === 'Escape' && open) {
          // closes the calendar only: a dialog the field stands in takes an Escape whose default was prevented
          // as used
          event.preventDefault();
          closeCalendar();
        }
      }}
    >
      <TextInput
        inputId={inputId}
        value={draft}
        onChange={type}
        placeholder={datePlaceholder}
        ariaLabel={label}
        invalid={refused !== ''}
        style={inputStyle ? { ...inputStyle, paddingRight: 28 } : inputRoom}
      />
      <button
        type="button"
        aria-label={label ? `Choose ${label.toLowerCase()} from a calendar` : 'Choose a date from a calendar'}
        title="Choose from a calendar"
        aria-expanded={open}
        ref={opener}
        disabled={readOnly}
        onClick={() => setOpen((o) => !o)}
        style={open ? pickerButtonOpen : pickerButton}
      >
        {calendarIcon}
      </button>
      {open && (
        <MonthCalendar
          selected={parseIsoDate(shown) ? shown : ''}
          onPick={pick}
          onClose={() => setOpen(false)}
          box={box}
        />
      )}
      {refused !== '' && (
        <div role="alert" style={{ color: theme.red, fontSize: 11.5, lineHeight: 1.4, marginTop: 3 }}>
          {refused}
        </div>
      )}
    </div>
  );
}

// Static parts are made once: a table of date fields then redraws little when one of them changes.
const fieldBox: CSSProperties = { position: 'relative' };
const inputRoom: CSSProperties = { paddingRight: 28 };
const pickerButton: CSSProperties = {
  position: 'absolute',
  right: 2,
  top: 3,
  height: 'calc(100% - 6px)',
  maxHeight: 30,
  width: 26,
  padding: 0,
  border: 'none',
  borderRadius: 2,
  background: 'transparent',
  color: theme.navy,
  cursor: 'pointer',
  display: 'flex',
  alignItems: 'center',
  justifyContent: 'center',
};
const pickerButtonOpen: CSSProperties = { ...pickerButton, background: theme.accentSoft };

/** A small calendar sheet, drawn as one path. */
const calendarIcon = (
  <svg width="15" height="15" viewBox="0 0 16 16" aria-hidden="true" focusable="false">
    <path
      d="M3 3h10a1.5 1.5 0 0 1 1.5 1.5v8.5a1.5 1.5 0 0 1-1.5 1.5H3A1.5 1.5 0 0 1 1.5 13V4.5A1.5 1.5 0 0 1 3 3zM1.5 6.5h13M5 1.5v3M11 1.5v3M4 9.5h2M7 9.5h2M10 9.5h2"
      fill="none"
      stroke="currentColor"
      strokeWidth="1.4"
    />
  </svg>
);

const weekdayHeads = ['Mo', 'Tu', 'We', 'Th', 'Fr', 'Sa', 'Su'];

interface MonthCalendarProps {
  /** The stored date, or the empty text. */
  selected: string;
  onPick: (date: string) => void;
  onClose: () => void;
  box: RefObject<HTMLDivElement | null>;
}

/**
 * A month of days under the field (above it when the window has no room below but has room above); opens on
 * the stored date's month, else on today's. Once placed it is scrolled into sight, so that a field at the
 * bottom of the window or of a scrolled list never opens a calendar out of view.
 */
function MonthCalendar({ selected, onPick, onClose, box }: MonthCalendarProps) {
  const start = parseIsoDate(selected) ?? parseIsoDate(todayIso)!;
  const [month, setMonth] = useState({ year: start.year, month: start.month });
  const sheet = useRef<HTMLDivElement>(null);
  const [above, setAbove] = useState<boolean | null>(null);

  useLayoutEffect(() => {
    const own = sheet.current;
    const field = box.current;
    if (!own || !field) return;
    if (above === null) {
      const { top, bottom } = field.getBoundingClientRect();
      const needed = own.offsetHeight + 3;
      setAbove(window.innerHeight - bottom < needed && top >= needed);
      return;
    }
    own.scrollIntoView?.({ block: 'nearest' });
  }, [above, box]);

  useEffect(() => {
    const onPress = (event: MouseEvent) => {
      if (box.current && event.target instanceof Node && box.current.contains(event.target)) return;
      onClose();
    };
    document.addEventListener('mousedown', onPress);
    return () => document.removeEventListener('mousedown', onPress);
  }, [box, onClose]);

  const step = (by: number) =>
    setMonth(({ year, month: m }) => {
      const index = year * 12 + (m - 1) + by;
      const next = { year: Math.floor(index / 12), month: (index % 12) + 1 };
      return next.year < 1 || next.year > 9999 ? { year, month: m } : next;
    });

  const lead = weekdayOf({ year: month.year, month: month.month, day: 1 });
  const days = daysInMonth(month.year, month.month);
  const cells: (number | null)[] = [...Array<null>(lead).fill(null), ...Array.from({ length: days }, (_, i) => i + 1)];

  const arrow: CSSProperties = {
    border: 'none',
    background: 'transparent',
    color: theme.navy,
    fontSize: 16,
    cursor: 'pointer',
    padding: '2px 8px',
  };
  return (
    <div
      ref={sheet}
      role="dialog"
      aria-label="Calendar"
      data-calendar=""
      style={{
        position: 'absolute',
        ...(above ? { bottom: 'calc(100% + 3px)' } : { top: 'calc(100% + 3px)' }),
        left: 0,
        zIndex: 95,
        width: 232,
        boxSizing: 'border-box',
        padding: 8,
        background: theme.surface,
        border: `1px solid ${theme.line}`,
        borderRadius: 4,
        boxShadow: `0 8px 24px ${theme.shadowPopup}`,
        fontFamily: theme.sans,
        color: theme.ink,
      }}
    >
      <div style={{ display: 'flex', alignItems: 'center', justifyContent: 'space-between', marginBottom: 4 }}>
        <button type="button" aria-label="Previous month" style={arrow} onClick={() => step(-1)}>
          ‹
        </button>
        <span data-calendar-month="" style={{ fontSize: 13, fontWeight: 600 }}>
          {monthNames[month.month - 1]} {String(month.year).padStart(4, '0')}
        </span>
        <button type="button" aria-label="Next month" style={arrow} onClick={() => step(1)}>
          ›
        </button>
      </div>
      <div style={{ display: 'grid', gridTemplateColumns: 'repeat(7, 1fr)', gap: 2, textAlign: 'center' }}>
        {weekdayHeads.map((head) => (
          <span key={head} style={{ fontSize: 10.5, color: theme.sub, padding: '2px 0' }}>
            {head}
          </span>
        ))}
        {cells.map((day, i) => {
          if (day === null) return <span key={`lead${i}`} />;
          const iso = isoFromParts(month.year, month.month, day);
          const isSelected = iso === selected;
          const isToday = iso === todayIso;
          return (
            <button
              key={iso}
              type="button"
              data-date={iso}
              aria-pressed={isSelected}
              onClick={() => onPick(iso)}
              style={{
                fontFamily: theme.sans,
                fontSize: 12.5,
                padding: '4px 0',
                borderRadius: 3,
                cursor: 'pointer',
                border: `1px solid ${isToday ? theme.navy : 'transparent'}`,
                background: isSelected ? theme.navy : 'transparent',
                color: isSelected ? theme.onDark : theme.ink,
              }}
            >
              {day}
            </button>
          );
        })}
      </div>
    </div>
  );
}
