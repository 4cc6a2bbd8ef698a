// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';

const { say } = vi.hoisted(() => ({ say: vi.fn() }));
vi.mock('../../shell/messages', () => ({ say }));
// A browser decodes images, the test environment does not: the intake is stood in for.
vi.mock('../../storage/images', async (importOriginal) => {
  const { intakeStandIn } = await import('../shared/intakeStandIn');
  return intakeStandIn(await importOriginal());
});

import { brandImageRefusal } from '../../storage/images';
import { defaultCompany, freshCompany } from '../../records/company';
import type { CompanyProfile, FilesMap } from '../../records/records';
import { SetupWizard } from './SetupWizard';

afterEach(() => {
  cleanup();
  say.mockClear();
});

function Harness({
  onDone,
  company = freshCompany(),
}: {
  onDone: (c: CompanyProfile) => void;
  company?: CompanyProfile;
}) {
  const [files, setFiles] = useState<FilesMap>({});
  const onFileAdd = async (id: string, url: string) => setFiles((f) => ({ ...f, [id]: url }));
  return (
    <>
      <SetupWizard company={company} files={files} onFileAdd={onFileAdd} onDone={onDone} />
      <output data-testid="stored">{Object.values(files).join(' ')}</output>
    </>
  );
}

const input = (placeholder: string) => screen.getByPlaceholderText(placeholder) as HTMLInputElement;
const type = (placeholder: string, text: string) => fireEvent.change(input(placeholder), { target: { value: text } });
const button = (text: string) => screen.getByText(text) as HTMLButtonElement;
const pick = async (member: string, file: File) => {
  const picker = document.querySelector(`[data-brand=${member}] input[type=file]`) as HTMLInputElement;
  await act(async () => {
    fireEvent.change(picker, { target: { files: [file] } });
  });
};
const png = (name: string) => new File(['x'], name, { type: 'image/png' });

