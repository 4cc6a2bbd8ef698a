// @vitest-environment jsdom
import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';

// A browser decodes images, the test environment does not: the intake is stood in for.
vi.mock('../../storage/images', async (importOriginal) => {
  const { intakeStandIn } = await import('../shared/intakeStandIn');
  return intakeStandIn(await importOriginal());
});

import { todayIso } from '../../records/dates';
import { collectExpiries } from '../../catalogue/expiry';
import type { Person } from '../../records/records';
import { blankPerson } from '../../records/people';
import { PersonnelScreen } from './PersonnelScreen';
import { baseState, image, mountScreen, pdf, pick, screenTestDialogs } from './screenHarness';

const dialogs = screenTestDialogs();

const worker = (id: string, more: Partial<Person> = {}): Person => ({ ...blankPerson(id), ...more });

const withPeople = (...people: Person[]) => baseState((s) => ({ ...s, people }));
const card = (h: { container: HTMLElement }, at = 0) => h.container.querySelectorAll<HTMLElement>('[data-worker]')[at];
const box = (h: { container: HTMLElement }, name: string, at = 0) =>
  card(h, at).querySelector<HTMLElement>(`[data-box="${name}"]`)!;
const flush = () =>
  act(async () => {
    await new Promise((r) => setTimeout(r, 0));
  });

