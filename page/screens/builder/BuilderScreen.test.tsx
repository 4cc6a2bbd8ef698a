// @vitest-environment jsdom
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { useState } from 'react';
import type { AppState, Project, RiskAssessment } from '../../records/records';
import type { SetState } from '../../shell/screenProps';
import { todayIso } from '../../records/dates';
import { riskLibrary } from '../../catalogue/activityLibrary';
import { fixtureFiles, fixtureState } from '../../output/testing/fixture';
import { prepareStoredState } from '../../storage/prepareState';
import { BuilderScreen, needsResidualAdvice, residualAdvice } from './BuilderScreen';
import { RatingPicker, RiskBadge } from './riskWidgets';

type RiskAssessmentRows = RiskAssessment['rows'];

const upload = vi.hoisted(() => ({ ids: [] as string[], before: () => {} }));
vi.mock('../shared/uploadPages', async (original) => ({
  ...(await original<typeof import('../shared/uploadPages')>()),
  uploadPages: vi.fn(async () => {
    upload.before();
    return upload.ids;
  }),
}));

interface Opened {
  state: () => AppState;
  project: () => Project;
  setState: SetState;
  deleted: string[];
}

/** Opens the builder on the fixture record; `stored` first reads the changed record as the page reads a stored one. */
function open(change?: (state: AppState) => void, stored = false): Opened {
  const changed = fixtureState(todayIso);
  change?.(changed);
  const initial = stored ? prepareStoredState(changed) : changed;
  const opened = { deleted: [] as string[] } as unknown as Opened;
  let current = initial;
  opened.state = () => current;
  opened.project = () => current.projects[0];
  function Harness() {
    const [state, setRecord] = useState(initial);
    current = state;
    opened.setState = (next) => setRecord((was) => (typeof next === 'function' ? next(was) : next));
    return (
      <BuilderScreen
        state={state}
        setState={opened.setState}
        files={fixtureFiles()}
        onFileAdd={async () => {}}
        onFileDel={async (id) => void opened.deleted.push(id)}
        onBack={() => {}}
      />
    );
  }
  render(<Harness />);
  return opened;
}

const rowNumbers = () => Array.from(document.querySelectorAll('[data-row-number]')).map((n) => n.textContent);
const activities = () =>
  Array.from(document.querySelectorAll<HTMLInputElement>('[data-risk-row] input')).map((i) => i.value);
const library = () => screen.getByLabelText('Insert activity from library') as HTMLSelectElement;

describe('risk badge and rating picker', () => {
  test.each([
    [1, 3, '3 · LOW'],
    [3, 4, '12 · HIGH'],
    [4, 5, '20 · CRITICAL'],
    [undefined, 4, '0 · LOW'],
    ['x', 2, '0 · LOW'],
  ])('%s × %s reads %s', (l, s, text) => {
    render(<RiskBadge l={l} s={s} />);
    expect(document.querySelector('[data-risk-badge]')!.textContent).toBe(text);
  });

  test('a missing rating shows a blank choice; a choice is stored as a number', () => {
    const chosen: number[] = [];
    const { rerender } = render(<RatingPicker label="L" value={undefined} onChange={(n) => chosen.push(n)} />);
    const select = screen.getByLabelText('L') as HTMLSelectElement;
    expect(select.value).toBe('');
    fireEvent.change(select, { target: { value: '4' } });
    expect(chosen).toEqual([4]);
    rerender(<RatingPicker label="L" value={4} onChange={() => {}} />);
    expect(Array.from(select.options).map((o) => o.value)).toEqual(['1', '2', '3', '4', '5']);
  });

  test.each([
    ['equal scores with controls', { l: 2, s: 2, rl: 1, rs: 4, controls: 'x' }, true],
    ['higher residual', { l: 1, s: 1, rl: 2, rs: 2, controls: 'x' }, true],
    ['lower residual', { l: 3, s: 3, rl: 1, rs: 2, controls: 'x' }, false],
    ['equal scores without controls', { l: 2, s: 2, rl: 2, rs: 2, controls: '' }, false],
  ])('residual advice: %s', (_name, row, advised) => {
    expect(needsResidualAdvice(row)).toBe(advised);
  });
});

