// @vitest-environment jsdom
import { act, cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { memo } from 'react';
import { WindowedList, type WindowedHolder } from './WindowedList';

const items = Array.from({ length: 500 }, (_, i) => ({ id: `r${i}` }));
let listTop = 0;

beforeEach(() => {
  vi.spyOn(window, 'innerHeight', 'get').mockReturnValue(400);
  // jsdom lays nothing out: the list's top is where the test says the page is scrolled to.
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(() => {
    const top = listTop;
    return { top, bottom: top, left: 0, right: 0, width: 0, height: 0, x: 0, y: top, toJSON: () => ({}) } as DOMRect;
  });
  vi.spyOn(window, 'requestAnimationFrame').mockImplementation((run) => {
    queueMicrotask(() => run(0));
    return 1;
  });
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

function open(keepId: string | null = null) {
  const view = render(
    <div>
      <WindowedList
        items={items}
        estimate={50}
        keepId={keepId}
        renderItem={(item, _i, holder) => (
          <div {...holder} ref={holder.ref as never}>
            <input aria-label={item.id} />
          </div>
        )}
      />
    </div>,
  );
  const list = view.container.firstElementChild!.firstElementChild as HTMLElement;
  return {
    drawn: () =>
      Array.from(list.querySelectorAll('[data-window-item]')).map((e) => (e as HTMLElement).dataset.windowItem),
    height: () =>
      Array.from(list.children).reduce(
        (sum, child) =>
          sum + (parseFloat((child as HTMLElement).style.height) || (child.hasAttribute('data-window-item') ? 50 : 0)),
        0,
      ),
    scrollTo: (y: number) =>
      act(async () => {
        listTop = -y;
        document.dispatchEvent(new Event('scroll'));
        await Promise.resolve();
      }),
  };
}

it('draws only the items near the window, and stands in for the rest at their height', async () => {
  listTop = 0;
  const list = open();
  expect(list.drawn()).toEqual(items.slice(0, 20).map((i) => i.id)); // 400 px and 1.5 windows below, 50 px each
  expect(list.height()).toBe(500 * 50);

  await list.scrollTo(10_000); // item 200 at the top of the window
  expect(list.drawn()[0]).toBe('r188');
  expect(list.drawn()).toContain('r200');
  expect(list.drawn().at(-1)).toBe('r219');
  expect(list.height()).toBe(500 * 50);
});

it('keeps the focused item, and the one asked for, drawn wherever the window goes', async () => {
  listTop = 0;
  const list = open('r450');
  expect(list.drawn()).toContain('r450');
  const input = document.querySelector<HTMLInputElement>('[aria-label="r3"]')!;
  fireEvent.focus(input);
  await list.scrollTo(15_000);
  expect(list.drawn()).toEqual(expect.arrayContaining(['r3', 'r300', 'r450']));
  expect(document.querySelector('[aria-label="r3"]')).toBe(input);
  fireEvent.blur(input);
  await list.scrollTo(15_050);
  expect(list.drawn()).not.toContain('r3');
  expect(list.height()).toBe(500 * 50);
});

it('hands each item the same holder from one draw to the next, so a memoised card whose item is unchanged is not drawn again', () => {
  listTop = 0;
  const drawn: string[] = [];
  const Card = memo(function Card({ item, holder }: { item: { id: string; text: string }; holder: WindowedHolder }) {
    drawn.push(item.id);
    return (
      <div {...holder} ref={holder.ref as never}>
        <input aria-label={item.id} value={item.text} readOnly />
      </div>
    );
  });
  const list = (rows: { id: string; text: string }[]) => (
    <WindowedList items={rows} estimate={50} renderItem={(item, _i, holder) => <Card item={item} holder={holder} />} />
  );
  const rows = items.slice(0, 30).map((item) => ({ ...item, text: '' }));
  const view = render(list(rows));
  drawn.length = 0;
  view.rerender(list(rows.map((row) => (row.id === 'r2' ? { ...row, text: 'typed' } : row))));
  expect(drawn).toEqual(['r2']);
  expect(document.querySelector<HTMLInputElement>('[aria-label="r2"]')!.value).toBe('typed');
});
