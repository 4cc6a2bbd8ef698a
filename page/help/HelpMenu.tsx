// The "Help ▾" dropdown of the dashboard's header: the user guide, the problem report, the update check and
// the about box. Every item closes the menu before it acts; a press anywhere outside the menu's own area
// (its button, the open menu and the dialogs it shows) closes it without acting, and so does Escape.
//
// By keyboard: the open menu takes the focus on its first item, the arrow keys (and Home and End) move between
// the items, Tab leaves it (which closes it), and closing it, by Escape or by an item, gives the focus back to
// "Help ▾", so that a dialog an item opens returns the focus there too.
//
// The button is a menu button as this engine can tell it: a button that says whether it is expanded. It has no
// aria-haspopup, which the engine hands a screen reader as a combo box whatever its value; its arrow is drawn,
// not read.
import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent, type ReactNode } from 'react';
import { Button, theme } from '../shell/kit';
import { AboutBox } from './AboutBox';
import { ProblemReportDialog } from './ProblemReportDialog';

export interface HelpMenuProps {
  onHelp: () => void;
  onCheckUpdates: () => void;
}

function MenuItem({ children, onSelect }: { children: ReactNode; onSelect: () => void }) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      role="menuitem"
      onClick={onSelect}
      onMouseEnter={() => setHover(true)}
      onMouseLeave={() => setHover(false)}
      style={{
        display: 'block',
        width: '100%',
        textAlign: 'left',
        border: 'none',
        padding: '9px 14px',
        fontFamily: theme.sans,
        fontSize: 13.5,
        cursor: 'pointer',
        background: hover ? theme.accentSoft : 'transparent',
        color: hover ? theme.navy : theme.ink,
      }}
    >
      {children}
    </button>
  );
}

function Rule() {
  return <div role="separator" style={{ height: 1, background: theme.line, margin: '3px 0' }} />;
}

export function HelpMenu({ onHelp, onCheckUpdates }: HelpMenuProps) {
  const [menuOpen, setMenuOpen] = useState(false);
  const [aboutOpen, setAboutOpen] = useState(false);
  const [reportOpen, setReportOpen] = useState(false);
  const area = useRef<HTMLDivElement>(null);
  const button = useRef<HTMLButtonElement>(null);
  const menu = useRef<HTMLDivElement>(null);

  useLayoutEffect(() => {
    if (menuOpen) menu.current?.querySelector<HTMLElement>('[role="menuitem"]')?.focus();
  }, [menuOpen]);

  useEffect(() => {
    if (!menuOpen) return;
    const onPress = (event: MouseEvent) => {
      if (area.current && event.target instanceof Node && area.current.contains(event.target)) return;
      setMenuOpen(false);
    };
    document.addEventListener('mousedown', onPress);
    return () => document.removeEventListener('mousedown', onPress);
  }, [menuOpen]);

  const closeMenu = () => {
    setMenuOpen(false);
    button.current?.focus();
  };

  const choose = (action: () => void) => () => {
    closeMenu();
    action();
  };

  const onMenuKey = (event: KeyboardEvent<HTMLDivElement>) => {
    const items = Array.from(menu.current?.querySelectorAll<HTMLElement>('[role="menuitem"]') ?? []);
    const at = items.indexOf(document.activeElement as HTMLElement);
    const moves: Record<string, number> = {
      ArrowDown: (at + 1) % items.length,
      ArrowUp: (at - 1 + items.length) % items.length,
      Home: 0,
      End: items.length - 1,
    };
    if (event.key === 'Escape') {
      event.preventDefault();
      closeMenu();
    } else if (Object.hasOwn(moves, event.key) && items.length > 0) {
      event.preventDefault();
      items[moves[event.key]].focus();
    }
  };

  return (
    <div
      ref={area}
      style={{ display: 'inline-block' }}
      onBlur={(event) => {
        const next = event.relatedTarget;
        if (menuOpen && next instanceof Node && !area.current?.contains(next)) setMenuOpen(false);
      }}
    >
      {/* the menu hangs from the button's own box, whatever height a flex header gives the outer area */}
      <div style={{ position: 'relative' }}>
        <Button
          ref={button}
          kind="ghost"
          small
          ariaExpanded={menuOpen}
          onClick={() => setMenuOpen((open) => !open)}
          style={menuOpen ? { background: theme.accentSoft } : undefined}
        >
          Help <span aria-hidden="true">▾</span>
        </Button>
        {menuOpen && (
          <div
            ref={menu}
            role="menu"
            aria-label="Help"
            onKeyDown={onMenuKey}
            style={{
              position: 'absolute',
              top: 'calc(100% + 4px)',
              right: 0,
              minWidth: 210,
              zIndex: 500,
              background: theme.surface,
              border: `1px solid ${theme.line}`,
              borderRadius: 4,
              boxShadow: `0 8px 24px ${theme.shadowPopup}`,
              padding: '4px 0',
            }}
          >
            <MenuItem onSelect={choose(onHelp)}>📖 Contents / Help</MenuItem>
            <Rule />
            <MenuItem onSelect={choose(() => setReportOpen(true))}>🐛 Problem Report</MenuItem>
            <Rule />
            <MenuItem onSelect={choose(onCheckUpdates)}>🔄 Check for Updates</MenuItem>
            <Rule />
            <MenuItem onSelect={choose(() => setAboutOpen(true))}>ℹ️ About Pelverin</MenuItem>
          </div>
        )}
      </div>
      {reportOpen && <ProblemReportDialog onClose={() => setReportOpen(false)} />}
      {aboutOpen && <AboutBox onClose={() => setAboutOpen(false)} />}
    </div>
  );
}
