// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import { fireEvent, render, screen } from '@testing-library/react';
import { appVersion } from '../shell/product';
import { HelpMenu } from './HelpMenu';
import { HelpScreen } from './HelpScreen';
import { makerWebsite, supportAddress } from './maker';

function renderMenu() {
  const onHelp = vi.fn();
  const onCheckUpdates = vi.fn();
  const view = render(
    <div>
      <p>elsewhere on the dashboard</p>
      <HelpMenu onHelp={onHelp} onCheckUpdates={onCheckUpdates} />
    </div>,
  );
  const open = () => fireEvent.click(screen.getByRole('button', { name: 'Help' }));
  return { ...view, onHelp, onCheckUpdates, open };
}

describe('HelpScreen', () => {
  it('shows the about card and the twelve topics in order, and Done goes back', () => {
    const onBack = vi.fn();
    const { container } = render(<HelpScreen onBack={onBack} />);
    const topics = [...container.querySelectorAll('[data-help-topic] h2')].map((h) => h.textContent);
    expect(topics).toHaveLength(12);
    expect(topics[0]).toBe('Risk assessment builder (C03)');
    expect(topics[11]).toBe('Document control & the register (v6.3)');
    expect(container.querySelector('[data-about-card]')?.textContent).toBe(
      `AboutPelverin — Ardensy EditionVersion ${appVersion}`,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Done' }));
    expect(onBack).toHaveBeenCalledOnce();
  });
});

describe('HelpMenu', () => {
  it('closes without acting on a press elsewhere, and on a second press of its button', () => {
    const { open, onHelp, onCheckUpdates } = renderMenu();
    open();
    expect(screen.getByRole('menu')).toBeTruthy();
    fireEvent.mouseDown(screen.getByText('elsewhere on the dashboard'));
    expect(screen.queryByRole('menu')).toBeNull();
    open();
    open();
    expect(screen.queryByRole('menu')).toBeNull();
    expect(onHelp).not.toHaveBeenCalled();
    expect(onCheckUpdates).not.toHaveBeenCalled();
  });

  it('a press inside the open menu does not close it before the item acts', () => {
    const { open } = renderMenu();
    open();
    fireEvent.mouseDown(screen.getByText('📖 Contents / Help'));
    expect(screen.getByRole('menu')).toBeTruthy();
  });

  it.each([
    ['📖 Contents / Help', 'onHelp'],
    ['🔄 Check for Updates', 'onCheckUpdates'],
  ] as const)('"%s" closes the menu and calls %s', (item, handler) => {
    const menu = renderMenu();
    menu.open();
    fireEvent.click(screen.getByText(item));
    expect(screen.queryByRole('menu')).toBeNull();
    expect(menu[handler]).toHaveBeenCalledOnce();
  });

  it('opens the about box with the version, support address and website; Close and a click outside close it', () => {
    const { open } = renderMenu();
    open();
    fireEvent.click(screen.getByText('ℹ️ About Pelverin'));
    expect(screen.queryByRole('menu')).toBeNull();
    const box = screen.getByRole('dialog', { name: 'Pelverin' });
    const value = (label: string) => box.querySelector(`[data-about-value="${label}"]`)?.textContent;
    expect(value('Version')).toBe(appVersion);
    expect(value('Support')).toBe(supportAddress);
    expect(value('Website')).toBe(makerWebsite);
    expect(value('Compliance')).toBe('OHS Act 85 of 1993 / Construction Reg. 2014');
    fireEvent.click(box.querySelector('[data-about-value="Version"]')!); // inside: stays
    expect(screen.getByRole('dialog')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(screen.queryByRole('dialog')).toBeNull();

    open();
    fireEvent.click(screen.getByText('ℹ️ About Pelverin'));
    fireEvent.click(document.querySelector('[data-dialog-layer]')!);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('opens an empty problem report each time', () => {
    const { open } = renderMenu();
    open();
    fireEvent.click(screen.getByText('🐛 Problem Report'));
    fireEvent.change(screen.getByPlaceholderText('Describe the problem…'), { target: { value: 'draft' } });
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    open();
    fireEvent.click(screen.getByText('🐛 Problem Report'));
    expect((screen.getByPlaceholderText('Describe the problem…') as HTMLTextAreaElement).value).toBe('');
  });

  it('works by keyboard: the menu takes the focus, arrows move, Escape closes it and the focus goes back', () => {
    const { open } = renderMenu();
    const helpButton = screen.getByRole('button', { name: 'Help' });
    helpButton.focus();
    open();
    expect(helpButton.getAttribute('aria-expanded')).toBe('true');
    expect(document.activeElement?.textContent).toBe('📖 Contents / Help');
    const key = (name: string) => fireEvent.keyDown(document.activeElement!, { key: name });
    key('ArrowDown');
    expect(document.activeElement?.textContent).toBe('🐛 Problem Report');
    key('ArrowUp');
    key('ArrowUp');
    expect(document.activeElement?.textContent).toBe('ℹ️ About Pelverin');
    key('Home');
    expect(document.activeElement?.textContent).toBe('📖 Contents / Help');
    key('Escape');
    expect(screen.queryByRole('menu')).toBeNull();
    expect(document.activeElement).toBe(helpButton);
  });

  it.each([
    ['ℹ️ About Pelverin', 'Pelverin', 'Close'],
    ['🐛 Problem Report', 'Problem Report', 'Describe the problem…'],
  ])('"%s" opens a dialog that takes the focus, closes on Escape and gives the focus back', (item, name, first) => {
    const { open } = renderMenu();
    const helpButton = screen.getByRole('button', { name: 'Help' });
    helpButton.focus();
    open();
    fireEvent.click(screen.getByText(item));
    const box = screen.getByRole('dialog', { name });
    expect(box.contains(document.activeElement)).toBe(true);
    const focused = document.activeElement as HTMLElement;
    expect(focused.textContent === first || focused.getAttribute('placeholder') === first).toBe(true);
    fireEvent.keyDown(document.activeElement!, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(document.activeElement).toBe(helpButton);
  });
});
