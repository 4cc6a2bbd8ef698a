// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { useState } from 'react';
import { DateField, refusedDateText } from './index';
import { ModalFrame } from '../ModalFrame';
import { todayIso } from '../../records/dates';

afterEach(cleanup);

function Stored({ start = '', onStore }: { start?: string; onStore: (v: string) => void }) {
  const [value, setValue] = useState(start);
  return (
    <DateField
      inputId="d"
      value={value}
      onChange={(v) => {
        onStore(v);
        setValue(v);
      }}
    />
  );
}

const input = () => document.getElementById('d') as HTMLInputElement;
const typeAndLeave = (text: string) => {
  fireEvent.focus(input());
  fireEvent.change(input(), { target: { value: text } });
  fireEvent.blur(input());
};

describe('DateField typing', () => {
  it('an empty value shows an empty field with the form to type', () => {
    render(<Stored onStore={() => {}} />);
    expect(input().value).toBe('');
    expect(input().type).toBe('text');
    expect(input().placeholder).toBe('YYYY-MM-DD');
  });

  it.each([
    ['2026-03-05', '2026-03-05'],
    ['2024-02-29', '2024-02-29'],
    ['0001-01-01', '0001-01-01'],
    ['', ''],
  ])('typing %j stores %j and shows no message', (typed, stored) => {
    const onStore = vi.fn();
    render(<Stored start="2020-01-01" onStore={onStore} />);
    typeAndLeave(typed);
    expect(onStore).toHaveBeenLastCalledWith(stored);
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it.each([
    '2026-02-29',
    '2026-13-01',
    '2026-04-31',
    '0000-01-01',
    '2026-3-5',
    '05/03/2026',
    '20260305',
    ' 2026-03-05',
    '2026-03-05x',
  ])('typing %j stores nothing and says so under the field when it is left', (typed) => {
    const onStore = vi.fn();
    render(<Stored start="2020-01-01" onStore={onStore} />);
    fireEvent.focus(input());
    fireEvent.change(input(), { target: { value: typed } });
    // no message while the user is still typing
    expect(screen.queryByRole('alert')).toBeNull();
    fireEvent.blur(input());
    expect(onStore).not.toHaveBeenCalled();
    expect(screen.getByRole('alert').textContent).toBe(refusedDateText(typed));
    expect(input().value).toBe(typed);
    expect(input().getAttribute('aria-invalid')).toBe('true');
  });

  it('Enter shows the refusal too, and a date typed afterwards is stored and clears it', () => {
    const onStore = vi.fn();
    render(<Stored onStore={onStore} />);
    fireEvent.focus(input());
    fireEvent.change(input(), { target: { value: '2025-02-29' } });
    fireEvent.keyDown(input(), { key: 'Enter' });
    expect(screen.getByRole('alert').textContent).toContain('"2025-02-29" is not a date');
    fireEvent.change(input(), { target: { value: '2025-02-28' } });
    expect(onStore).toHaveBeenCalledWith('2025-02-28');
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('a value changed elsewhere replaces the shown text and any refusal', () => {
    const { rerender } = render(<DateField inputId="d" value="2026-01-01" />);
    typeAndLeave('2026-01-32');
    expect(screen.getByRole('alert')).toBeTruthy();
    rerender(<DateField inputId="d" value="2026-06-30" />);
    expect(input().value).toBe('2026-06-30');
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('an emptied field shows what the value stands for once it is left (a derived date)', () => {
    const onChange = vi.fn();
    render(<DateField inputId="d" value="2027-01-15" onChange={onChange} />);
    typeAndLeave('');
    expect(onChange).toHaveBeenCalledWith('');
    expect(input().value).toBe('2027-01-15');
  });

  it('an unreadable stored value is shown unchanged, without a refusal until it is edited', () => {
    render(<DateField inputId="d" value="15/01/2026" />);
    expect(input().value).toBe('15/01/2026');
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

describe('DateField calendar', () => {
  const openCalendar = () => fireEvent.click(screen.getByRole('button', { name: /calendar/ }));
  const calendar = () => screen.getByRole('dialog', { name: 'Calendar' });
  const month = () => calendar().querySelector('[data-calendar-month]')!.textContent;

  it('opens on the stored month with Monday first; picking a day stores it and closes', () => {
    const onStore = vi.fn();
    render(<Stored start="2026-03-17" onStore={onStore} />);
    openCalendar();
    expect(month()).toBe('March 2026');
    // 1 March 2026 is a Sunday: six empty cells before it
    const grid = calendar().querySelector('[data-date="2026-03-01"]')!.parentElement!;
    expect(
      Array.from(grid.children)
        .slice(7, 14)
        .map((c) => c.textContent),
    ).toEqual(['', '', '', '', '', '', '1']);
    expect(calendar().querySelector('[data-date="2026-03-17"]')!.getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(within(calendar()).getByText('9'));
    expect(onStore).toHaveBeenCalledWith('2026-03-09');
    expect(input().value).toBe('2026-03-09');
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('an empty field opens on the month of today', () => {
    render(<Stored onStore={() => {}} />);
    openCalendar();
    expect(calendar().querySelector(`[data-date="${todayIso}"]`)).not.toBeNull();
  });

  it('steps across the year and shows the days of each month, leap years included', () => {
    render(<Stored start="2024-01-10" onStore={() => {}} />);
    openCalendar();
    fireEvent.click(screen.getByRole('button', { name: 'Previous month' }));
    expect(month()).toBe('December 2023');
    fireEvent.click(screen.getByRole('button', { name: 'Next month' }));
    fireEvent.click(screen.getByRole('button', { name: 'Next month' }));
    expect(month()).toBe('February 2024');
    expect(calendar().querySelectorAll('[data-date]')).toHaveLength(29);
  });

  it('closes on Escape and on a press outside the field, storing nothing', () => {
    const onStore = vi.fn();
    render(
      <div>
        <Stored onStore={onStore} />
        <p>elsewhere</p>
      </div>,
    );
    openCalendar();
    fireEvent.keyDown(calendar(), { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    openCalendar();
    fireEvent.mouseDown(screen.getByText('elsewhere'));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(onStore).not.toHaveBeenCalled();
  });

  it('Escape from a day or from its button closes only the calendar, not the dialog around it; the focus stays', () => {
    const closeDialog = vi.fn();
    render(
      <ModalFrame label="Worker" layerStyle={{}} boxStyle={{}} onEscape={closeDialog}>
        <Stored start="2026-03-17" onStore={() => {}} />
      </ModalFrame>,
    );
    const button = screen.getByRole('button', { name: /calendar/ });
    openCalendar();
    const day = calendar().querySelector<HTMLElement>('[data-date="2026-03-09"]')!;
    day.focus();
    fireEvent.keyDown(day, { key: 'Escape' });
    expect(screen.queryByRole('dialog', { name: 'Calendar' })).toBeNull();
    expect(document.activeElement).toBe(button);
    openCalendar();
    fireEvent.keyDown(button, { key: 'Escape' });
    expect(screen.queryByRole('dialog', { name: 'Calendar' })).toBeNull();
    expect(closeDialog).not.toHaveBeenCalled();
  });
});