describe('PersonnelScreen', () => {
  it('starts empty with its own add button, which works like the header one', () => {
    const h = mountScreen(PersonnelScreen, baseState());
    const empty = h.container.querySelector<HTMLElement>('[data-empty-people]')!;
    expect(within(empty).getByText('No personnel loaded')).toBeTruthy();
    fireEvent.click(within(empty).getByText('+ Add worker'));
    fireEvent.click(screen.getByText('+ Add worker'));
    const people = h.state().people;
    expect(people).toHaveLength(2);
    expect(people[0]).toEqual(worker(people[0].id));
    expect(people[0].id).not.toBe(people[1].id);
    fireEvent.click(screen.getByText('Done'));
    expect(h.backs).toBe(1);
  });

  it('stores particulars as typed and shows what is missing for a new worker', () => {
    const h = mountScreen(PersonnelScreen, withPeople(worker('w1')));
    fireEvent.change(within(card(h)).getByLabelText('Full name'), { target: { value: ' Sipho Dlamini ' } });
    fireEvent.change(within(card(h)).getByLabelText('ID / passport no'), { target: { value: '800101 5009 087' } });
    fireEvent.change(within(card(h)).getByLabelText('Designation'), { target: { value: 'Technician' } });
    expect(h.state().people[0]).toMatchObject({
      name: ' Sipho Dlamini ',
      idNumber: '800101 5009 087',
      designation: 'Technician',
    });
    expect(within(box(h, 'id-copy')).getByText('No ID copy loaded')).toBeTruthy();
    expect(within(box(h, 'medical')).getByText('No medical certificate loaded')).toBeTruthy();
    expect(box(h, 'certificates').querySelectorAll('[data-cert]')).toHaveLength(0);
    expect(within(box(h, 'certificates')).getByText('+ Add certificate')).toBeTruthy();
  });

  it('a key typed into one worker changes that worker only, and the names of its controls follow once typing pauses', async () => {
    const h = mountScreen(PersonnelScreen, withPeople(worker('w1', { name: 'Ann' }), worker('w2', { name: 'Ben' })));
    const other = h.state().people[1];
    const name = within(card(h)).getByLabelText('Full name');
    fireEvent.keyDown(name, { key: 'a' });
    fireEvent.change(name, { target: { value: 'Anna' } });
    expect(h.state().people[0].name).toBe('Anna');
    expect(h.state().people[1]).toBe(other);
    await waitFor(() => expect(within(card(h)).getByRole('button', { name: 'Remove worker Anna' })).toBeTruthy());
    expect(within(card(h)).getByRole('button', { name: 'Add certificate for Anna' })).toBeTruthy();
    expect(within(card(h, 1)).getByRole('button', { name: 'Remove worker Ben' })).toBeTruthy();
  });

  it('dates: a blank certificate expiry gives no badge or warning; a medical expiring today shows its badge', () => {
    const h = mountScreen(PersonnelScreen, withPeople(worker('w1', { name: 'Thandi' })));
    fireEvent.click(within(box(h, 'certificates')).getByText('+ Add certificate'));
    const cert = box(h, 'certificates').querySelector<HTMLElement>('[data-cert]')!;
    fireEvent.change(within(cert).getByPlaceholderText('e.g. First Aid Level 1 — cert no.'), {
      target: { value: 'First Aid L1' },
    });
    expect(h.state().people[0].certs[0]).toMatchObject({ label: 'First Aid L1', expiry: '', pages: [] });
    expect(cert.textContent).not.toMatch(/EXPIRE|VALID/);

    const medical = box(h, 'medical');
    fireEvent.change(medical.querySelector('[data-date-field] input')!, { target: { value: todayIso } });
    expect(h.state().people[0].medicalExpiry).toBe(todayIso);
    expect(within(box(h, 'medical')).getByText('EXPIRES TODAY')).toBeTruthy();
    expect(collectExpiries(h.state()).map((item) => item.scope)).toEqual(['Medical certificate']);
  });

  it('appends uploads to the list as it stands at the end and removes a page tile without asking', async () => {
    const h = mountScreen(PersonnelScreen, withPeople(worker('w1', { idPages: ['old'] })), {
      old: 'data:image/png;base64,old',
    });
    let release!: () => void;
    const gate = new Promise<void>((r) => (release = r));
    h.beforeAdd = () => gate;
    pick(box(h, 'id-copy'), [image('front.png'), pdf('scan.pdf'), image('back.png')]);
    fireEvent.change(within(card(h)).getByLabelText('Phone'), { target: { value: '082' } });
    release();
    await waitFor(() => expect(h.state().people[0].idPages).toHaveLength(3));
    expect(h.state().people[0]).toMatchObject({ phone: '082', idPages: ['old', ...h.added] });
    expect(dialogs.alerts).toEqual([expect.stringMatching(/^scan\.pdf: /)]);

    pick(box(h, 'medical'), [image('med.png')]);
    await waitFor(() => expect(h.state().people[0].medicalPages).toEqual([h.added[2]]));

    fireEvent.click(within(box(h, 'id-copy')).getAllByTitle('Remove page')[0]);
    await waitFor(() => expect(h.state().people[0].idPages).toEqual(h.added.slice(0, 2)));
    expect(h.deleted).toEqual(['old']);
    expect(dialogs.questions).toEqual([]);
  });

  it('removes a certificate with its page images at once', async () => {
    const h = mountScreen(
      PersonnelScreen,
      withPeople(
        worker('w1', {
          certs: [
            { id: 'c1', label: 'Heights', pages: ['c1a', 'c1b'], expiry: '' },
            { id: 'c2', label: 'Level 2', pages: ['c2a'], expiry: '' },
          ],
        }),
      ),
    );
    const first = box(h, 'certificates').querySelector<HTMLElement>('[data-cert="c1"]')!;
    fireEvent.click(within(first).getByText('Remove'));
    await waitFor(() => expect(h.state().people[0].certs.map((c) => c.id)).toEqual(['c2']));
    expect(h.deleted).toEqual(['c1a', 'c1b']);
    expect(dialogs.questions).toEqual([]);
  });

  it('asks before removing a worker, naming "this worker" without a name; OK deletes all six images, then the worker', async () => {
    const full = worker('w1', {
      idPages: ['i1', 'i2'],
      medicalPages: ['m1'],
      certs: [
        { id: 'c1', label: '', pages: ['k1'], expiry: '' },
        { id: 'c2', label: '', pages: ['k2'], expiry: '' },
      ],
    });
    const h = mountScreen(PersonnelScreen, withPeople(full, worker('w2', { name: 'Jane' })));
    dialogs.answers = [false];
    fireEvent.click(within(card(h)).getAllByText('Remove')[0]);
    await flush();
    expect(dialogs.questions).toEqual(['Remove this worker and all their documents?']);
    expect(h.state().people).toHaveLength(2);
    expect(h.deleted).toEqual([]);

    const peopleAtDelete: number[] = [];
    h.onDelete = (_id, state) => peopleAtDelete.push(state.people.length);
    dialogs.answers = [true];
    fireEvent.click(within(card(h)).getAllByText('Remove')[0]);
    await waitFor(() => expect(h.state().people.map((p) => p.id)).toEqual(['w2']));
    expect(h.deleted).toEqual(['i1', 'i2', 'm1', 'k1', 'k2']);
    expect(peopleAtDelete.every((n) => n === 2)).toBe(true);

    dialogs.answers = [false];
    fireEvent.click(within(card(h)).getAllByText('Remove')[0]);
    await flush();
    expect(dialogs.questions.at(-1)).toBe('Remove Jane and all their documents?');
  });

  it('deletes the images of a certificate upload whose worker was removed while it ran', async () => {
    const h = mountScreen(
      PersonnelScreen,
      withPeople(worker('w1', { certs: [{ id: 'c1', label: '', pages: [], expiry: '' }] })),
    );
    let release!: () => void;
    const gate = new Promise<void>((r) => (release = r));
    h.beforeAdd = () => gate;
    pick(box(h, 'certificates'), [image('cert.png')]);
    dialogs.answers = [true];
    fireEvent.click(within(card(h)).getAllByText('Remove')[0]);
    await waitFor(() => expect(h.state().people).toEqual([]));
    release();
    await waitFor(() => expect(h.deleted).toEqual(h.added));
    expect(h.added).toHaveLength(1);
  });
});
