// @vitest-environment jsdom
import { useState } from 'react';
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RegisterEditor, reissueNeedsDateText, reissueNeedsRevText } from './RegisterEditor';
import { initialState } from '../../storage/prepareState';
import type { AppState, RegisterEntry } from '../../records/records';
import { theme } from '../../shell/kit';

let latest: RegisterEntry[];
let changes: number;
let alertSpy: ReturnType<typeof vi.fn<(text?: string) => void>>;
let confirmSpy: ReturnType<typeof vi.fn<(text?: string) => boolean>>;

function Harness({ start, onBack = () => {} }: { start: AppState; onBack?: () => void }) {
  const [register, setRegister] = useState(start.register);
  latest = register;
  return (
    <RegisterEditor
      register={register}
      company={{ ...start.company, prefix: 'TS-SF' }}
      state={{ ...start, register }}
      onChange={(next) => {
        changes++;
        setRegister(next);
      }}
      onBack={onBack}
    />
  );
}

const input = (id: string) => document.getElementById(id) as HTMLInputElement;
const row = (id: string) => document.querySelector(`tr[data-entry="${id}"]`) as HTMLTableRowElement;
// title, rev, revDate, reviewDate
const cells = (id: string) => row(id).querySelectorAll('input, textarea') as NodeListOf<HTMLInputElement>;
const entry = (id: string) => latest.find((e) => e.id === id)!;
const type = (el: HTMLInputElement, value: string) => fireEvent.change(el, { target: { value } });
/** The theme's pale amber as jsdom reports a background. */
function amber(): string {
  const probe = document.createElement('div');
  probe.style.background = theme.amberSoft;
  return probe.style.background;
}
const reissueButton = () => screen.getByRole('button', { name: 'Apply to all documents' });

