// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { RecordReadOnly } from '../recordReadOnly';
import {
  Button,
  Caption,
  DateField,
  Field,
  FieldLabel,
  InfoTip,
  KindBadge,
  RevBadge,
  Select,
  TextArea,
  TextInput,
  WrappingTextInput,
  kindBadges,
  theme,
} from './index';

afterEach(cleanup);

// jsdom reports colours as rgb(); compare through the same conversion.
function rgb(hex: string): string {
  const n = parseInt(hex.slice(1), 16);
  return `rgb(${(n >> 16) & 255}, ${(n >> 8) & 255}, ${n & 255})`;
}

describe('Button', () => {
  it('a disabled button ignores clicks, is marked disabled, keeps its tooltip and looks unlike an enabled one', () => {
    const onClick = vi.fn();
    render(
      <>
        <Button onClick={onClick} disabled title="Select a safety file first">
          Print
        </Button>
        <Button>Save</Button>
      </>,
    );
    const button = screen.getByRole('button', { name: 'Print' });
    const enabled = screen.getByRole('button', { name: 'Save' });
    fireEvent.click(button);
    expect(onClick).not.toHaveBeenCalled();
    expect(button).toHaveProperty('disabled', true);
    expect(button.title).toBe('Select a safety file first');
    expect(Number(button.style.opacity)).toBeLessThan(Number(enabled.style.opacity || 1));
    expect(button.style.cursor).not.toBe(enabled.style.cursor);
  });

  it.each([
    [true, 'true'],
    [false, 'false'],
    [undefined, null],
  ])('a menu button open=%j exposes aria-expanded %j', (open, exposed) => {
    render(<Button ariaExpanded={open}>More</Button>);
    const button = screen.getByRole('button', { name: 'More' });
    expect(button.getAttribute('aria-expanded')).toBe(exposed);
  });

  it('an enabled button calls onClick and does not submit a form', () => {
    const onClick = vi.fn();
    const onSubmit = vi.fn((e: Event) => e.preventDefault());
    render(
      <form onSubmit={(e) => onSubmit(e.nativeEvent)}>
        <Button onClick={onClick}>Save</Button>
      </form>,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(onClick).toHaveBeenCalledTimes(1);
    expect(onSubmit).not.toHaveBeenCalled();
  });

  it.each([
    ['primary', rgb(theme.navy), 'rgb(255, 255, 255)'],
    ['ghost', 'transparent', rgb(theme.ink)],
    ['danger', 'transparent', rgb('#9B3B2E')],
  ])('kind %s has its own colours', (kind, background, color) => {
    render(<Button kind={kind}>x</Button>);
    const style = screen.getByRole('button').style;
    expect([style.background, style.color]).toEqual([background, color]);
  });

  it.each(['loud', 'constructor'])('an unknown kind %j gets only the common properties', (kind) => {
    render(
      <>
        <Button kind={kind}>x</Button>
        <Button>y</Button>
      </>,
    );
    const style = screen.getByRole('button', { name: 'x' }).style;
    const known = screen.getByRole('button', { name: 'y' }).style;
    expect([style.background, style.color, style.border]).toEqual(['', '', '']);
    expect([style.fontFamily, style.fontWeight, style.padding, style.borderRadius]).toEqual([
      known.fontFamily,
      known.fontWeight,
      known.padding,
      known.borderRadius,
    ]);
    expect(style.fontWeight).not.toBe('');
  });

  it('the caller style overrides the kit style', () => {
    render(
      <Button small style={{ padding: '1px', background: 'red' }}>
        x
      </Button>,
    );
    const style = screen.getByRole('button').style;
    expect([style.padding, style.background, style.fontSize]).toEqual(['1px', 'red', '12.5px']);
  });
});

describe('a button whose label changes', () => {
  it('is a new element with the new name, and keeps the focus when it had it', () => {
    const { rerender } = render(<Button>Next — select documents</Button>);
    const first = screen.getByRole('button');
    first.focus();
    rerender(<Button>Next — personnel</Button>);
    const second = screen.getByRole('button', { name: 'Next — personnel' });
    expect(second).not.toBe(first);
    expect(document.activeElement).toBe(second);
    // the same label keeps the element
    rerender(<Button>Next — personnel</Button>);
    expect(screen.getByRole('button')).toBe(second);
  });
});

describe('Field', () => {
  it('names the field by its caption alone, describes it by the hint and marks it required', () => {
    render(
      <Field label="Client company" hint="Registered company name of the client." required>
        <TextInput value="Eskarra Utilities" placeholder="Registered company name" />
      </Field>,
    );
    const input = screen.getByRole('textbox', { name: 'Client company' });
    expect(input.getAttribute('aria-required')).toBe('true');
    expect(document.getElementById(input.getAttribute('aria-describedby')!)!.textContent).toBe(
      'Registered company name of the client.',
    );
    // the red mark is seen, not read; the marker says what it explains
    expect(screen.getByText('*').closest('[aria-hidden="true"]')).not.toBeNull();
    expect(screen.getByRole('button', { name: 'About Client company' })).toBeTruthy();
  });

  it('an optional field without a hint has neither state nor description; a date field names its calendar after it', () => {
    render(
      <Field label="Project start date">
        <DateField value="" />
      </Field>,
    );
    const input = screen.getByRole('textbox', { name: 'Project start date' });
    expect(input.hasAttribute('aria-required')).toBe(false);
    expect(input.hasAttribute('aria-describedby')).toBe(false);
    expect(screen.getByRole('button', { name: 'Choose project start date from a calendar' })).toBeTruthy();
  });
});

describe('TextArea and Select', () => {
  const choices = (
    <>
      <option value="ppe">PPE</option>
      <option value="plant">Plant</option>
    </>
  );

  it.each([
    ['a text area', 'textbox', <TextArea key="t" value="" ariaLabel="own name" />],
    [
      'a drop-down',
      'combobox',
      <Select key="s" value="ppe" onChange={() => {}} ariaLabel="own name">
        {choices}
      </Select>,
    ],
  ])('%s in a Field is named by the caption, described by the hint and marked required', (_, role, control) => {
    render(
      <Field label="Permits & authorisations" hint="Hot work, confined space." required>
        {control}
      </Field>,
    );
    const field = screen.getByRole(role, { name: 'Permits & authorisations' });
    expect(field.getAttribute('aria-required')).toBe('true');
    expect(document.getElementById(field.getAttribute('aria-describedby')!)!.textContent).toBe(
      'Hot work, confined space.',
    );
  });

  it('report the text or the value chosen, not an event; outside a Field they carry their own name', () => {
    const typed = vi.fn();
    const chosen = vi.fn();
    render(
      <>
        <TextArea value={undefined} onChange={typed} ariaLabel="Step detail" />
        <Select value="ppe" onChange={chosen} ariaLabel="Section">
          {choices}
        </Select>
      </>,
    );
    const area = screen.getByRole('textbox', { name: 'Step detail' }) as HTMLTextAreaElement;
    expect(area.value).toBe('');
    fireEvent.change(area, { target: { value: 'Isolate, lock out' } });
    expect(typed).toHaveBeenCalledWith('Isolate, lock out');
    fireEvent.change(screen.getByRole('combobox', { name: 'Section' }), { target: { value: 'plant' } });
    expect(chosen).toHaveBeenCalledWith('plant');
  });

  it('take no input while the record is read-only, but one that leaves the record alone stays usable', () => {
    render(
      <RecordReadOnly.Provider value={true}>
        <TextArea value="x" ariaLabel="Overview" />
        <TextArea value="x" ariaLabel="Message" keepsRecord />
        <Select value="ppe" onChange={() => {}} ariaLabel="Rating">
          {choices}
        </Select>
        <Select value="ppe" onChange={() => {}} ariaLabel="Safety file" keepsRecord>
          {choices}
        </Select>
      </RecordReadOnly.Provider>,
    );
    expect((screen.getByRole('textbox', { name: 'Overview' }) as HTMLTextAreaElement).readOnly).toBe(true);
    expect((screen.getByRole('textbox', { name: 'Message' }) as HTMLTextAreaElement).readOnly).toBe(false);
    expect((screen.getByRole('combobox', { name: 'Rating' }) as HTMLSelectElement).disabled).toBe(true);
    expect((screen.getByRole('combobox', { name: 'Safety file' }) as HTMLSelectElement).disabled).toBe(false);
  });
});

describe('TextInput', () => {
  it('shows an absent value as empty and reports the typed text, not an event', () => {
    const onChange = vi.fn();
    render(<TextInput onChange={onChange} placeholder="Full name" />);
    const input = screen.getByPlaceholderText('Full name') as HTMLInputElement;
    expect(input.value).toBe('');
    fireEvent.change(input, { target: { value: 'Zanele' } });
    expect(onChange).toHaveBeenCalledWith('Zanele');
  });

  it('shows a malformed stored value without crashing', () => {
    render(<TextInput value={{ bad: 1 } as unknown as string} inputId="f" />);
    expect((document.getElementById('f') as HTMLInputElement).value).toBe('');
  });

  it('turns its border navy while focused and back on leaving', () => {
    render(<TextInput value="x" type="date" inputId="due" />);
    const input = document.getElementById('due') as HTMLInputElement;
    expect(input.type).toBe('date');
    expect(input.style.borderColor).toBe(rgb(theme.line));
    fireEvent.focus(input);
    expect(input.style.borderColor).toBe(rgb(theme.navy));
    fireEvent.blur(input);
    expect(input.style.borderColor).toBe(rgb(theme.line));
  });
});

describe('WrappingTextInput', () => {
  it('is a single-line field named by its label that never reports a line break', () => {
    const onChange = vi.fn();
    render(<WrappingTextInput ariaLabel="Title" value="Site register" onChange={onChange} />);
    const field = screen.getByRole('textbox', { name: 'Title' }) as HTMLTextAreaElement;
    expect(field.getAttribute('aria-multiline')).toBe('false');
    expect(field.rows).toBe(1);
    // Enter inserts nothing (a composing IME keeps its own Enter)
    expect(fireEvent.keyDown(field, { key: 'Enter' })).toBe(false);
    expect(fireEvent.keyDown(field, { key: 'Enter', isComposing: true })).toBe(true);
    expect(fireEvent.keyDown(field, { key: 'a' })).toBe(true);
    // pasted line breaks of every kind become spaces
    fireEvent.change(field, { target: { value: 'Site\r\nregister\nof\rvisitors' } });
    expect(onChange).toHaveBeenLastCalledWith('Site register of visitors');
    fireEvent.change(field, { target: { value: 'Site register 2' } });
    expect(onChange).toHaveBeenLastCalledWith('Site register 2');
  });
});

describe('InfoTip and FieldLabel', () => {
  it.each([undefined, '', '   '])('a tip of %j renders nothing', (text) => {
    const { container } = render(<InfoTip text={text} />);
    expect(container.innerHTML).toBe('');
  });

  it('a label without a hint shows no marker; a required one shows the red mark', () => {
    const { container } = render(<FieldLabel required>Project name</FieldLabel>);
    expect(container.textContent).toBe('Project name *');
    expect(container.querySelector('[data-infotip]')).toBeNull();
  });

  it('the bubble shows while the mouse is over the marker and a click toggles it', () => {
    const { container } = render(<FieldLabel hint="Obtained at site induction.">Site emergency number</FieldLabel>);
    const marker = container.querySelector('[data-infotip]')!;
    expect(screen.queryByRole('tooltip')).toBeNull();
    fireEvent.pointerEnter(marker, { pointerType: 'mouse' });
    expect(screen.getByRole('tooltip').textContent).toBe('Obtained at site induction.');
    fireEvent.pointerLeave(marker, { pointerType: 'mouse' });
    expect(screen.queryByRole('tooltip')).toBeNull();
    fireEvent.click(marker);
    expect(screen.queryByRole('tooltip')).not.toBeNull();
    fireEvent.click(marker);
    expect(screen.queryByRole('tooltip')).toBeNull();
  });

  it('the keyboard reaches the marker: the bubble shows on focus as its description, Escape hides it, Enter shows it again', () => {
    const onDialogKey = vi.fn();
    render(
      <div onKeyDown={(event) => onDialogKey(event.defaultPrevented)}>
        <FieldLabel hint="Obtained at site induction.">Site emergency number</FieldLabel>
      </div>,
    );
    const marker = screen.getByRole('button', { name: 'About Site emergency number' });
    expect(marker.tabIndex).toBe(0);
    expect(marker.hasAttribute('aria-describedby')).toBe(false);
    fireEvent.focus(marker);
    const bubble = screen.getByRole('tooltip');
    expect(bubble.textContent).toBe('Obtained at site induction.');
    expect(marker.getAttribute('aria-describedby')).toBe(bubble.id);
    // Escape hides the bubble and tells the dialog around it that the key was used
    fireEvent.keyDown(marker, { key: 'Escape' });
    expect(screen.queryByRole('tooltip')).toBeNull();
    expect(onDialogKey).toHaveBeenLastCalledWith(true);
    // with the bubble hidden, Escape is the dialog's again
    fireEvent.keyDown(marker, { key: 'Escape' });
    expect(onDialogKey).toHaveBeenLastCalledWith(false);
    fireEvent.keyDown(marker, { key: 'Enter' });
    expect(screen.getByRole('tooltip')).not.toBeNull();
    fireEvent.blur(marker);
    expect(screen.queryByRole('tooltip')).toBeNull();
  });

  it('a click that focuses the marker toggles the bubble once, not open on focus and shut by the click', () => {
    const { container } = render(<InfoTip text="Help" />);
    const marker = container.querySelector('[data-infotip]')!;
    fireEvent.pointerDown(marker, { pointerType: 'touch' });
    fireEvent.focus(marker);
    fireEvent.click(marker);
    expect(screen.getByRole('tooltip').textContent).toBe('Help');
  });

  it('a tip inside a caption does not take the caption upper case', () => {
    const { container } = render(
      <Caption>
        Emergency contacts
        <InfoTip text="Printed in A14." />
      </Caption>,
    );
    const tip = container.querySelector('[data-infotip]')!.parentElement!;
    expect([tip.style.textTransform, tip.style.letterSpacing]).toEqual(['none', 'normal']);
  });

  it('a tap on a touch screen opens the bubble and leaves it open', () => {
    const { container } = render(<InfoTip text="Help" />);
    const marker = container.querySelector('[data-infotip]')!;
    fireEvent.pointerEnter(marker, { pointerType: 'touch' });
    fireEvent.click(marker);
    expect(screen.getByRole('tooltip').textContent).toBe('Help');
  });
});

describe('badges', () => {
  it.each([
    ['bind', 'UPLOADED DOCUMENT'],
    ['pending', 'SOURCE AWAITED'],
    ['not-a-kind', 'MASTER DOCUMENT'],
    ['toString', 'MASTER DOCUMENT'],
    [undefined, 'MASTER DOCUMENT'],
  ])('KindBadge of %j reads %j', (kind, label) => {
    const { container } = render(<KindBadge kind={kind} />);
    expect(container.textContent).toBe(label);
  });

  it('KindBadge draws the kind colours and never wraps', () => {
    const { container } = render(<KindBadge kind="client" />);
    const badge = container.firstElementChild as HTMLElement;
    expect(badge.style.color).toBe(rgb(kindBadges.client.color));
    expect(badge.style.background).toBe(rgb(kindBadges.client.bg));
    expect(badge.style.whiteSpace).toBe('nowrap');
  });

  it('RevBadge reads "REV " and the revision', () => {
    const { container } = render(<RevBadge rev="03" />);
    expect(container.textContent).toBe('REV 03');
  });
});
