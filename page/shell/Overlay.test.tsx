// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import { Overlay } from './Overlay';

afterEach(cleanup);

function Page({ first, second }: { first?: boolean; second?: boolean }) {
  return (
    <div>
      <button type="button">+ New safety file</button>
      {first && <Overlay><button type="button">Next</button></Overlay>}
      {second && <Overlay><button type="button">Close</button></Overlay>}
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
});
