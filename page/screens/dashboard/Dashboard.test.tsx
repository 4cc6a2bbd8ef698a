// @vitest-environment jsdom
import { useState } from 'react';
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { AppState } from '../../records/records';
import type { DashboardProps } from '../../shell/screenProps';
import { todayIso } from '../../records/dates';
import { blankPerson } from '../../records/people';
import { daysFrom } from '../../output/testing/fixture';
import { deleteProjectQuestion, restoreBackupQuestion } from '../../shell/questions';
import { Dashboard } from './Dashboard';
import { pickedFile } from '../../storage/testing';
import { testProject, testState } from './testing';

// The upload step stands in for the image intake; a test may hold its answer back.
const upload = vi.hoisted(() => ({ next: null as Promise<string[]> | null }));
vi.mock('../shared/uploadPages', () => ({
  uploadPages: vi.fn(async () => (await upload.next) ?? []),
}));

let current: AppState;
let props: Omit<DashboardProps, 'state' | 'setState'>;

function Harness({ initial }: { initial: AppState }) {
  const [state, setState] = useState(initial);
  current = state;
  const onRestored = async (restored: AppState) => (setState(restored), true);
  return <Dashboard state={state} setState={setState} {...props} onRestored={onRestored} />;
}

function show(state: AppState, files: Record<string, string> = {}) {
  props = {
    files,
    openModal: vi.fn(),
    setView: vi.fn(),
    openDoc: vi.fn(),
    onDuplicate: vi.fn(async () => {}),
    onFileAdd: vi.fn(async () => {}),
    onFilesAdd: vi.fn(async () => {}),
    onRestored: vi.fn(async () => true),
    onFileDel: vi.fn(async () => {}),
    onCheckUpdates: vi.fn(),
  };
  return render(<Harness initial={state} />);
}

