// @vitest-environment jsdom
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import type { AppState, FilesMap, Project } from '../../records/records';
import type { ViewKey } from '../../shell/screenProps';
import { formatDate, todayIso } from '../../records/dates';
import { fixtureFiles, fixtureState } from '../../output/testing/fixture';
import { DocumentView } from './DocumentView';

const uploaded = vi.hoisted(() => ({ ids: [] as string[] }));
vi.mock('../shared/uploadPages', async (original) => ({
  ...(await original<typeof import('../shared/uploadPages')>()),
  uploadPages: vi.fn(async () => uploaded.ids),
}));

interface Calls {
  state: () => AppState;
  project: () => Project;
  views: ViewKey[];
  modals: (Project | null)[];
  deleted: string[];
}

function open(docId: string, change?: (state: AppState) => void): Calls {
  const initial = fixtureState(todayIso);
  change?.(initial);
  const calls: Calls = { state: () => current, project: () => current.projects[0], views: [], modals: [], deleted: [] };
  let current = initial;
  const files: FilesMap = fixtureFiles();
  function Harness() {
    const [state, setState] = useState(initial);
    current = state;
    return (
      <DocumentView
        state={state}
        setState={(next) => setState((was) => (typeof next === 'function' ? next(was) : next))}
        project={state.projects.find((p) => p.id === state.activeProjectId)!}
        files={files}
        docId={docId}
        onBack={() => calls.views.push('home')}
        setView={(view) => calls.views.push(view)}
        openModal={(p) => calls.modals.push(p)}
        onFileAdd={async () => {}}
        onFileDel={async (id) => void calls.deleted.push(id)}
      />
    );
  }
  render(<Harness />);
  return calls;
}

const content = (id: string) => document.querySelector<HTMLElement>(`.output-shell [data-doccontent="${id}"]`)!;
const numberLine = () => document.querySelector('[data-number-line]')!.textContent;

afterEach(() => vi.restoreAllMocks());

describe('which entries can be edited', () => {
  test.each([
    ['a line of the user’s own', 'custom-1'],
    ['a master-document entry without a master text', 'C16'],
    ['a generated entry', 'A03'],
  ])('%s shows no edit button and prints through the output view', (_name, id) => {
    open(id);
    expect(screen.queryByText('Edit this document')).toBeNull();
    expect(screen.getByText('Print / Save this document as PDF →')).toBeTruthy();
    expect(document.querySelector('.output-shell')).toBeTruthy();
  });

  test('a document prints under a title naming it, as the file it is offered as, and the page title comes back', async () => {
    document.title = 'Own title';
    let printedUnder = '';
    vi.spyOn(window, 'print').mockImplementation(() => {
      printedUnder = document.title;
    });
    open('A04');
    await act(async () => fireEvent.click(screen.getByText('Print / Save this document as PDF →')));
    await vi.waitFor(() => {
      for (const img of document.querySelectorAll('img')) img.dispatchEvent(new Event('load'));
      expect(printedUnder).toBe('KTS-SF-A04 Substation thermographic survey');
    });
    await vi.waitFor(() => expect(document.title).toBe('Own title'));
  });

  test('an unknown entry shows nothing', () => {
    open('no-such-entry');
    expect(document.body.textContent).toBe('');
  });
});

describe('the bar', () => {
  test('an uncontrolled entry shows its number alone', () => {
    open('A10');
    expect(numberLine()).toBe('KTS-SF-A10');
  });

  test('an edited master shows REV with "a", the MODIFIED badge and the notice', () => {
    open('B03');
    expect(numberLine()).toMatch(/^KTS-SF-B03 · REV \S+a$/);
    expect(screen.getByText('MODIFIED 19 March 2026')).toBeTruthy();
    expect(screen.getByText(/carries manual edits made on 19 March 2026/)).toBeTruthy();
    expect(screen.getByText('Revert to master')).toBeTruthy();
  });

  test('an edit whose HTML is blank is no edit', () => {
    open('B01');
    expect(numberLine()).not.toMatch(/a$/);
    expect(screen.queryByText(/^MODIFIED/)).toBeNull();
    expect(screen.queryByText('Revert to master')).toBeNull();
  });
});