describe('risk assessment', () => {
  test('without rows the empty note shows; library and blank rows append, numbered, with ends disabled', () => {
    const opened = open((s) => {
      s.projects[0].ra.rows = [];
    });
    expect(screen.getByText(/^No activities yet/)).toBeTruthy();
    fireEvent.change(library(), { target: { value: '2' } });
    expect(library().value).toBe('');
    const only = document.querySelector('[data-risk-row]')!;
    expect(
      within(only as HTMLElement)
        .getByTitle('Move up')
        .hasAttribute('disabled'),
    ).toBe(true);
    expect(
      within(only as HTMLElement)
        .getByTitle('Move down')
        .hasAttribute('disabled'),
    ).toBe(true);
    fireEvent.change(library(), { target: { value: '2' } });
    fireEvent.click(screen.getByText('+ Blank activity'));
    expect(rowNumbers()).toEqual(['01', '02', '03']);
    const rows = opened.project().ra.rows;
    expect(rows[0].id).not.toBe(rows[1].id);
    const { id: _a, ...first } = rows[0];
    const { id: _b, ...second } = rows[1];
    expect(first).toEqual({ ...riskLibrary[2] });
    expect(second).toEqual(first);
    expect(rows[2]).toMatchObject({ activity: '', l: 3, s: 3, rl: 1, rs: 2 });
    expect(screen.queryByText(/^No activities yet/)).toBeNull();
  });

  test('moving and removing rows keeps the numbering in order', () => {
    const opened = open();
    expect(activities()[0]).toMatch(/^Work in proximity/);
    fireEvent.click(within(document.querySelector<HTMLElement>('[data-risk-row="r-1"]')!).getByTitle('Move down'));
    expect(opened.project().ra.rows.map((r) => r.id)).toEqual(['r-2', 'r-1']);
    expect(rowNumbers()).toEqual(['01', '02']);
    fireEvent.click(within(document.querySelector<HTMLElement>('[data-risk-row="r-2"]')!).getByText('Remove'));
    expect(opened.project().ra.rows.map((r) => r.id)).toEqual(['r-1']);
    expect(rowNumbers()).toEqual(['01']);
  });

  test('a rating change is stored as a number and the advice follows the scores', () => {
    const opened = open();
    const card = document.querySelector<HTMLElement>('[data-risk-row="r-2"]')!;
    expect(within(card).queryByText(residualAdvice)).toBeNull();
    fireEvent.change(within(card).getAllByLabelText('L')[1], { target: { value: '3' } });
    expect(opened.project().ra.rows[1].rl).toBe(3);
    expect(within(card).getByText(residualAdvice)).toBeTruthy();
  });

  test('a stored project without a risk assessment shows the defaults, and the first edit stores them with it', () => {
    const opened = open((s) => {
      delete (s.projects[0] as Partial<Project>).ra;
    }, true);
    fireEvent.change(screen.getByPlaceholderText('Lerato Dlamini'), { target: { value: 'A. Assessor' } });
    expect(opened.project().ra).toEqual({ assessor: 'A. Assessor', date: '2026-03-20', rows: [] });
  });

  test('a damaged stored row shows blank ratings and a 0 score instead of failing', () => {
    open((s) => {
      s.projects[0].ra.rows = [
        null,
        { ...s.projects[0].ra.rows[0], l: 'x', s: undefined },
      ] as unknown as RiskAssessmentRows;
    }, true);
    const card = document.querySelector<HTMLElement>('[data-risk-row="r-1"]')!;
    expect(rowNumbers()).toEqual(['01']);
    expect((within(card).getAllByLabelText('L')[0] as HTMLSelectElement).value).toBe('');
    expect(card.querySelector('[data-risk-badge]')!.textContent).toBe('0 · LOW');
  });

  test('placeholders fall back to the responsible person, then to their own words', () => {
    open((s) => {
      s.projects[0].appointees = {};
      s.projects[0].fields.leadName = '';
    });
    expect(screen.getByPlaceholderText('Assessor name')).toBeTruthy();
    fireEvent.click(screen.getByText('Method statement (KTS-SF-C04)'));
    expect(screen.getByPlaceholderText('Defaults to: responsible person supervises all works on site.')).toBeTruthy();
  });
});

