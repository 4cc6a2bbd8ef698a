// @vitest-environment jsdom
import { act, fireEvent, render } from '@testing-library/react';
import { IDBFactory } from 'fake-indexeddb';
import type { AppState, Project } from '../records/records';
import { todayIso } from '../records/dates';
import { normaliseProject } from '../catalogue/safetyFiles';
import { prepareStoredState } from '../storage/prepareState';
import { OutputView } from './OutputView';
import { completeFileSheets, daysFrom, fixtureFiles, fixtureState } from './testing/fixture';

vi.mock('../templates/masterTemplates', () => ({
  masterTemplateOf: (code: string) =>
    ({ A04: '<p>Policy of {{COMPANY_NAME}}</p>', B01: '<p>Designation</p>', B03: '<p>Letter</p>' })[code],
}));

function view(state: AppState, props: { only?: string | null; chrome?: boolean; project?: Project } = {}) {
  const { container } = render(
    <OutputView
      state={state}
      project={props.project ?? state.projects[0]}
      files={fixtureFiles()}
      onBack={() => {}}
      only={props.only}
      chrome={props.chrome}
    />,
  );
  return container.querySelector('.output-shell') as HTMLElement;
}

/** Resolves once the view has drawn every sheet (a complete file draws them in steps). */
async function drawn(shell: HTMLElement): Promise<HTMLElement> {
  for (let step = 0; step < 2000 && shell.hasAttribute('aria-busy'); step++) {
    await act(() => new Promise((resolve) => setTimeout(resolve, 5)));
  }
  expect(shell.hasAttribute('aria-busy')).toBe(false);
  return shell;
}

/** Each sheet as "document number label". */
function sheets(shell: HTMLElement): string[] {
  return Array.from(shell.querySelectorAll(':scope > section.sheet')).map((sheet) => {
    const cells = sheet.firstElementChild!.firstElementChild!.children[2].children;
    return `${cells[0].textContent!.replace('DOC ', '')} ${cells[3].textContent}`;
  });
}

/** The index rows below the head: section rows and entry rows as text. */
function indexRows(shell: HTMLElement): string[] {
  const index = shell.querySelectorAll('section.sheet')[1];
  return Array.from(index.querySelectorAll('tbody tr')).map((tr) =>
    Array.from(tr.children)
      .map((td) => td.textContent)
      .join(' | '),
  );
}