describe('editing in place', () => {
  test('editing marks the content; Save stores it sanitised and dated today, without the marks', () => {
    const calls = open('B04');
    fireEvent.click(screen.getByText('Edit this document'));
    const el = content('B04');
    expect(el.contentEditable).toBe('true');
    expect(el.style.outline).toContain('dashed');
    expect(screen.getByText('Editing — this project only.')).toBeTruthy();
    expect(screen.queryByText('Print / Save this document as PDF →')).toBeNull();
    el.innerHTML = '<p onclick="steal()">Typed text</p><script>bad()</script>';
    fireEvent.click(screen.getByText('Save changes'));
    expect(calls.project().overrides.B04).toEqual({ html: '<p>Typed text</p>', date: todayIso });
    const shown = content('B04');
    expect(shown.innerHTML).toBe('<p>Typed text</p>');
    expect(shown.getAttribute('contenteditable')).toBeNull();
    expect(shown.getAttribute('style')).toBeNull();
    expect(numberLine()).toMatch(/a$/);
  });

  test('saving without typing stores an edit of the master as shown', () => {
    const calls = open('B04');
    const master = content('B04').innerHTML;
    fireEvent.click(screen.getByText('Edit this document'));
    fireEvent.click(screen.getByText('Save changes'));
    expect(calls.project().overrides.B04.html).toBe(master);
    expect(screen.getByText(`MODIFIED ${formatDate(todayIso)}`)).toBeTruthy();
  });

  test('saving empty content removes the edit instead of storing an empty one', () => {
    const calls = open('B03');
    fireEvent.click(screen.getByText('Edit this document'));
    content('B03').innerHTML = '<script>x()</script>  ';
    fireEvent.click(screen.getByText('Save changes'));
    expect(Object.hasOwn(calls.project().overrides, 'B03')).toBe(false);
    expect(calls.project().overrides.B01).toBeDefined();
    expect(screen.queryByText(/^MODIFIED/)).toBeNull();
  });

  test('Cancel drops what was typed and shows the stored content again', () => {
    const calls = open('B03');
    const stored = content('B03').innerHTML;
    fireEvent.click(screen.getByText('Edit this document'));
    content('B03').innerHTML = '<p>typed</p>';
    fireEvent.click(screen.getByText('Cancel'));
    expect(content('B03').innerHTML).toBe(stored);
    expect(content('B03').getAttribute('contenteditable')).toBeNull();
    expect(calls.project().overrides.B03.date).toBe('2026-03-19');
  });

  test.each([
    [false, true],
    [true, false],
  ])('revert answered OK=%s keeps the edit: %s', async (ok, kept) => {
    const confirm = vi.spyOn(window, 'confirm').mockReturnValue(ok);
    const calls = open('B03');
    await act(async () => fireEvent.click(screen.getByText('Revert to master')));
    expect(confirm).toHaveBeenCalledWith(expect.stringMatching(/^Discard the manual edits on this document/));
    expect(Object.hasOwn(calls.project().overrides, 'B03')).toBe(kept);
    expect(calls.project().overrides.B01).toBeDefined();
    if (!kept) expect(content('B03').textContent).toContain('Karoo Thermal Surveys');
  });
});

describe('panels', () => {
  test.each([
    ['A03', 'Edit details & selection', null, 'modal'],
    ['C03', 'Open builder', 'builder', null],
    ['B16', 'Open Personnel →', 'people', null],
    ['A06', 'Open Company page', 'company', null],
  ])('%s: "%s"', (id, label, view, modal) => {
    const calls = open(id);
    fireEvent.click(screen.getByText(label));
    expect(calls.views).toEqual(view ? [view] : []);
    expect(calls.modals.length).toBe(modal ? 1 : 0);
  });

  test('company panel: every document of the code shows, an upload appends to the first, without a reminder', async () => {
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
    const calls = open('A06', (s) => {
      s.companyDocs[0].expiryDate = '';
    });
    expect(document.querySelectorAll('[data-company-doc]').length).toBe(2);
    uploaded.ids = ['new-1', 'new-2'];
    const input = document.querySelector<HTMLInputElement>('.no-print input[type=file]')!;
    await act(async () => fireEvent.change(input, { target: { files: [new File(['x'], 'a.jpg')] } }));
    expect(calls.state().companyDocs.map((d) => d.pages)).toEqual([
      ['coida-1', 'coida-2', 'new-1', 'new-2'],
      [],
      ['cal-1'],
    ]);
    expect(alert).not.toHaveBeenCalled();
  });

  test('company panel: dates are stored at once and a removed page loses its image', async () => {
    const calls = open('A06');
    const second = document.querySelectorAll('[data-company-doc]')[1];
    fireEvent.change(second.querySelectorAll('[data-date-field] input')[1], { target: { value: '2027-01-31' } });
    expect(calls.state().companyDocs[1].expiryDate).toBe('2027-01-31');
    fireEvent.click(document.querySelector('[data-company-doc="cd-1"] [title="Remove page"]')!);
    await waitFor(() => expect(calls.state().companyDocs[0].pages).toEqual(['coida-2']));
    expect(calls.deleted).toEqual(['coida-1']);
  });

  test('client panel: removing the last page leaves an empty list and the upload label returns', async () => {
    const calls = open('A10', (s) => {
      s.projects[0].clientUploads.A10 = { pages: ['cl-1'] };
    });
    expect(screen.getByText('+ Add page(s)')).toBeTruthy();
    fireEvent.click(screen.getByTitle('Remove page'));
    await waitFor(() => expect(calls.project().clientUploads.A10).toEqual({ pages: [] }));
    expect(calls.deleted).toEqual(['cl-1']);
    expect(screen.getByText('Upload received document')).toBeTruthy();
  });

  test('client panel: an upload binds into this file’s upload of the entry', async () => {
    const calls = open('A11');
    uploaded.ids = ['up-1'];
    const input = document.querySelector<HTMLInputElement>('.no-print input[type=file]')!;
    await act(async () => fireEvent.change(input, { target: { files: [new File(['x'], 'a.jpg')] } }));
    expect(calls.project().clientUploads.A11).toEqual({ pages: ['up-1'] });
    expect(calls.project().clientUploads.A10.pages).toHaveLength(3);
  });
});