let confirm: ReturnType<typeof vi.fn>;
beforeEach(() => {
  confirm = vi.fn(() => false);
  vi.spyOn(window, 'confirm').mockImplementation(confirm as never);
  vi.spyOn(window, 'alert').mockImplementation(() => {});
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const buttonNames = () => screen.getAllByRole('button').map((b) => b.textContent);

describe('dashboard without an active safety file', () => {
  it('shows the header and the empty state but no selector when there is no file', () => {
    const png = 'data:image/png;base64,iVBORw0KGgo=';
    const state = testState();
    show({ ...state, company: { ...state.company, reg: '2011/000123/07', logoId: 'logo' } }, { logo: png });
    expect(buttonNames()).toEqual([
      'Company',
      'Personnel',
      'Register',
      'Help ▾',
      'Backup',
      'Restore',
      '+ New safety file',
      '+ New safety file',
    ]);
    expect(screen.getByText('Kestrel Thermal · 2011/000123/07')).toBeTruthy();
    expect(screen.getByText('KT-SF-REG Rev 01')).toBeTruthy();
    expect(screen.getByRole('img').getAttribute('src')).toBe(png);
    expect(screen.getByText('No safety files yet')).toBeTruthy();
    expect(screen.queryByRole('combobox')).toBeNull();
    for (const button of screen.getAllByRole('button', { name: '+ New safety file' })) fireEvent.click(button);
    expect(vi.mocked(props.openModal).mock.calls).toEqual([[null], [null]]);
  });

  it('offers a blank choice while the active id names no file, and opens the file chosen', () => {
    show(testState([testProject('P1', {}, { projectName: 'Survey' })], { activeProjectId: 'gone' }));
    const select = screen.getByRole('combobox') as HTMLSelectElement;
    expect(select.value).toBe('');
    expect(Array.from(select.options).map((o) => o.text)).toEqual([
      '',
      'Survey — client not set · compiled 01 March 2026',
    ]);
    expect(screen.getByText('Safety files (1)')).toBeTruthy();
    expect(screen.getByText('No safety files yet')).toBeTruthy();

    fireEvent.change(select, { target: { value: 'P1' } });
    expect(current.activeProjectId).toBe('P1');
    expect(screen.queryByText('No safety files yet')).toBeNull();
    expect(screen.getByText('Survey')).toBeTruthy();
    expect(Array.from(select.options).map((o) => o.value)).toEqual(['P1']);
  });
});

describe('active safety file', () => {
  const project = testProject(
    'P1',
    {
      selectedDocIds: ['A01', 'A06', 'B03', 'B17', 'gone'],
      personnelIds: ['w1', 'w-removed'],
      overrides: { A01: { html: '<p>edited</p>', date: '2026-03-02' }, B03: { html: '  ', date: '2026-03-02' } },
      clientUploads: { A11: { pages: ['c1', 'c2'] } },
    },
    { projectNo: 'KT-14', projectName: 'Substation survey', clientCompany: 'Eastgrid' },
  );
  const state = testState([project], {
    people: [{ ...blankPerson('w1'), name: 'Sipho' }],
    companyDocs: [{ id: 'd1', code: 'A06', label: 'COIDA', pages: [], issueDate: '', expiryDate: '' }],
  });
  const row = (id: string) => document.querySelector(`[data-doc-row="${id}"]`) as HTMLElement;

  it('shows the card and lists the selected and client entries with their controls', () => {
    show(state);
    expect(screen.getByText('Eastgrid · 1 personnel')).toBeTruthy();
    expect(screen.getByText('Documents in this file (4)')).toBeTruthy();
    expect(Array.from(document.querySelectorAll('[data-doc-row]')).map((r) => r.getAttribute('data-doc-row'))).toEqual([
      'A01',
      'A06',
      'A10',
      'A11',
      'B03',
      'B17',
    ]);
    expect(within(row('A01')).getByText('MODIFIED')).toBeTruthy();
    expect(within(row('B03')).queryByText('MODIFIED')).toBeNull();
    // A client entry the file does not select is still listed, awaiting its receipt.
    expect(within(row('A10')).getByText('AWAITING RECEIPT')).toBeTruthy();
    // each control names the document it acts on
    expect(within(row('A10')).getByRole('button', { name: /^Upload pages for / })).toBeTruthy();
    expect(within(row('A11')).getByText('ON FILE · 2 PAGE(S)')).toBeTruthy();
    expect(within(row('A11')).getByRole('button', { name: /^Add page\(s\) to / })).toBeTruthy();
    expect(within(row('A06')).getByRole('button', { name: / on the Company page$/ })).toBeTruthy();
    expect(within(row('B17')).getByRole('button', { name: /^Personnel for / })).toBeTruthy();
    expect(within(row('A01')).getByText('KT-SF-A01')).toBeTruthy();
  });

  it('opens the document on a row click but not from its controls', () => {
    show(state);
    fireEvent.click(within(row('A01')).getByText('KT-SF-A01'));
    expect(props.openDoc).toHaveBeenCalledWith('A01');
    fireEvent.click(within(row('A06')).getByRole('button', { name: / on the Company page$/ }));
    fireEvent.click(within(row('A10')).getByRole('button', { name: /^Upload pages for / }));
    expect(props.setView).toHaveBeenCalledWith('company');
    expect(props.openDoc).toHaveBeenCalledTimes(1);
    // By keyboard: each row's title is a button of its own, named by the title, that opens that document.
    const open = within(row('B03')).getByRole('button', { name: state.register.find((e) => e.id === 'B03')!.title });
    fireEvent.click(open);
    expect(props.openDoc).toHaveBeenLastCalledWith('B03');
    expect(props.openDoc).toHaveBeenCalledTimes(2);
  });

  it.each([
    ['Company', () => expect(props.setView).toHaveBeenCalledWith('company')],
    ['Personnel', () => expect(props.setView).toHaveBeenCalledWith('people')],
    ['Register', () => expect(props.setView).toHaveBeenCalledWith('register')],
    [
      'Help',
      () => {
        fireEvent.click(screen.getByRole('menuitem', { name: /Contents \/ Help/ }));
        expect(props.setView).toHaveBeenCalledWith('help');
        fireEvent.click(screen.getByRole('button', { name: 'Help' }));
        fireEvent.click(screen.getByRole('menuitem', { name: /Check for Updates/ }));
        expect(props.onCheckUpdates).toHaveBeenCalledTimes(1);
      },
    ],
    ['Edit details & selection', () => expect(props.openModal).toHaveBeenCalledWith(current.projects[0])],
    ['Risk assessment & method statement', () => expect(props.setView).toHaveBeenCalledWith('builder')],
    ['Duplicate for new job', () => expect(props.onDuplicate).toHaveBeenCalledWith(current.projects[0])],
    ['Generate complete file →', () => expect(props.setView).toHaveBeenCalledWith('output')],
  ])('"%s" hands over to the root', (name, check) => {
    show(state);
    fireEvent.click(screen.getByRole('button', { name }));
    check();
  });

  it('deletes the file only after OK', async () => {
    show(testState([project, testProject('P2')]));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Delete' })));
    expect(confirm).toHaveBeenCalledWith(deleteProjectQuestion);
    expect(current.projects).toHaveLength(2);

    confirm.mockReturnValue(true);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Delete' })));
    expect(current.projects.map((p) => p.id)).toEqual(['P2']);
    expect(current.activeProjectId).toBe('P2');
  });
});

describe('uploads from a row', () => {
  it('bind into the safety file that was active at the pick, even after another file was opened', async () => {
    show(testState([testProject('P1', {}, { projectName: 'First' }), testProject('P2', { createdAt: '2026-03-02' })]));
    let finish!: (ids: string[]) => void;
    upload.next = new Promise((resolve) => (finish = resolve));
    const row = document.querySelector('[data-doc-row="A10"]') as HTMLElement;
    const picker = row.querySelector('input[type="file"]') as HTMLInputElement;
    await act(async () => fireEvent.change(picker, { target: { files: [new File(['x'], 'receipt.jpg')] } }));
    fireEvent.change(screen.getByRole('combobox'), { target: { value: 'P2' } });
    await act(async () => finish(['n1']));
    expect(current.activeProjectId).toBe('P2');
    expect(current.projects[0].clientUploads.A10).toEqual({ pages: ['n1'] });
    expect(current.projects[1].clientUploads).toEqual({});
  });
});

describe('restore', () => {
  it('asks each time the same file is picked and changes nothing on Cancel', async () => {
    const state = testState([testProject('P1')]);
    show(state);
    const input = document.querySelector('[data-restore-input]') as HTMLInputElement;
    expect(input.accept).toBe('application/json');
    const file = pickedFile('{}');
    for (let k = 0; k < 2; k++) {
      await act(async () => fireEvent.change(input, { target: { files: [file] } }));
    }
    expect(confirm.mock.calls).toEqual([[restoreBackupQuestion], [restoreBackupQuestion]]);
    expect(current).toBe(state);
    expect(props.onFilesAdd).not.toHaveBeenCalled();
  });

  it('on OK stores the images and replaces the whole record', async () => {
    show(testState([testProject('P1')]));
    confirm.mockReturnValue(true);
    const png = 'data:image/png;base64,iVBORw0KGgo=';
    const restored = testState([testProject('R1', {}, { projectName: 'Restored file' })]);
    const file = pickedFile(JSON.stringify({ app: 'pelverin-arde', state: restored, files: { img1: png } }));
    const input = document.querySelector('[data-restore-input]') as HTMLInputElement;
    await act(async () => fireEvent.change(input, { target: { files: [file] } }));
    await screen.findByText('Restored file');
    expect(props.onFilesAdd).toHaveBeenCalledWith([['img1', png]], expect.any(Function));
    expect(current.projects.map((p) => p.id)).toEqual(['R1']);
  });
});

describe('expiry panels', () => {
  it('splits the items into the red and amber panels with their due texts', () => {
    show(
      testState([], {
        companyDocs: [
          { id: 'd1', code: 'A06', label: 'COIDA', pages: [], issueDate: '', expiryDate: daysFrom(todayIso, 5) },
          { id: 'd2', code: 'A07', label: 'Insurance', pages: [], issueDate: '', expiryDate: todayIso },
          { id: 'd3', code: 'A08', label: 'Tax', pages: [], issueDate: '', expiryDate: '2020-01-02' },
          { id: 'd4', code: 'A09', label: 'Later', pages: [], issueDate: '', expiryDate: daysFrom(todayIso, 60) },
        ],
      }),
    );
    const panels = Array.from(document.querySelectorAll('[data-expiry-panel]')).map(
      (p) => (p as HTMLElement).textContent,
    );
    expect(panels).toHaveLength(2);
    expect(panels[0]).toBe(
      'EXPIRED — action required before any file is issuedCompany document: Taxexpired 02 January 2020',
    );
    expect(panels[1]).toMatch(/^EXPIRING WITHIN 31 DAYS — arrange renewals now/);
    expect(panels[1]).toContain('Company document: Insuranceexpires today');
    expect(panels[1]).toMatch(/Company document: COIDA5 day\(s\) — \d\d \w+ \d{4}$/);
  });

  it('shows no panel when nothing expires soon', () => {
    show(testState());
    expect(document.querySelector('[data-expiry-panel]')).toBeNull();
  });
});