describe('complete output', () => {
  test('front sheets, then the file body in register order, each as its document or a divider', async () => {
    const shell = await drawn(view(fixtureState(todayIso)));
    // The masters stood in for above hold no B06, so it prints as its divider here.
    expect(sheets(shell)).toEqual(
      completeFileSheets.map((sheet) => (sheet === 'KTS-SF-B06 CONTROLLED' ? 'KTS-SF-B06 DIVIDER' : sheet)),
    );
    const dividerText = (code: string) =>
      Array.from(shell.querySelectorAll('section.sheet')).find(
        (s) => s.textContent!.includes(`DOC KTS-SF-${code}REV`) && s.textContent!.includes('DIVIDER'),
      )!.textContent!;
    expect(dividerText('A09')).toContain(
      'KTS-SF-A09Company Registration (CIPC)Project KTS-2026-014 · Eastgrid UtilitiesNo document uploaded yet',
    );
    expect(dividerText('B06')).toContain(
      'KTS-SF-B06 · REV 01Appointment: Risk Assessor — CR 9(1)Revision date: 05 March 2026 · Project KTS-2026-014',
    );
    expect(dividerText('B20')).toContain('Master document pending — source awaited.');
    for (const code of ['C16', 'D18'])
      expect(dividerText(code)).toContain(
        'This annex is supplied on request. Insert the populated document behind this divider if required for this project.',
      );
    expect(shell.querySelectorAll(':scope > .no-print')).toHaveLength(4);
  });

  test('the index lists each entry once by section, client entries last, and counts the selection in the toolbar', () => {
    const state = fixtureState(todayIso);
    state.projects[0].selectedDocIds.push('A10');
    const shell = view(state);
    const rows = indexRows(shell);
    expect(rows.slice(0, 7)).toEqual([
      'Section A — Administrative & Legal',
      'KTS-SF-A01 | Safety File Cover Page & Index | 01 | 05 March 2026 | ☐',
      'KTS-SF-A02 | Acknowledgment of Receipt (Client Sign-off) | 01 | 05 March 2026 | ☐',
      'KTS-SF-A03 | Work / Project Directory | 01 | 05 March 2026 | ☐',
      'KTS-SF-A06 | Letter of Good Standing (COIDA) | — | 05 March 2026 | ☐',
      'KTS-SF-A09 | Company Registration (CIPC) | — | 05 March 2026 | ☐',
      'KTS-SF-A10 | OHS Act s37(2) Agreement — client-supplied, bound in this file | — | — | ☐',
    ]);
    expect(rows[7]).toBe(
      'KTS-SF-A11 | Permit to Work (site system) — supplied by client; insert on receipt | — | — | ☐',
    );
    expect(rows.filter((r) => r.startsWith('KTS-SF-A10'))).toHaveLength(1);
    expect(rows).toContain('Section D — Registers & Ongoing Records');
    expect(shell.textContent).toContain('17 documents · fully populated, ready to print');
  });

  test('with nothing selected the four front sheets still print and the index lists only the client entries', () => {
    const state = fixtureState(todayIso);
    state.projects[0].selectedDocIds = [];
    state.projects[0].clientUploads = {};
    const shell = view(state);
    expect(sheets(shell)).toEqual([
      'KTS-SF-A01 PAGE 1',
      'KTS-SF-A01 PAGE 2',
      'KTS-SF-A02 PAGE 1 OF 1',
      'KTS-SF-A03 PAGE 1 OF 1',
    ]);
    expect(indexRows(shell)).toEqual([
      'Section A — Administrative & Legal',
      'KTS-SF-A10 | OHS Act s37(2) Agreement — supplied by client; insert on receipt | — | — | ☐',
      'KTS-SF-A11 | Permit to Work (site system) — supplied by client; insert on receipt | — | — | ☐',
    ]);
    expect(shell.textContent).toContain('0 documents · fully populated');
  });

  test.each([
    ['A01', ['KTS-SF-A01 PAGE 1', 'KTS-SF-A01 PAGE 2']],
    ['A02', ['KTS-SF-A02 PAGE 1 OF 1']],
    ['A10', ['KTS-SF-A10 CLIENT-SUPPLIED', 'KTS-SF-A10 CLIENT-SUPPLIED', 'KTS-SF-A10 CLIENT-SUPPLIED']],
    ['C04', ['KTS-SF-C04 CONTROLLED']],
    ['A11', []],
    ['D01', []],
  ])('limited to %s without chrome', (only, expected) => {
    const shell = view(fixtureState(todayIso), { only, chrome: false });
    expect(sheets(shell)).toEqual(expected);
    expect(shell.querySelector('.no-print')).toBeNull();
  });

  test('a missing front-sheet entry prints its stand-in', () => {
    const state = fixtureState(todayIso);
    state.register = state.register.filter((e) => e.id !== 'A02');
    const receipt = view(state, { only: 'A02', chrome: false }).querySelector('section.sheet')!;
    expect(receipt.textContent).toContain('Acknowledgment of ReceiptDOC KTS-SF-A02REV 01');
  });
});