describe('tabs', () => {
  test('are tabs: only the open one is in the Tab order, and the arrow keys open and focus the other', () => {
    open();
    const ra = screen.getByRole('tab', { name: 'Task-based risk assessment (KTS-SF-C03)' });
    const ms = screen.getByRole('tab', { name: 'Method statement (KTS-SF-C04)' });
    const shown = () => [ra, ms].map((t) => [t.getAttribute('aria-selected'), t.tabIndex]);
    expect(shown()).toEqual([
      ['true', 0],
      ['false', -1],
    ]);
    expect(screen.getByRole('tabpanel').getAttribute('aria-labelledby')).toBe(ra.id);
    ra.focus();
    for (const [key, focused, panelText] of [
      ['ArrowRight', ms, '+ Add step'],
      ['ArrowRight', ra, '+ Blank activity'],
      ['ArrowLeft', ms, '+ Add step'],
      ['Home', ra, '+ Blank activity'],
    ] as const) {
      fireEvent.keyDown(document.activeElement!, { key });
      expect(document.activeElement).toBe(focused);
      expect(focused.getAttribute('aria-selected')).toBe('true');
      expect(within(screen.getByRole('tabpanel')).getByText(panelText)).toBeTruthy();
    }
  });
});

describe('method statement', () => {
  test('switching to upload and back keeps every section; steps add, renumber and remove', () => {
    const opened = open();
    fireEvent.click(screen.getByText('Method statement (KTS-SF-C04)'));
    fireEvent.click(screen.getByText('+ Add step'));
    expect(Array.from(document.querySelectorAll('[data-step-number]')).map((n) => n.textContent)).toEqual([
      '1',
      '2',
      '3',
    ]);
    fireEvent.click(within(document.querySelector<HTMLElement>('[data-step="s-1"]')!).getByTitle('Remove step'));
    expect(Array.from(document.querySelectorAll('[data-step-number]')).map((n) => n.textContent)).toEqual(['1', '2']);
    const before = opened.project().ms;
    expect(before.sequence[1]).toMatchObject({ step: '', detail: '', resp: '' });
    fireEvent.click(screen.getByText('Upload current document'));
    expect(opened.project().ms).toEqual({ ...before, mode: 'upload' });
    expect(screen.getByText(/It binds into the file at KTS-SF-C04\./)).toBeTruthy();
    fireEvent.click(screen.getByText('Generate from input'));
    expect(opened.project().ms).toEqual(before);
    expect(screen.getByDisplayValue('Safety footwear.')).toBeTruthy();
  });

  test('uploaded pages append to the pages as they are when the upload ends', async () => {
    const opened = open((s) => {
      s.projects[0].ms.mode = 'upload';
      s.projects[0].ms.pages = ['old'];
    });
    fireEvent.click(screen.getByText('Method statement (KTS-SF-C04)'));
    upload.ids = ['n1', 'n2'];
    upload.before = () =>
      opened.setState((s) => ({
        ...s,
        projects: s.projects.map((p) => ({ ...p, ms: { ...p.ms, pages: [...p.ms.pages, 'meanwhile'] } })),
      }));
    const input = document.querySelector<HTMLInputElement>('input[type=file]')!;
    await act(async () => fireEvent.change(input, { target: { files: [new File(['x'], 'a.jpg')] } }));
    expect(opened.project().ms.pages).toEqual(['old', 'meanwhile', 'n1', 'n2']);
    fireEvent.click(screen.getAllByTitle('Remove page')[1]);
    await waitFor(() => expect(opened.project().ms.pages).toEqual(['old', 'n1', 'n2']));
    expect(opened.deleted).toEqual(['meanwhile']);
  });

  test('an upload whose safety file was deleted meanwhile leaves no images behind', async () => {
    const opened = open((s) => {
      s.projects[0].ms.mode = 'upload';
    });
    fireEvent.click(screen.getByText('Method statement (KTS-SF-C04)'));
    upload.ids = ['n1'];
    let kept: Project | undefined;
    upload.before = () =>
      opened.setState((s) => {
        kept = s.projects[0];
        return { ...s, projects: [{ ...kept, id: 'other' }], activeProjectId: 'other' };
      });
    const input = document.querySelector<HTMLInputElement>('input[type=file]')!;
    await act(async () => fireEvent.change(input, { target: { files: [new File(['x'], 'a.jpg')] } }));
    expect(opened.deleted).toEqual(['n1']);
    expect(opened.state().projects[0].ms.pages).toEqual([]);
    expect(kept).toBeDefined();
  });
});
