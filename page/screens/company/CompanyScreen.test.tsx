// @vitest-environment jsdom
import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';

// A browser decodes images, the test environment does not: the intake is stood in for.
vi.mock('../../storage/images', async (importOriginal) => {
  const { intakeStandIn } = await import('../shared/intakeStandIn');
  return intakeStandIn(await importOriginal());
});

import { brandImageRefusal } from '../../storage/images';
import type { CompanyDocument } from '../../records/records';
import { CompanyScreen } from './CompanyScreen';
import { baseState, image, mountScreen, pdf, pick, screenTestDialogs } from './screenHarness';

const dialogs = screenTestDialogs();

const doc = (id: string, code: string, pages: string[] = [], more: Partial<CompanyDocument> = {}): CompanyDocument => ({
  id,
  code,
  label: code + ' label',
  pages,
  issueDate: '',
  expiryDate: '',
  ...more,
});

const docCards = (container: HTMLElement) => Array.from(container.querySelectorAll<HTMLElement>('[data-company-doc]'));
const docNumbers = (container: HTMLElement) =>
  Array.from(container.querySelectorAll('[data-doc-no]')).map((el) => el.textContent);
const field = (label: string) => screen.getByLabelText(label) as HTMLInputElement;
const flush = () =>
  act(async () => {
    await new Promise((r) => setTimeout(r, 0));
  });

describe('CompanyScreen details', () => {
  it('stores texts as typed and cleans the prefix to upper-case letters, digits and hyphens', () => {
    const h = mountScreen(
      CompanyScreen,
      baseState((s) => ({ ...s, companyDocs: [doc('d1', 'A06')] })),
    );
    fireEvent.change(field('Registered company name'), { target: { value: '  Acme (Pty) Ltd ' } });
    fireEvent.change(field('Second director phone'), { target: { value: '+27 82' } });
    fireEvent.change(field('Document number prefix'), { target: { value: 'ab-1 x' } });
    expect(h.state().company).toMatchObject({ name: '  Acme (Pty) Ltd ', dir2Phone: '+27 82', prefix: 'AB-1X' });
    expect(field('Document number prefix').value).toBe('AB-1X');
    expect(docNumbers(h.container)).toEqual(['AB-1X-A06']);

    fireEvent.change(field('Document number prefix'), { target: { value: '' } });
    expect(h.state().company.prefix).toBe('');
    expect(docNumbers(h.container)).toEqual(['CO-SF-A06']);
    expect(h.state().company.short).toBe('');
  });

  it.each([
    // typed text with the caret after the typed character, and what the field then holds with its caret
    ['ABCd-SF', 4, 'ABCD-SF', 4],
    ['ABCD e-SF', 6, 'ABCDE-SF', 5],
    ['AB#C-SF', 3, 'ABC-SF', 2],
    ['ABC-SFx', 7, 'ABC-SFX', 7],
  ])('the prefix %j with the caret at %i becomes %j with the caret at %i', (typed, caret, shown, at) => {
    const h = mountScreen(
      CompanyScreen,
      baseState((s) => ({ ...s, company: { ...s.company, prefix: 'ABC-SF' } })),
    );
    const input = field('Document number prefix');
    input.focus();
    fireEvent.change(input, { target: { value: typed, selectionStart: caret, selectionEnd: caret } });
    expect(h.state().company.prefix).toBe(shown);
    expect([input.value, input.selectionStart, input.selectionEnd]).toEqual([shown, at, at]);
  });

  it('labels its nineteen fields in its own words, in order, each showing its member', () => {
    const labels = [
      'Registered company name',
      'Short / trading name',
      'Document number prefix',
      'Registration number',
      'VAT number',
      'Physical address',
      'Town / city',
      'Region',
      'Office telephone',
      'Office mobile',
      'Email',
      'Website',
      'CEO full name (s16(1))',
      'CEO title',
      'CEO phone',
      'CEO email',
      'Second director name',
      'Second director title',
      'Second director phone',
    ];
    const h = mountScreen(
      CompanyScreen,
      baseState((s) => ({ ...s, company: { ...s.company, region: 'eThekwini', ceoName: 'Jo Soap' } })),
    );
    const card = h.container.querySelector<HTMLElement>('[data-card="details"]')!;
    expect(Array.from(card.querySelectorAll('label')).map((l) => l.firstElementChild!.textContent)).toEqual(labels);
    expect([field('Region').value, field('CEO full name (s16(1))').value]).toEqual(['eThekwini', 'Jo Soap']);
  });

  it('edits, removes and adds contact rows without asking', () => {
    const h = mountScreen(CompanyScreen, baseState());
    const card = h.container.querySelector<HTMLElement>('[data-card="contacts"]')!;
    const before = h.state().company.regionalContacts;
    expect(before).toHaveLength(4);
    fireEvent.change(within(card).getAllByPlaceholderText('Number')[1], { target: { value: '031 361 0000' } });
    expect(h.state().company.regionalContacts[1].number).toBe('031 361 0000');
    fireEvent.click(within(card).getAllByTitle('Remove contact')[0]);
    expect(h.state().company.regionalContacts.map((c) => c.service)).toEqual(before.slice(1).map((c) => c.service));
    fireEvent.click(within(card).getByText('+ Add contact'));
    expect(h.state().company.regionalContacts.at(-1)).toEqual({ service: '', number: '' });
    expect(dialogs.questions).toEqual([]);
  });

  it('uploads, replaces and clears the logo; clearing keeps the image; a refused file keeps the old logo', async () => {
    const h = mountScreen(CompanyScreen, baseState());
    const cell = () => h.container.querySelector<HTMLElement>('[data-brand="logoId"]')!;
    expect(within(cell()).getByText('none')).toBeTruthy();
    pick(cell(), [image('logo.png')]);
    await waitFor(() => expect(h.state().company.logoId).not.toBe(''));
    const first = h.state().company.logoId;
    expect(within(cell()).getByAltText('Logo').getAttribute('src')).toBe('data:image/png;base64,logo.png');
    expect(within(cell()).getByText('Replace')).toBeTruthy();

    pick(cell(), [pdf('logo.pdf')]);
    await waitFor(() => expect(dialogs.alerts).toEqual([brandImageRefusal]));
    expect(h.state().company.logoId).toBe(first);

    fireEvent.click(within(cell()).getByText('Clear'));
    expect(h.state().company.logoId).toBe('');
    expect(within(cell()).getByText('Upload')).toBeTruthy();
    expect(h.files()[first]).toBeDefined();
    expect(h.deleted).toEqual([]);
  });
});

