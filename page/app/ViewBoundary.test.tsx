// @vitest-environment jsdom
import { IDBFactory } from 'fake-indexeddb';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { AppRoot } from './AppRoot';
import { viewFailedTitle } from './ViewBoundary';
import type { DashboardProps } from '../shell/screenProps';

let home: DashboardProps;
const screens = {
  home: (props: DashboardProps) => {
    home = props;
    return <p>dashboard</p>;
  },
  company: (): never => {
    throw new TypeError("Cannot read properties of null (reading 'id')");
  },
  setupWizard: () => null,
};

beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
  localStorage.clear();
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

it('a screen that fails while drawn says so in plain words, logs it, and offers the dashboard and a backup', async () => {
  const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
  const click = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(() => {});
  URL.createObjectURL = vi.fn(() => 'blob:backup');
  URL.revokeObjectURL = vi.fn();
  render(<AppRoot screens={screens} />);
  await screen.findByText('dashboard');

  await act(async () => home.setView('company'));
  expect(screen.getByRole('alert').textContent).toContain(viewFailedTitle);
  expect(logged.mock.calls.some((call) => String(call[1]).includes("reading 'id'"))).toBe(true);
  // The footer stays, the window is never blank.
  expect(screen.getByText(/Pelverin — Ardensy Edition/)).toBeTruthy();

  await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Backup' })));
  await vi.waitFor(() => expect(click).toHaveBeenCalledTimes(1));
  expect((click.mock.contexts[0] as HTMLAnchorElement).download).toMatch(/^pelverin-backup-/);

  await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Back to dashboard' })));
  expect(screen.getByText('dashboard')).toBeTruthy();
  expect(screen.queryByRole('alert')).toBeNull();
  // Another visit tries the screen afresh.
  await act(async () => home.setView('company'));
  expect(screen.getByRole('alert')).toBeTruthy();
});
