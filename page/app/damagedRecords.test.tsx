// @vitest-environment jsdom
// Damaged and malformed records, as a backup made elsewhere or a stored record from an older or broken version
// may hold them: each is stored as it is and the page started on it, then restored into the running page, and
// every screen is shown each time; started again, the page finds the restored record as it was. No screen may fail or stay blank.
import { IDBFactory } from 'fake-indexeddb';
import { act, cleanup, render } from '@testing-library/react';
import { afterAll, afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AppRoot } from './AppRoot';
import { Dashboard } from '../screens/dashboard/Dashboard';
import type { DashboardProps, ViewKey } from '../shell/screenProps';
import type { AppState } from '../records/records';
import { backupMarker, confirmAndRestore } from '../storage/backup';
import { pickedFile } from '../storage/testing';
import { fixtureState } from '../output/testing/fixture';
import { todayIso } from '../records/dates';
import { isRecord } from '../records/coerce';
import { productLine } from '../shell/product';
import { legacyStateKey as stateKey } from '../storage/recordStore';
import { damagedRecords } from './testing/damagedRecords';

let dashboard: DashboardProps | null = null;
const screens = {
  home: (props: DashboardProps) => {
    dashboard = props;
    return <Dashboard {...props} />;
  },
};

beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
  localStorage.clear();
  dashboard = null;
  vi.spyOn(window, 'alert').mockImplementation(() => {});
  vi.spyOn(window, 'confirm').mockImplementation(() => true);
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
  window.scrollTo = () => {};
  // A short window: long lists draw only the rows near it, which keeps each screen quick to show here.
  vi.spyOn(window, 'innerHeight', 'get').mockReturnValue(200);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

async function startRoot(): Promise<HTMLElement> {
  const { container } = render(<AppRoot screens={screens} />);
  await vi.waitFor(() => expect(dashboard).not.toBeNull(), { timeout: 5000 });
  return container;
}

// The views a user reaches from the dashboard; those of a safety file only while one is active.
function viewsToShow(): Array<[ViewKey, string | null]> {
  const views: Array<[ViewKey, string | null]> = [
    ['home', null],
    ['company', null],
    ['people', null],
    ['register', null],
    ['help', null],
  ];
  const state = dashboard!.state;
  const active =
    Array.isArray(state.projects) && state.projects.find((p) => isRecord(p) && p.id === state.activeProjectId);
  if (active)
    views.push(
      ['builder', null],
      ['output', null],
      ...['B03', 'A06', 'B16', 'C04'].map((id): [ViewKey, string] => ['doc', id]),
    );
  return views;
}

interface Outcome {
  failed: string[];
  blank: string[];
}

/** Shows every view in turn; a view that shows the failure notice or nothing at all is counted. */
async function showEveryView(container: HTMLElement, label: string, outcome: Outcome) {
  for (const [view, docId] of viewsToShow()) {
    const t0 = performance.now();
    await act(async () => {
      if (docId !== null) dashboard!.openDoc(docId);
      else dashboard!.setView(view);
    });
    const name = `${label}: ${view}${docId ? ' ' + docId : ''}`;
    if (process.env.TIMING) console.info(name, (performance.now() - t0).toFixed(0));
    if (container.querySelector('[data-view-failed]')) outcome.failed.push(name);
    const text = (container.textContent ?? '')
      .replace(`${productLine} v`, '')
      .replace(/\d+\.\d+\.\d+/, '')
      .trim();
    if (text === '') outcome.blank.push(name);
  }
  await act(async () => dashboard!.setView('home'));
}

const totals = { cases: 0, shown: 0, failed: [] as string[], blank: [] as string[] };
afterAll(() => {
  console.info(
    `damaged records: ${totals.cases} cases, ${totals.shown} screens shown, ` +
      `${totals.failed.length} failed, ${totals.blank.length} blank`,
  );
});

describe('damaged and malformed records', () => {
  const base = fixtureState(todayIso);
  const cases = damagedRecords(base);

  it('the corpus holds at least fifty cases, among them the shapes that broke screens before', () => {
    expect(cases.length).toBeGreaterThanOrEqual(50);
    const names = cases.map(([name]) => name);
    for (const shape of [
      'people as text',
      'people as an object',
      'people with null members',
      'companyDocs as text',
      'companyDocs with null members',
    ]) {
      expect(names).toContain(shape);
    }
  });

  it.each(cases)(
    '%s: every screen shows, stored as it is, restored, and after a restart',
    async (name, state) => {
      const outcome: Outcome = { failed: [], blank: [] };
      const backup = JSON.stringify({
        app: backupMarker,
        version: '6.3.3',
        exportedAt: new Date().toISOString(),
        state,
        files: {},
      });
      // Stored as it is (a record left by an older or broken version), then started on.
      localStorage.setItem(stateKey, JSON.stringify(state));
      let container = await startRoot();
      await showEveryView(container, `${name}, stored`, outcome);
      let shown = viewsToShow().length;

      await act(async () => {
        await confirmAndRestore(pickedFile(backup), dashboard!.onRestored, dashboard!.onFilesAdd);
      });
      // The restore replaced the record: the company name of a restored record with a usable company shows it.
      if (
        isRecord(state) &&
        isRecord(state.company) &&
        state.company.completed === true &&
        typeof state.company.name === 'string'
      ) {
        expect(dashboard!.state.company.name).toBe(state.company.name);
      }
      await showEveryView(container, `${name}, restored`, outcome);
      shown += viewsToShow().length;
      const restored = dashboard!.state;

      // Start again on what the page stored: the restored record comes back as it was shown, so its screens show.
      act(() => void window.dispatchEvent(new Event('pagehide')));
      cleanup();
      dashboard = null;
      container = await startRoot();
      // (The register rebuild writes an empty review date where a fresh catalogue entry has none: the same thing.)
      const comparable = (state: AppState) => ({
        ...state,
        register: state.register.map(({ reviewDate, ...entry }) => (reviewDate ? { ...entry, reviewDate } : entry)),
      });
      expect(comparable(dashboard!.state)).toEqual(comparable(restored));
      if (container.querySelector('[data-view-failed]') || !container.textContent?.trim())
        outcome.failed.push(`${name}, restarted: home`);
      shown++;

      totals.cases++;
      totals.shown += shown;
      totals.failed.push(...outcome.failed);
      totals.blank.push(...outcome.blank);
      expect(outcome).toEqual({ failed: [], blank: [] });
    },
    60_000,
  );
});
