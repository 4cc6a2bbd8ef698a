// @vitest-environment jsdom
// jsdom neither draws the top layer nor makes the page behind a modal dialog inert: the browser tests check
// those. These check what the frame itself does.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { ModalFrame, type ModalFrameProps } from './ModalFrame';
import { noPrintClass } from './printClasses';
import { FieldLabel } from './kit';

afterEach(cleanup);

function Frame(props: Omit<ModalFrameProps, 'layerStyle' | 'boxStyle' | 'label'> & { label?: string }) {
  return <ModalFrame label="Frame" layerStyle={{}} boxStyle={{}} {...props} />;
}

function Page({ first, second }: { first?: boolean; second?: boolean }) {
  return (
    <div>
      <button type="button">+ New safety file</button>
      {first && (
        <Frame label="First">
          <button type="button">Next</button>
        </Frame>
      )}
      {second && (
        <Frame label="Second">
          <button type="button">Close</button>
        </Frame>
      )}
    </div>
  );
}

const dialog = (name: string) => screen.getByRole('dialog', { name }) as HTMLDialogElement;

describe('ModalFrame', () => {
  it('opens a screen-only modal dialog named by its label and holds the page still until the last one closes', () => {
    const { rerender } = render(<Page first />);
    const first = dialog('First');
    expect([first.open, first.parentElement, first.classList.contains(noPrintClass)]).toEqual([
      true,
      document.body,
      true,
    ]);
    expect(document.documentElement.style.overflow).toBe('hidden');
    rerender(<Page first second />);
    rerender(<Page first />);
    expect(document.documentElement.style.overflow).toBe('hidden');
    rerender(<Page />);
    expect(first.open).toBe(false);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(document.documentElement.style.overflow).toBe('');
  });

  it('takes the focus on opening and gives it back to the opener on closing', () => {
    const { rerender } = render(<Page />);
    const opener = screen.getByRole('button', { name: '+ New safety file' });
    opener.focus();
    rerender(<Page first />);
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Next' }));
    rerender(<Page first second />);
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Close' }));
    rerender(<Page first />);
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Next' }));
    rerender(<Page />);
    expect(document.activeElement).toBe(opener);
  });

  it('a frame without a control focuses its dialog', () => {
    render(<Frame label="Checking">Checking for updates…</Frame>);
    expect(document.activeElement).toBe(dialog('Checking'));
  });

  it('opens on the first field, not on the info marker of its label', () => {
    render(
      <Frame>
        <FieldLabel hint="Exactly as registered.">Registered company name</FieldLabel>
        <input aria-label="Registered company name" />
      </Frame>,
    );
    expect(document.activeElement).toBe(screen.getByRole('textbox', { name: 'Registered company name' }));
  });

  it('Escape reaches only the newest frame, only one that offers it, and not when a control inside used it', () => {
    const under = vi.fn();
    const top = vi.fn();
    const { rerender } = render(
      <Frame onEscape={under}>
        <button type="button">Next</button>
      </Frame>,
    );
    fireEvent.keyDown(document.activeElement!, { key: 'Escape' });
    expect(under).toHaveBeenCalledTimes(1);
    const uses = (event: { preventDefault: () => void }) => event.preventDefault();
    rerender(
      <>
        <Frame onEscape={under}>
          <button type="button">Next</button>
        </Frame>
        <Frame onEscape={top}>
          <button type="button" onKeyDown={uses}>
            Calendar
          </button>
        </Frame>
      </>,
    );
    fireEvent.keyDown(document.activeElement!, { key: 'Escape' });
    expect([under.mock.calls.length, top.mock.calls.length]).toEqual([1, 0]);
    rerender(
      <>
        <Frame onEscape={under}>
          <button type="button">Next</button>
        </Frame>
        <Frame>
          <button type="button">Wizard</button>
        </Frame>
      </>,
    );
    // the engine's own Escape, which would close the dialog behind the frame's back, is held back even here
    expect(fireEvent.keyDown(screen.getByRole('button', { name: 'Wizard' }), { key: 'Escape' })).toBe(false);
    expect(under).toHaveBeenCalledTimes(1);
  });
});
