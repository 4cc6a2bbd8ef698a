// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ImagePickButton, PageThumbnails } from './pageImages';

afterEach(cleanup);

const captions = (container: HTMLElement) =>
  Array.from(container.querySelectorAll('[data-page-tile]')).map((tile) => tile.lastElementChild?.textContent);

describe('PageThumbnails', () => {
  it('renders nothing for an empty or missing list', () => {
    expect(render(<PageThumbnails pages={[]} files={{}} />).container.innerHTML).toBe('');
    expect(render(<PageThumbnails files={{}} />).container.innerHTML).toBe('');
  });

  it('shows "page N" in place of a missing image, still captioned and removable', () => {
    const onRemove = vi.fn();
    const { container } = render(
      <PageThumbnails pages={['a', 'b']} files={{ a: 'data:image/png;base64,AA' }} onRemove={onRemove} />,
    );
    expect(screen.getByAltText('page 1').getAttribute('src')).toBe('data:image/png;base64,AA');
    expect(screen.queryByAltText('page 2')).toBeNull();
    expect(screen.getByText('page 2')).toBeTruthy();
    expect(captions(container)).toEqual(['p1', 'p2']);
    fireEvent.click(screen.getAllByTitle('Remove page')[1]);
    expect(onRemove).toHaveBeenCalledWith('b');
  });

  it('renumbers the pages behind a removed one and offers no remove without a handler', () => {
    const { container, rerender } = render(<PageThumbnails pages={['a', 'b', 'c']} files={{}} />);
    expect(screen.queryByTitle('Remove page')).toBeNull();
    rerender(<PageThumbnails pages={['a', 'c']} files={{}} />);
    expect(captions(container)).toEqual(['p1', 'p2']);
    expect(screen.getByText('page 2')).toBeTruthy();
  });
});

describe('ImagePickButton', () => {
  const setup = (onFiles = vi.fn(), multiple?: boolean) => {
    const { container } = render(<ImagePickButton label="Upload pages" onFiles={onFiles} multiple={multiple} />);
    const input = container.querySelector('input[type=file]') as HTMLInputElement;
    return { input, onFiles };
  };

  it('opens the image picker from the button, several files by default, one when asked', () => {
    const { input } = setup();
    expect(input.accept).toBe('image/*');
    expect(input.multiple).toBe(true);
    const click = vi.spyOn(input, 'click');
    fireEvent.click(screen.getByText('Upload pages'));
    expect(click).toHaveBeenCalled();
    cleanup();
    expect(setup(vi.fn(), false).input.multiple).toBe(false);
  });

  it('hands on the chosen files in order and clears the choice; a cancelled pick calls nothing', () => {
    const { input, onFiles } = setup();
    const assigned: string[] = [];
    Object.defineProperty(input, 'value', { configurable: true, get: () => '', set: (v: string) => assigned.push(v) });
    const a = new File(['a'], 'a.png', { type: 'image/png' });
    const b = new File(['b'], 'b.pdf', { type: 'application/pdf' });
    fireEvent.change(input, { target: { files: [a, b] } });
    expect(onFiles).toHaveBeenCalledTimes(1);
    expect(onFiles.mock.calls[0][0]).toEqual([a, b]);
    expect(assigned).toEqual(['']);
    fireEvent.change(input, { target: { files: [] } });
    expect(onFiles).toHaveBeenCalledTimes(1);
  });
});