describe('front sheets', () => {
  const sheetText = (state: AppState, n: number) =>
    view(state, { chrome: false }).querySelectorAll('section.sheet')[n].textContent!;

  test.each([
    [
      'no compiler: the chief executive with the default title, signed',
      '',
      '',
      'Compiled by — J. van der Merwe, Managing Director',
      2,
    ],
    [
      'the chief executive by full name, signed',
      'Johan van der Merwe',
      'MD',
      'Compiled by — Johan van der Merwe, MD',
      2,
    ],
    ['another compiler, unsigned', 'Pieter Jacobs', '', 'Compiled by — Pieter Jacobs', 1],
  ])('cover with %s', (_n, compiledByName, compiledByDesignation, caption, signatures) => {
    const state = fixtureState(todayIso);
    Object.assign(state.projects[0].fields, { compiledByName, compiledByDesignation });
    const cover = view(state, { chrome: false }).querySelector('section.sheet')!;
    expect(cover.textContent).toContain(caption);
    expect(cover.textContent).toContain('Approved by — J. van der Merwe — s16(1)');
    expect(cover.querySelectorAll('img[alt="signature"]')).toHaveLength(signatures);
  });

  test('receipt: client, issuer and second director sign-off lines', () => {
    const text = sheetText(fixtureState(todayIso), 2);
    expect(text).toContain(
      'I, the undersigned, acting on behalf of Eastgrid Utilities, hereby acknowledge receipt of the Occupational Health & Safety File compiled by Karoo Thermal Surveys (Pty) Ltd in respect of the above project. The file comprises the controlled documents listed in the Safety File Index (KTS-SF-A01, Rev 01), at the revisions recorded therein.',
    );
    expect(text).toContain('Received on behalf of the clientFull name — Thandi NkosiDesignationSignatureDate');
    expect(text).toContain(
      'Issued on behalf of Karoo Thermal Surveys (Pty) LtdFull name — Johan van der MerweSignatureDate',
    );
    expect(text).toContain('Safety file compiled byFull name — Anna BothaTechnical DirectorSignatureDate');
  });

  test('directory: empty dates, a lead without telephone, workers of the safety file only', () => {
    const state = fixtureState(todayIso);
    Object.assign(state.projects[0].fields, { startDate: '', endDate: '', leadPhone: '', clientPhone: '' });
    const text = sheetText(state, 3);
    expect(text).toContain('Project dates—  —  —');
    expect(text).toContain('Responsible person on sitePieter JacobsPersonnel on site');
    expect(text).toContain('Client contactThandi Nkosi — Site ManagerClient email');
    expect(text).toContain(`ThermographerSipho Mokoena · ID 9001015009088 · medical valid to`);
    expect(text).toContain('WorkerJohan PretoriusEquipment on site (calibration records — KTS-SF-D10)');
    expect(text).not.toContain('Not On Site');
    expect(text).toContain('Emergency (site-specific — see KTS-SF-A14 for full list)');
  });

  test.each([
    ['a few workers on one page', 2, ['PAGE 1 OF 1']],
    ['thirty workers on two pages', 30, ['PAGE 1 OF 2', 'PAGE 2 OF 2']],
    ['ninety workers on four pages', 90, ['PAGE 1 OF 4', 'PAGE 2 OF 4', 'PAGE 3 OF 4', 'PAGE 4 OF 4']],
  ])(
    'directory with %s: each page a sheet numbered of the whole, every row once and in order',
    (_n, workers, labels) => {
      const state = fixtureState(todayIso);
      const extra = Array.from({ length: Math.max(0, workers - 2) }, (_, w) => ({
        id: `site-${w}`,
        name: `Site Worker ${w + 1}`,
        idNumber: '',
        designation: 'Assistant',
        phone: '',
        idPages: [],
        medicalPages: [],
        medicalExpiry: '',
        certs: [],
      }));
      state.people.push(...extra);
      state.projects[0].personnelIds.push(...extra.map((p) => p.id));
      const shell = view(state, { chrome: false, only: 'A03' });
      expect(sheets(shell)).toEqual(labels.map((label) => `KTS-SF-A03 ${label}`));
      const pages = Array.from(shell.querySelectorAll('section.sheet'));
      const text = pages.map((p) => p.textContent).join('');
      // The heading once, on the first page; the title in every title block.
      expect(text.split('Work / Project Directory')).toHaveLength(pages.length + 2);
      const order = [
        'Registration / VAT',
        'Sipho Mokoena',
        ...extra.map((p) => `${p.name}Equip|${p.name}Assist|${p.name}Uncontrolled`),
        'Primary instrument',
        'Nearest hospital / trauma unit',
      ];
      let at = 0;
      for (const mark of order) {
        const found = mark
          .split('|')
          .map((m) => text.indexOf(m, at))
          .filter((i) => i >= 0);
        expect(found.length, mark).toBeGreaterThan(0);
        at = Math.min(...found);
      }
      // A group's caption always has a row under it on its page.
      for (const page of pages)
        expect(page.textContent).not.toMatch(/\)Uncontrolled copy|siteUncontrolled copy|listUncontrolled copy/);
    },
  );
});