describe('CompanyScreen documents', () => {
  it('adds documents of the chosen type, A06 by default and again after the screen is opened anew', () => {
    const h = mountScreen(CompanyScreen, baseState());
    expect(screen.getByText(/No company documents loaded yet/)).toBeTruthy();
    const select = screen.getByLabelText('Document type') as HTMLSelectElement;
    expect(select.value).toBe('A06');
    expect(select.options[0].textContent).toBe('A06 — Letter of Good Standing (COIDA)');
    fireEvent.click(screen.getByText('+ Add document'));
    fireEvent.click(screen.getByText('+ Add document'));
    fireEvent.change(select, { target: { value: 'OTHER' } });
    fireEvent.click(screen.getByText('+ Add document'));

    expect(h.state().companyDocs.map((d) => [d.code, d.label, d.pages, d.issueDate, d.expiryDate])).toEqual([
      ['A06', 'Letter of Good Standing (COIDA)', [], '', ''],
      ['A06', 'Letter of Good Standing (COIDA)', [], '', ''],
      ['OTHER', 'New document — edit label', [], '', ''],
    ]);
    expect(new Set(h.state().companyDocs.map((d) => d.id)).size).toBe(3);
    expect(docNumbers(h.container)).toEqual(['ABC-SF-A06', 'ABC-SF-A06', '—']);

    h.remount();
    expect((screen.getByLabelText('Document type') as HTMLSelectElement).value).toBe('A06');
  });

  it('edits label and dates; the expiry hint shows only for a type that expires, the badge for any date', () => {
    const h = mountScreen(
      CompanyScreen,
      baseState((s) => ({ ...s, companyDocs: [doc('d1', 'A06'), doc('d2', 'A09')] })),
    );
    const [a06, a09] = docCards(h.container);
    expect(a06.querySelector('[data-infotip]')).not.toBeNull();
    expect(a09.querySelector('[data-infotip]')).toBeNull();

    fireEvent.change(within(a09).getByLabelText(/Expiry date/), { target: { value: '2001-02-03' } });
    fireEvent.change(within(a09).getByLabelText('Issue date'), { target: { value: '2000-02-03' } });
    fireEvent.change(within(a09).getByDisplayValue('A09 label'), { target: { value: 'CIPC COR14.3' } });
    expect(h.state().companyDocs[1]).toMatchObject({
      label: 'CIPC COR14.3',
      issueDate: '2000-02-03',
      expiryDate: '2001-02-03',
    });
    expect(within(docCards(h.container)[1]).getByText(/^EXPIRED/)).toBeTruthy();
  });

  it('appends uploaded pages to the document as it stands when the upload ends and removes a tile at once', async () => {
    const h = mountScreen(
      CompanyScreen,
      baseState((s) => ({ ...s, companyDocs: [doc('d1', 'A06', ['old'])] })),
      { old: 'data:image/png;base64,old' },
    );
    let release!: () => void;
    const gate = new Promise<void>((r) => (release = r));
    h.beforeAdd = () => gate;
    pick(docCards(h.container)[0], [image('a.png'), pdf('b.pdf'), image('c.png')]);
    // An edit made while the upload runs survives it.
    fireEvent.change(within(docCards(h.container)[0]).getByDisplayValue('A06 label'), {
      target: { value: 'COIDA 2026' },
    });
    release();
    await waitFor(() => expect(h.state().companyDocs[0].pages).toHaveLength(3));
    expect(h.state().companyDocs[0]).toMatchObject({ label: 'COIDA 2026', pages: ['old', ...h.added] });
    expect(dialogs.alerts).toHaveLength(1);
    expect(dialogs.alerts[0]).toMatch(/^b\.pdf: /);

    fireEvent.click(within(docCards(h.container)[0]).getAllByTitle('Remove page')[0]);
    await waitFor(() => expect(h.state().companyDocs[0].pages).toEqual(h.added));
    expect(h.deleted).toEqual(['old']);
    expect(dialogs.questions).toEqual([]);
  });

  it('leaves the document untouched when every picked file fails', async () => {
    const h = mountScreen(
      CompanyScreen,
      baseState((s) => ({ ...s, companyDocs: [doc('d1', 'A06')] })),
    );
    const before = h.state();
    pick(docCards(h.container)[0], [pdf('x.pdf')]);
    await waitFor(() => expect(dialogs.alerts).toHaveLength(1));
    await flush();
    expect(h.state()).toBe(before);
  });

  it('asks before removing a document; Cancel keeps it, OK deletes each page image and then the document', async () => {
    const h = mountScreen(
      CompanyScreen,
      baseState((s) => ({ ...s, companyDocs: [doc('d1', 'A06', ['p1', 'p2']), doc('d2', 'A07', ['p3'])] })),
    );
    dialogs.answers = [false];
    fireEvent.click(within(docCards(h.container)[0]).getByText('Remove'));
    await flush();
    expect(dialogs.questions).toEqual(['Remove this document and its pages?']);
    expect(h.state().companyDocs).toHaveLength(2);
    expect(h.deleted).toEqual([]);

    const docsAtDelete: string[][] = [];
    h.onDelete = (_id, state) => docsAtDelete.push(state.companyDocs.map((d) => d.id));
    dialogs.answers = [true];
    fireEvent.click(within(docCards(h.container)[0]).getByText('Remove'));
    await waitFor(() => expect(h.state().companyDocs.map((d) => d.id)).toEqual(['d2']));
    expect(h.deleted).toEqual(['p1', 'p2']);
    expect(docsAtDelete).toEqual([
      ['d1', 'd2'],
      ['d1', 'd2'],
    ]);
  });

  it('deletes the images of an upload whose document was removed while it ran', async () => {
    const h = mountScreen(
      CompanyScreen,
      baseState((s) => ({ ...s, companyDocs: [doc('d1', 'A06')] })),
    );
    let release!: () => void;
    const gate = new Promise<void>((r) => (release = r));
    h.beforeAdd = () => gate;
    pick(docCards(h.container)[0], [image('a.png')]);
    dialogs.answers = [true];
    fireEvent.click(within(docCards(h.container)[0]).getByText('Remove'));
    await waitFor(() => expect(h.state().companyDocs).toEqual([]));
    release();
    await waitFor(() => expect(h.deleted).toEqual(h.added));
    expect(h.added).toHaveLength(1);
    await waitFor(() => expect(h.files()).toEqual({}));
  });
});
