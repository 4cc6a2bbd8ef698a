// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import type { UpdateState } from '../shell/screenProps';
import { UpdateResultDialog } from './UpdateResultDialog';
import { ProblemReportDialog } from './ProblemReportDialog';
import { reportEndpoint } from './maker';
import { reportSent } from './problemReport';

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

function renderUpdate(state: UpdateState) {
  const onClose = vi.fn();
  const onRetry = vi.fn();
  const view = render(<UpdateResultDialog state={state} onClose={onClose} onRetry={onRetry} />);
  // dialogs are drawn over the page, outside the element they are rendered from
  return { ...view, container: view.baseElement, onClose, onRetry };
}

const newer = { ok: true, version: '6.4', notes: '', current: '6.3.3', isNewer: true } as const;

describe('UpdateResultDialog', () => {
  it('waits with a Close button', () => {
    const { onClose } = renderUpdate({ checking: true });
    expect(screen.getByText('Checking for updates…')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(onClose).toHaveBeenCalledOnce();
  });

  it('shows a newer version, its notes as text, and opens an https link outside the page', () => {
    const opened = vi.fn();
    vi.stubGlobal('open', opened);
    vi.spyOn(console, 'warn').mockImplementation(() => {}); // no host here: the browser fallback opens it
    const { container } = renderUpdate({ ...newer, url: 'https://dl.example/pvn', notes: '<b>Faster</b> printing' });
    expect(screen.getByText('A new version is available.')).toBeTruthy();
    expect(container.textContent).toContain('Current version6.3.3');
    expect(container.textContent).toContain('Latest version6.4');
    expect(container.querySelector('[data-update-notes]')?.textContent).toBe('<b>Faster</b> printing');
    expect(container.querySelector('b')).toBeNull();
    fireEvent.click(screen.getByText('Download Update'));
    return waitFor(() =>
      expect(opened).toHaveBeenCalledWith('https://dl.example/pvn', '_blank', 'noopener,noreferrer'),
    );
  });

  it.each([undefined, '', 'http://dl.example/pvn', 'javascript:alert(1)', 'not a url'])(
    'offers no download for the link %s, and no notes paragraph without notes',
    (url) => {
      const { container } = renderUpdate({ ...newer, url });
      expect(screen.queryByText('Download Update')).toBeNull();
      expect(container.querySelector('[data-update-notes]')).toBeNull();
    },
  );

  it('tells the running version when it is the latest', () => {
    renderUpdate({ ok: true, version: '6.2', notes: 'old', current: '6.3.3', isNewer: false });
    expect(screen.getByText('You are running the latest version (6.3.3).')).toBeTruthy();
  });

  it('shows a failure with Retry', () => {
    const { onRetry } = renderUpdate({ ok: false, error: 'Server unavailable' });
    expect(screen.getByText('Server unavailable')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    expect(onRetry).toHaveBeenCalledOnce();
  });

  it('closes on a click on the layer, not inside the card', () => {
    const { onClose, container } = renderUpdate({ checking: true });
    fireEvent.click(screen.getByText('Checking for updates…'));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(container.querySelector('[data-dialog-layer]')!);
    expect(onClose).toHaveBeenCalledOnce();
  });
});

describe('ProblemReportDialog', () => {
  const sendButton = () => screen.getByRole('button', { name: /Send Report|Sending…/ }) as HTMLButtonElement;
  const typeMessage = (value: string) =>
    fireEvent.change(screen.getByPlaceholderText('Describe the problem…'), { target: { value } });

  it('keeps Send Report disabled for an empty or blank message', () => {
    render(<ProblemReportDialog onClose={() => {}} />);
    expect(sendButton().disabled).toBe(true);
    typeMessage('   \n ');
    expect(sendButton().disabled).toBe(true);
    typeMessage(' x ');
    expect(sendButton().disabled).toBe(false);
  });

  it('sends once, shows Sending… meanwhile, then the result with a Close in place of the form', async () => {
    let answer!: (response: Response) => void;
    const fetchStub = vi.fn(() => new Promise<Response>((resolve) => (answer = resolve)));
    vi.stubGlobal('fetch', fetchStub);
    const onClose = vi.fn();
    render(<ProblemReportDialog onClose={onClose} />);
    typeMessage('  fails to print  ');
    fireEvent.change(screen.getByPlaceholderText('name@company.co.za'), { target: { value: 'me@site.example' } });
    fireEvent.click(sendButton());
    expect(sendButton().textContent).toBe('Sending…');
    expect(sendButton().disabled).toBe(true);
    const [url, init] = fetchStub.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toBe(reportEndpoint);
    expect(JSON.parse(init.body as string)).toMatchObject({ message: '  fails to print  ', email: 'me@site.example' });
    await act(async () => answer(new Response(JSON.stringify({ ok: true }), { status: 200 })));
    expect(screen.getByText(reportSent)).toBeTruthy();
    expect(screen.queryByRole('button', { name: /Send Report/ })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(onClose).toHaveBeenCalledOnce();
  });

  it('adds picked files under the limit, names the one over it, and removes an attachment', async () => {
    const alerts = vi.fn();
    vi.stubGlobal('alert', alerts);
    const { baseElement: container } = render(<ProblemReportDialog onClose={() => {}} />);
    const input = container.querySelector('[data-attachment-input]') as HTMLInputElement;
    const exact = new File([new Uint8Array(5 * 1024 * 1024)], 'exact.bin');
    const over = new File([new Uint8Array(5 * 1024 * 1024 + 1)], 'over.bin');
    const small = new File(['hello'], 'note.txt', { type: 'text/plain' });
    Object.defineProperty(input, 'files', { value: [exact, over, small], configurable: true });
    fireEvent.change(input);
    expect(alerts).toHaveBeenCalledWith('over.bin exceeds 5 MB limit.');
    await waitFor(() => expect(container.querySelectorAll('[data-attachment]')).toHaveLength(2));
    const names = [...container.querySelectorAll('[data-attachment] span')].map((s) => s.textContent).sort();
    expect(names).toEqual(['📎 exact.bin', '📎 note.txt']);
    fireEvent.click(screen.getByRole('button', { name: 'Remove note.txt' }));
    expect(container.querySelectorAll('[data-attachment]')).toHaveLength(1);
    expect(input.value).toBe('');
  });
});