describe('SetupWizard', () => {
  it('opens the next step only past the name gate, and the prefix placeholder follows the name', () => {
    render(<Harness onDone={vi.fn()} />);
    expect(screen.getByText('First-time setup · step 1 of 3')).toBeTruthy();
    expect(input('CO-SF')).toBeTruthy();
    expect(screen.getByLabelText('Region (for emergency contacts)')).toBeTruthy();
    for (const [name, open] of [
      ['A', false],
      ['  A  ', false],
      [' AB ', true],
    ] as const) {
      type('e.g. ABC Contractors (Pty) Ltd', name);
      expect(button('Next').disabled).toBe(!open);
    }
    type('e.g. ABC Contractors (Pty) Ltd', 'ABC Contractors (Pty) Ltd');
    expect(input('ACP-SF')).toBeTruthy();
  });

  it('walks the three steps, keeps what was typed on the way back, and hands over the finished profile', async () => {
    const onDone = vi.fn();
    render(<Harness onDone={onDone} />);
    type('e.g. ABC Contractors (Pty) Ltd', ' AB ');
    fireEvent.click(button('Next'));
    expect(screen.getByText('Key people')).toBeTruthy();
    expect(button('Next').disabled).toBe(true);
    expect(input('Managing Director').value).toBe('Managing Director');
    type('e.g. Thabo Mokoena', 'Jo');
    expect(document.querySelectorAll('[data-contact-row]')).toHaveLength(4);
    fireEvent.click(button('+ Add contact'));
    const services = screen.getAllByPlaceholderText('Service');
    expect(services).toHaveLength(5);
    fireEvent.change(services[4], { target: { value: 'Private ambulance' } });
    fireEvent.click(button('Back'));
    expect(input('e.g. ABC Contractors (Pty) Ltd').value).toBe(' AB ');
    fireEvent.click(button('Next'));
    expect(input('e.g. Thabo Mokoena').value).toBe('Jo');
    fireEvent.click(button('Next'));
    expect(screen.getByText('Branding — logo & signature')).toBeTruthy();
    expect(screen.getAllByText('No image loaded')).toHaveLength(2);
    fireEvent.click(button('Finish setup →'));
    const done: CompanyProfile = onDone.mock.calls[0][0];
    expect(done).toMatchObject({
      completed: true,
      name: ' AB ',
      short: 'AB',
      prefix: 'A-SF',
      ceoName: 'Jo',
      logoId: '',
    });
    expect(done.regionalContacts).toEqual([
      ...defaultCompany.regionalContacts,
      { service: 'Private ambulance', number: '' },
    ]);
  });

  it('Next and Back put the focus on the new step: its first field, or its heading where it has none', () => {
    render(<Harness onDone={vi.fn()} />);
    expect(document.activeElement).toBe(input('e.g. ABC Contractors (Pty) Ltd'));
    type('e.g. ABC Contractors (Pty) Ltd', 'ABC Contractors (Pty) Ltd');
    fireEvent.click(button('Next'));
    expect(document.activeElement).toBe(input('e.g. Thabo Mokoena'));
    type('e.g. Thabo Mokoena', 'Jo');
    fireEvent.click(button('Next'));
    expect(document.activeElement).toBe(screen.getByRole('heading', { name: 'Branding — logo & signature' }));
    fireEvent.click(button('Back'));
    expect(document.activeElement).toBe(input('e.g. Thabo Mokoena'));
    fireEvent.click(button('Back'));
    expect(document.activeElement).toBe(input('e.g. ABC Contractors (Pty) Ltd'));
  });

  it('uploads, refuses, removes and replaces the logo; a replaced image stays in the store', async () => {
    const onDone = vi.fn();
    render(<Harness onDone={onDone} company={{ ...freshCompany(), name: 'AB', ceoName: 'Jo' }} />);
    fireEvent.click(button('Next'));
    fireEvent.click(button('Next'));
    await pick('logoId', png('first.png'));
    expect(screen.getByAltText('Company logo').getAttribute('src')).toBe('data:image/png;base64,first.png');
    expect(screen.getByText('Replace image')).toBeTruthy();

    await pick('logoId', new File(['%PDF'], 'logo.pdf', { type: 'application/pdf' }));
    expect(say.mock.calls).toEqual([[brandImageRefusal]]);
    expect(screen.getByAltText('Company logo').getAttribute('src')).toBe('data:image/png;base64,first.png');

    fireEvent.click(button('Remove'));
    expect(screen.queryByAltText('Company logo')).toBeNull();
    expect(screen.getAllByText('Upload image')).toHaveLength(2);
    await pick('logoId', png('second.png'));
    fireEvent.click(button('Finish setup →'));
    const done: CompanyProfile = onDone.mock.calls[0][0];
    expect(screen.getByTestId('stored').textContent).toBe(
      'data:image/png;base64,first.png data:image/png;base64,second.png',
    );
    expect(done.logoId).not.toBe('');
    expect(done.sigId).toBe('');
    expect(screen.getByAltText('Company logo').getAttribute('src')).toBe('data:image/png;base64,second.png');
  });

  it('waits with the finish until a running upload is stored, keeping what was typed meanwhile', async () => {
    let release = () => {};
    const onFileAdd = () => new Promise<void>((resolve) => (release = resolve));
    const onDone = vi.fn();
    render(
      <SetupWizard
        company={{ ...freshCompany(), name: 'AB', ceoName: 'Jo' }}
        files={{}}
        onFileAdd={onFileAdd}
        onDone={onDone}
      />,
    );
    fireEvent.click(button('Next'));
    fireEvent.click(button('Next'));
    await pick('sigId', png('sig.png'));
    expect(button('Finish setup →').disabled).toBe(true);
    fireEvent.click(button('Back'));
    type('Managing Director', 'Director');
    fireEvent.click(button('Next'));
    await act(async () => release());
    fireEvent.click(button('Finish setup →'));
    expect(onDone.mock.calls[0][0]).toMatchObject({ ceoTitle: 'Director', logoId: '' });
    expect(onDone.mock.calls[0][0].sigId).toMatch(/^f/);
  });

  it('starts from the given profile laid over the defaults', () => {
    const stored = { ...freshCompany(), name: 'Stored Co', regionalContacts: [] } as CompanyProfile;
    render(<Harness onDone={vi.fn()} company={stored} />);
    expect(input('e.g. ABC Contractors (Pty) Ltd').value).toBe('Stored Co');
    fireEvent.click(button('Next'));
    expect(screen.queryAllByPlaceholderText('Service')).toHaveLength(0);
  });
});