beforeEach(() => {
  changes = 0;
  alertSpy = vi.fn<(text?: string) => void>();
  confirmSpy = vi.fn<(text?: string) => boolean>(() => true);
  vi.spyOn(window, 'alert').mockImplementation(alertSpy);
  vi.spyOn(window, 'confirm').mockImplementation(confirmSpy);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe('RegisterEditor', () => {
  it('shows every section with its rows, the control number, kinds and bind statuses', () => {
    const start = initialState();
    const onBack = vi.fn();
    render(<Harness start={start} onBack={onBack} />);
    expect(screen.getByText(/Master document register — TS-SF-REG/)).toBeTruthy();
    const sections = [...document.querySelectorAll('section[data-section]')].map((s) => s.getAttribute('data-section'));
    expect(sections).toEqual(['A', 'B', 'C', 'D']);
    expect(row('A06').textContent).toContain('TS-SF-A06');
    expect(row('A06').textContent).toContain('UPLOADED DOCUMENT');
    expect(row('A06').textContent).toContain('AWAITING UPLOAD');
    expect(row('A04').textContent).toContain('MASTER DOCUMENT');
    expect(screen.queryAllByRole('button', { name: 'Remove' })).toHaveLength(0);
    fireEvent.click(screen.getByRole('button', { name: 'Done' }));
    expect(onBack).toHaveBeenCalledTimes(1);
  });

  it('a bind status follows a company document uploaded while the page is open, whatever else is typed', () => {
    const start = initialState();
    const view = (state: AppState) => (
      <RegisterEditor
        register={state.register}
        company={state.company}
        state={state}
        onChange={() => {}}
        onBack={() => {}}
      />
    );
    const { rerender } = render(view(start));
    expect(row('A06').textContent).toContain('AWAITING UPLOAD');
    // A change elsewhere in the record leaves the status as it is.
    rerender(view({ ...start, registerRev: '02' }));
    expect(row('A06').textContent).toContain('AWAITING UPLOAD');
    const doc = {
      id: 'cd1',
      code: 'A06',
      label: 'Letter',
      pages: ['p1'],
      issueDate: '2026-01-05',
      expiryDate: '2099-01-05',
    };
    rerender(view({ ...start, registerRev: '02', companyDocs: [doc] }));
    expect(row('A06').textContent).toContain('ON FILE');
  });

  it('stores each cell as typed, and a cleared review date falls back to a year after the revision date', () => {
    const start = initialState();
    render(<Harness start={start} />);
    type(input('regtitle-A04'), '');
    type(cells('A04')[1], ' 7 ');
    type(cells('A04')[2], '2025-06-10');
    expect([entry('A04').title, entry('A04').rev, entry('A04').revDate]).toEqual(['', ' 7 ', '2025-06-10']);
    expect(cells('A04')[3].value).toBe('2026-06-10');
    type(cells('A04')[3], '2025-12-01');
    expect(entry('A04').reviewDate).toBe('2025-12-01');
    // a stored review date stays when the revision date moves
    type(cells('A04')[2], '2025-07-01');
    expect(cells('A04')[3].value).toBe('2025-12-01');
    type(cells('A04')[3], '');
    expect(entry('A04').reviewDate).toBe('');
    expect(cells('A04')[3].value).toBe('2026-07-01');
    // text that is no date is not stored, so the review date still follows the stored revision date
    const before = entry('A05').revDate;
    type(cells('A05')[2], 'not a date');
    expect(entry('A05').revDate).toBe(before);
  });

  it.each([
    ['   ', '2026-03-01', reissueNeedsRevText],
    ['02', '', reissueNeedsDateText],
  ])('a re-issue with revision %j and date %j only explains what is missing', (rev, date, message) => {
    render(<Harness start={initialState()} />);
    type(input('reissue-rev'), rev);
    type(input('reissue-date'), date);
    fireEvent.click(reissueButton());
    expect(alertSpy).toHaveBeenCalledWith(message);
    expect(confirmSpy).not.toHaveBeenCalled();
    expect(changes).toBe(0);
  });

  it('a cancelled re-issue changes nothing; an accepted one re-issues every entry with the trimmed revision', async () => {
    const start = initialState();
    render(<Harness start={start} />);
    type(input('reissue-rev'), ' 02 ');
    type(input('reissue-date'), '2026-03-01');
    confirmSpy.mockReturnValueOnce(false);
    await act(async () => void fireEvent.click(reissueButton()));
    expect(changes).toBe(0);
    expect(confirmSpy).toHaveBeenCalledWith(
      'Re-issue the ENTIRE register: set every document to REV 02, revision date 01 March 2026, review due 01 March 2027?' +
        '\n\nIndividual documents can still be adjusted afterwards.',
    );
    await act(async () => void fireEvent.click(reissueButton()));
    expect(latest).toHaveLength(start.register.length);
    expect(latest.every((e) => e.rev === '02' && e.revDate === '2026-03-01' && e.reviewDate === '2027-03-01')).toBe(
      true,
    );
    expect(cells('A06')[1].value).toBe('02'); // an uncontrolled "—" entry too
  });

  it('a host that answers the question with a promise is awaited: Cancel changes nothing, OK re-issues', async () => {
    let answer!: (ok: boolean) => void;
    confirmSpy.mockImplementation(() => new Promise<boolean>((resolve) => (answer = resolve)) as unknown as boolean);
    render(<Harness start={initialState()} />);
    type(input('reissue-rev'), '03');
    await act(async () => void fireEvent.click(reissueButton()));
    expect(changes).toBe(0);
    await act(async () => answer(false));
    expect(changes).toBe(0);
    await act(async () => void fireEvent.click(reissueButton()));
    await act(async () => answer(true));
    expect(latest.every((e) => e.rev === '03')).toBe(true);
  });

  it('a new line is tinted, focused with its title selected, and removable; the tint moves to the next one', async () => {
    render(<Harness start={initialState()} />);
    const addButtons = screen.getAllByRole('button', { name: '+ Add document' });
    fireEvent.click(addButtons[1]);
    const first = latest.find((e) => e.custom)!;
    expect(first.code).toBe('B21');
    const title = input(`regtitle-${first.id}`);
    await waitFor(() => expect(document.activeElement).toBe(title));
    expect([title.selectionStart, title.selectionEnd]).toEqual([0, 'New document — edit title'.length]);
    expect(row(first.id).style.background).toBe(amber());
    expect(row(first.id).textContent).toContain('TS-SF-B21');
    expect(row('B20').style.background).toBe('');

    fireEvent.click(addButtons[1]);
    const second = latest.filter((e) => e.custom)[1];
    expect(second.code).toBe('B22');
    await waitFor(() => expect(document.activeElement).toBe(input(`regtitle-${second.id}`)));
    expect(row(first.id).style.background).toBe('');
    expect(row(second.id).style.background).toBe(amber());

    fireEvent.click(within(row(first.id)).getByRole('button', { name: 'Remove' }));
    expect(latest.some((e) => e.id === first.id)).toBe(false);
    expect(confirmSpy).not.toHaveBeenCalled();
  });
});
