import { useId, type KeyboardEvent, type ReactNode } from 'react';
import { theme } from './theme';

export interface TabsProps<K extends string> {
  /** The name of the row of tabs. */
  label: string;
  tabs: readonly { key: K; label: string }[];
  /** The open tab. */
  open: K;
  onOpen: (key: K) => void;
  /** What the open tab shows. */
  children?: ReactNode;
}

/**
 * A row of tabs over the panel of the open one. They work as tabs do: only the open tab is in the Tab order,
 * and the arrow keys (Home, End) open the next or previous one (the first, the last) and move the focus to it.
 * The panel is named by its tab.
 */
export function Tabs<K extends string>({ label, tabs, open, onOpen, children }: TabsProps<K>) {
  const id = useId();
  const tabId = (key: K) => `${id}tab-${key}`;
  const panelId = `${id}panel`;
  const onKey = (event: KeyboardEvent<HTMLButtonElement>) => {
    const at = tabs.findIndex((tab) => tab.key === open);
    const moves: Record<string, number> = {
      ArrowRight: (at + 1) % tabs.length,
      ArrowLeft: (at - 1 + tabs.length) % tabs.length,
      Home: 0,
      End: tabs.length - 1,
    };
    if (!Object.hasOwn(moves, event.key)) return;
    event.preventDefault();
    const next = tabs[moves[event.key]].key;
    onOpen(next);
    document.getElementById(tabId(next))?.focus();
  };
  return (
    <>
      <div role="tablist" aria-label={label} style={{ display: 'flex', gap: 4 }}>
        {tabs.map(({ key, label: tabLabel }) => (
          <button
            key={key}
            type="button"
            role="tab"
            id={tabId(key)}
            aria-selected={open === key}
            aria-controls={panelId}
            tabIndex={open === key ? 0 : -1}
            onClick={() => onOpen(key)}
            onKeyDown={onKey}
            style={{
              fontFamily: theme.sans,
              fontSize: 13.5,
              fontWeight: 700,
              padding: '10px 16px',
              cursor: 'pointer',
              border: `1px solid ${theme.line}`,
              borderBottom: 'none',
              borderRadius: '3px 3px 0 0',
              background: open === key ? theme.surface : theme.bg,
              color: open === key ? theme.navy : theme.sub,
            }}
          >
            {tabLabel}
          </button>
        ))}
      </div>
      <div
        role="tabpanel"
        id={panelId}
        aria-labelledby={tabId(open)}
        style={{
          background: theme.surface,
          border: `1px solid ${theme.line}`,
          padding: 18,
          borderRadius: '0 3px 3px 3px',
        }}
      >
        {children}
      </div>
    </>
  );
}
