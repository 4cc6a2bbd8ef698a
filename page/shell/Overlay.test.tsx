// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { Overlay } from './Overlay';
import { FieldLabel } from './kit';

afterEach(cleanup);

function Page({ first, second }: { first?: boolean; second?: boolean }) {
  return (
    <div>
      <button type="button">+ New safety file</button>
      {first && (
        <Overlay>
          <button type="button">Next</button>
        </Overlay>
      )}
      {second && (
        <Overlay>
          <button type="button">Close</button>
        </Overlay>
      )}
    </div>
  );
}

const layerOf = (name: string) => screen.getByRole('button', { name }).closest('[data-overlay]');
const inert = (element: Element | null) => element?.hasAttribute('inert');

describe('Overlay', () => {
  it('makes the page behind inert and still while open, and gives both back when closed', () => {
    const { container, rerender } = render(<Page first />);
    expect(inert(container)).toBe(true);
    expect(inert(layerOf('Next'))).toBe(false);
    expect(document.documentElement.style.overflow).toBe('hidden');
    rerender(<Page />);
    expect(inert(container)).toBe(false);
    expect(document.documentElement.style.overflow).toBe('');
  });

  it('with two open only the newest takes input; closing it hands input back to the one under it', () => {
    const { container, rerender } = render(<Page first />);
    rerender(<Page first second />);
    expect([inert(container), inert(layerOf('Next')), inert(layerOf('Close'))]).toEqual([true, true, false]);
    rerender(<Page first />);
    expect([inert(container), inert(layerOf('Next'))]).toEqual([true, false]);
    expect(document.documentElement.style.overflow).toBe('hidden');
  });

  it('leaves alone an element that was inert before it opened', () => {
    const other = document.body.appendChild(document.createElement('div'));
    other.setAttribute('inert', '');
    const { rerender } = render(<Page first />);
    rerender(<Page />);
    expect(inert(other)).toBe(true);
    other.remove();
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

  it('a layer without a control focuses its dialog', () => {
    render(
      <Overlay>
        <div role="dialog" aria-label="Checking">
          Checking for updates…
        </div>
      </Overlay>,
    );
    expect(document.activeElement).toBe(screen.getByRole('dialog'));
  });

  it('opens on the first field, not on the info marker of its label', () => {
    render(
      <Overlay>
        <FieldLabel hint="Exactly as registered.">Registered company name</FieldLabel>
        <input aria-label="Registered company name" />
      </Overlay>,
    );
    expect(document.activeElement).toBe(screen.getByRole('textbox', { name: 'Registered company name' }));
  });

  it('Escape reaches only the newest layer, only one that offers it, and not when a control inside used it', () => {
    const under = vi.fn();
    const top = vi.fn();
    const { rerender } = render(
      <Overlay onEscape={under}>
        <button type="button">Next</button>
      </Overlay>,
    );
    fireEvent.keyDown(document.activeElement!, { key: 'Escape' });
    expect(under).toHaveBeenCalledTimes(1);
    const stops = (event: { stopPropagation: () => void }) => event.stopPropagation();
    rerender(
      <>
        <Overlay onEscape={under}>
          <button type="button">Next</button>
        </Overlay>
        <Overlay onEscape={top}>
          <button type="button" onKeyDown={stops}>
            Calendar
          </button>
        </Overlay>
      </>,
    );
    fireEvent.keyDown(document.activeElement!, { key: 'Escape' });
    expect([under.mock.calls.length, top.mock.calls.length]).toEqual([1, 0]);
    rerender(
      <>
        <Overlay onEscape={under}>
          <button type="button">Next</button>
        </Overlay>
        <Overlay>
          <button type="button">Wizard</button>
        </Overlay>
      </>,
    );
    fireEvent.keyDown(screen.getByRole('button', { name: 'Wizard' }), { key: 'Escape' });
    expect(under).toHaveBeenCalledTimes(1);
  });
});
