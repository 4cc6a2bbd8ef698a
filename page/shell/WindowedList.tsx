// A long list of cards of which only those near the window are in the page: a risk assessment may hold
// thousands of rows, and thousands of cards of inputs make every key and the opening of the screen slow. The
// cards above and below the window are stood in for by empty blocks of their height (measured once drawn,
// estimated before), so the page keeps its scroll length. The card that holds the keyboard focus stays in the
// page wherever it is, so typing is never cut off by a scroll.
import { Fragment, useCallback, useEffect, useLayoutEffect, useRef, useState, type ReactNode, type Ref } from 'react';

/** What the element drawn for an item carries, so that its height can be measured. */
export interface WindowedHolder {
  ref: Ref<HTMLElement>;
  'data-window-item': string;
}

interface WindowedListProps<T extends { id: string }> {
  items: readonly T[];
  /** The height a card is taken to have before it has been drawn, margins included. */
  estimate: number;
  /** The item's element, carrying `holder` on its outermost element (margins inside it are not measured). */
  renderItem: (item: T, index: number, holder: WindowedHolder) => ReactNode;
  /** The element that holds the items: a block, or the body of a table whose rows are the items. */
  as?: 'div' | 'tbody';
  /** The empty block standing in for items out of the window (a table row in a table body). */
  renderGap?: (height: number, key: string) => ReactNode;
  /** An item drawn wherever it is, like the focused one (one about to be scrolled to and focused). */
  keepId?: string | null;
}

const blockGap = (height: number, key: string) => <div key={key} aria-hidden="true" style={{ height }} />;

// How far beyond the window, in window heights, cards are drawn ahead of a scroll.
const overscanScreens = 1.5;

export function WindowedList<T extends { id: string }>({
  items,
  estimate,
  renderItem,
  as = 'div',
  renderGap = blockGap,
  keepId = null,
}: WindowedListProps<T>) {
  const container = useRef<HTMLElement>(null);
  const heights = useRef(new Map<string, number>());
  const focusedId = useRef<string | null>(null);
  const [range, setRange] = useState<{ start: number; end: number }>(() => ({
    start: 0,
    end: Math.min(items.length, Math.ceil((window.innerHeight * (1 + overscanScreens)) / estimate)),
  }));
  const itemsRef = useRef(items);
  itemsRef.current = items;

  const heightOf = useCallback((id: string) => heights.current.get(id) ?? estimate, [estimate]);

  // Which cards lie within the window and the overscan around it.
  const update = useCallback(() => {
    const element = container.current;
    if (!element) return;
    const list = itemsRef.current;
    const top = element.getBoundingClientRect().top;
    const overscan = window.innerHeight * overscanScreens;
    const from = -top - overscan;
    const to = -top + window.innerHeight + overscan;
    let y = 0;
    let start = list.length;
    let end = list.length;
    for (let i = 0; i < list.length; i++) {
      const h = heightOf(list[i].id);
      if (start === list.length && y + h > from) start = i;
      if (y >= to) {
        end = i;
        break;
      }
      y += h;
    }
    if (start > end) start = end;
    setRange((was) => (was.start === start && was.end === end ? was : { start, end }));
  }, [heightOf]);

  const frame = useRef(0);
  const scheduleUpdate = useCallback(() => {
    if (frame.current) return;
    frame.current = requestAnimationFrame(() => {
      frame.current = 0;
      update();
    });
  }, [update]);

  useEffect(() => {
    // Capture: a scroll of any container the list sits in moves it too.
    document.addEventListener('scroll', scheduleUpdate, { capture: true, passive: true });
    window.addEventListener('resize', scheduleUpdate);
    return () => {
      document.removeEventListener('scroll', scheduleUpdate, { capture: true });
      window.removeEventListener('resize', scheduleUpdate);
      if (frame.current) cancelAnimationFrame(frame.current);
      frame.current = 0;
    };
  }, [scheduleUpdate]);

  // A card drawn for the first time, or grown or shrunk (text wrapping, a text area resized), gives its height.
  const observer = useRef<ResizeObserver | null>(null);
  if (observer.current === null && typeof ResizeObserver !== 'undefined') {
    observer.current = new ResizeObserver((entries) => {
      let changed = false;
      for (const entry of entries) {
        const element = entry.target as HTMLElement;
        const id = element.dataset.windowItem;
        if (id === undefined || !element.isConnected) continue;
        const h = element.offsetHeight;
        if (h > 0 && heights.current.get(id) !== h) {
          heights.current.set(id, h);
          changed = true;
        }
      }
      if (changed) scheduleUpdate();
    });
  }
  useEffect(() => () => observer.current?.disconnect(), []);
  const measure = useCallback((element: HTMLElement | null) => {
    if (element) observer.current?.observe(element);
  }, []);
  // One holder per item, the same object from one draw to the next, so that a memoised card that takes it as a
  // prop draws again only when its own item changes.
  const holders = useRef(new Map<string, WindowedHolder>());
  const holderOf = (id: string): WindowedHolder => {
    let holder = holders.current.get(id);
    if (holder === undefined) {
      holder = { ref: measure, 'data-window-item': id };
      holders.current.set(id, holder);
    }
    return holder;
  };

  // A change of the list (rows added, removed, moved) may change what lies in the window.
  useLayoutEffect(() => {
    update();
  }, [items.length, update]);

  const shown = new Set<number>();
  for (let i = range.start; i < Math.min(range.end, items.length); i++) shown.add(i);
  const focusedIndex = focusedId.current === null ? -1 : items.findIndex((item) => item.id === focusedId.current);
  if (focusedIndex >= 0) shown.add(focusedIndex);
  const keptIndex = keepId === null ? -1 : items.findIndex((item) => item.id === keepId);
  if (keptIndex >= 0) shown.add(keptIndex);
  const indices = [...shown].sort((a, b) => a - b);

  const out: ReactNode[] = [];
  const spacer = (from: number, to: number) => {
    let h = 0;
    for (let i = from; i < to; i++) h += heightOf(items[i].id);
    out.push(renderGap(h, `gap-${from}`));
  };
  let next = 0;
  for (const i of indices) {
    if (i > next) spacer(next, i);
    const item = items[i];
    out.push(<Fragment key={item.id}>{renderItem(item, i, holderOf(item.id))}</Fragment>);
    next = i + 1;
  }
  if (next < items.length) spacer(next, items.length);

  const Container = as;
  return (
    <Container
      ref={container as Ref<HTMLDivElement & HTMLTableSectionElement>}
      onFocus={(event) => {
        const holder = (event.target as HTMLElement).closest<HTMLElement>('[data-window-item]');
        focusedId.current = holder?.dataset.windowItem ?? null;
      }}
      onBlur={(event) => {
        const next = event.relatedTarget as HTMLElement | null;
        if (!next || !container.current?.contains(next)) focusedId.current = null;
      }}
    >
      {out}
    </Container>
  );
}