describe('screen parts', () => {
  test('the expiry warning names the first four items and counts the rest', () => {
    const state = fixtureState(todayIso);
    state.companyDocs = [1, 2, 3, 4, 5, 6].map((n) => ({
      id: `d${n}`,
      code: 'A07',
      label: `Doc ${n}`,
      pages: [],
      issueDate: '',
      expiryDate: daysFrom(todayIso, n),
    }));
    state.people = [];
    state.projects[0].fields.cameraCalDue = '';
    const warning = view(state).querySelectorAll(':scope > .no-print')[1].textContent!;
    expect(warning).toMatch(
      /^Check before issue: 6 item\(s\) expired or expiring within 31 days — Doc 1 \(.+\); Doc 2 \(.+\); Doc 3 \(.+\); Doc 4 \(.+\) … and 2 more \(see dashboard\)\.$/,
    );
  });

  test('a restored record lacking members prints the front sheets without failing', () => {
    const state = prepareStoredState({ register: fixtureState(todayIso).register });
    const shell = view(state, { project: normaliseProject({ id: 'p' }) });
    expect(sheets(shell)).toEqual([
      'CO-SF-A01 PAGE 1',
      'CO-SF-A01 PAGE 2',
      'CO-SF-A02 PAGE 1 OF 1',
      'CO-SF-A03 PAGE 1 OF 1',
    ]);
    expect(shell.textContent).not.toMatch(/undefined|NaN|\[object/);
  });

  test("the instructions name the browser dialog's choices, or the program's own dialog inside the program", () => {
    const instructions = () => view(fixtureState(todayIso)).querySelectorAll(':scope > .no-print')[2].textContent!;
    expect(instructions()).toContain(
      'choose Save as PDF as the printer, enable Background graphics and set margins to Default.',
    );
    (globalThis as { hostApi?: unknown }).hostApi = { invoke: async () => null };
    try {
      const text = instructions();
      expect(text).toContain(
        'the Save File dialog proposes a PDF named after this safety file. Check the name and folder, then click Save;',
      );
      expect(text).toContain('Print on paper… sends the same pages to a printer through the print dialog.');
      expect(text).not.toContain('Save as PDF');
    } finally {
      delete (globalThis as { hostApi?: unknown }).hostApi;
    }
  });

  test.each([
    ['the prefix and the project name', {}, 'KTS-SF Substation thermographic survey'],
    ['the project number without a name', { projectName: ' ' }, 'KTS-SF KTS-2026-014'],
    ['neither, and no company prefix', { projectName: '', projectNo: '' }, 'CO-SF Safety file'],
  ])('the print runs under a title naming the file: %s', async (_, fields, title) => {
    const state = fixtureState(todayIso);
    Object.assign(state.projects[0].fields, fields);
    if (title.startsWith('CO-SF')) state.company.prefix = '';
    document.title = 'Own title';
    let printedUnder = '';
    const print = vi.spyOn(window, 'print').mockImplementation(() => {
      printedUnder = document.title;
    });
    try {
      const shell = view(state);
      await act(async () => {
        fireEvent.click(
          Array.from(shell.querySelectorAll('button')).find((b) => b.textContent!.startsWith('Print / Save'))!,
        );
      });
      // The print waits for the page images, which the test document never loads by itself.
      await vi.waitFor(() => {
        for (const img of shell.querySelectorAll('img')) img.dispatchEvent(new Event('load'));
        expect(print).toHaveBeenCalled();
      });
      expect(printedUnder).toBe(title);
      await vi.waitFor(() => expect(document.title).toBe('Own title'));
    } finally {
      print.mockRestore();
    }
  });
});

describe('a file of many pages draws its sheets in steps', () => {
  const pages = 60;
  /** The fixture with a method statement of many uploaded pages. */
  function largeFile(): AppState {
    const state = fixtureState(todayIso);
    state.projects[0].ms = {
      ...state.projects[0].ms!,
      mode: 'upload',
      pages: Array.from({ length: pages }, (_, i) => `ms-${i}`),
    };
    return state;
  }
  function largeView(files = fixtureFiles()) {
    const state = largeFile();
    const { container } = render(
      <OutputView state={state} project={state.projects[0]} files={files} onBack={() => {}} />,
    );
    return container.querySelector('.output-shell') as HTMLElement;
  }
  const msSheets = (labels: string[]) => labels.filter((label) => label === 'KTS-SF-C04 UPLOADED').length;
  const printButton = (shell: HTMLElement) =>
    shell.querySelector(':scope > .no-print button:last-child') as HTMLButtonElement;

  test('the first sheets at once, then every sheet in file order, the one document view all at once', async () => {
    const shell = largeView();
    const first = sheets(shell);
    expect(first.length).toBeLessThan(pages);
    expect(first.slice(0, 6)).toEqual(completeFileSheets.slice(0, 6));
    expect(shell.getAttribute('aria-busy')).toBe('true');
    const all = sheets(await drawn(shell));
    expect(all.slice(0, first.length)).toEqual(first);
    expect(msSheets(all)).toBe(pages);
    expect(all.slice(all.indexOf('KTS-SF-C04 UPLOADED') - 1, all.lastIndexOf('KTS-SF-C04 UPLOADED') + 3)).toEqual([
      'KTS-SF-C03 CONTROLLED',
      ...Array(pages).fill('KTS-SF-C04 UPLOADED'),
      'KTS-SF-C16 DIVIDER',
      'KTS-SF-D18 DIVIDER',
    ]);
    // The heading stands on the first page of the method statement only.
    const ms = Array.from(shell.querySelectorAll('section.sheet')).filter((s) =>
      s.textContent!.includes('DOC KTS-SF-C04'),
    );
    expect(
      ms.map((s) => s.textContent!.includes('Current signed method statement bound as uploaded')).indexOf(true),
    ).toBe(0);
    expect(ms.filter((s) => s.textContent!.includes('Current signed method statement')).length).toBe(1);
    const state = largeFile();
    const { container } = render(
      <OutputView state={state} project={state.projects[0]} files={fixtureFiles()} only="C04" chrome={false} />,
    );
    const one = container.querySelector('.output-shell') as HTMLElement;
    expect(one.hasAttribute('aria-busy')).toBe(false);
    expect(sheets(one)).toHaveLength(pages);
  });

  test('a view whose frames stop (its window hidden meanwhile) still draws every sheet', async () => {
    expect(document.visibilityState).toBe('visible');
    const frames = vi.spyOn(window, 'requestAnimationFrame').mockImplementation(() => 1);
    try {
      expect(msSheets(sheets(await drawn(largeView())))).toBe(pages);
      expect(frames).toHaveBeenCalled();
    } finally {
      frames.mockRestore();
    }
  });

  test('a print asked for before the last sheet is drawn waits for every sheet', async () => {
    let printed = -1;
    const print = vi.spyOn(window, 'print').mockImplementation(() => {
      printed = sheets(shell).length;
    });
    const shell = largeView();
    try {
      await act(async () => fireEvent.click(printButton(shell)));
      expect(printButton(shell).textContent).toBe('Preparing pages for print…');
      await vi.waitFor(
        () => {
          for (const img of shell.querySelectorAll('img')) img.dispatchEvent(new Event('load'));
          expect(print).toHaveBeenCalledTimes(1);
        },
        { timeout: 20_000 },
      );
      expect(msSheets(sheets(shell))).toBe(pages);
      expect(printed).toBe(sheets(shell).length);
    } finally {
      print.mockRestore();
    }
  });

  test("a print started elsewhere (the browser's menu) draws every remaining sheet before it lays out", () => {
    const shell = largeView();
    expect(msSheets(sheets(shell))).toBeLessThan(pages);
    act(() => {
      window.dispatchEvent(new Event('beforeprint'));
    });
    expect(msSheets(sheets(shell))).toBe(pages);
    expect(shell.hasAttribute('aria-busy')).toBe(false);
  });

  test('the host makes its PDF of every sheet', async () => {
    let sheetsInPdf = -1;
    const invoke = vi.fn(async (op: string) => {
      if (op === 'hostChooseSavePath') return '/tmp/file.pdf';
      if (op === 'hostPdfBegin') return { token: 't' };
      if (op === 'hostPdfSave') sheetsInPdf = sheets(shell).length;
      return null;
    });
    (globalThis as { hostApi?: unknown }).hostApi = { invoke };
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
    // An empty image store: the PDF has no page images to hand over.
    globalThis.indexedDB = new IDBFactory();
    const shell = largeView({});
    try {
      await act(async () => fireEvent.click(printButton(shell)));
      await vi.waitFor(() => expect(sheetsInPdf).toBeGreaterThan(0), { timeout: 20_000 });
      expect(msSheets(sheets(shell))).toBe(pages);
      expect(sheetsInPdf).toBe(sheets(shell).length);
      await vi.waitFor(() => expect(alert).toHaveBeenCalledWith('PDF saved: /tmp/file.pdf'));
    } finally {
      alert.mockRestore();
      delete (globalThis as { hostApi?: unknown }).hostApi;
    }
  });
});
