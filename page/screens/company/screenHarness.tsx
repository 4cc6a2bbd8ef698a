// Test support: mounts a record screen under a stand-in root that holds the record and the files map the way
// the real root does, and records every image stored and deleted.
import { afterEach, beforeEach, vi } from 'vitest';
import { useState, type ComponentType } from 'react';
import { cleanup, fireEvent, render } from '@testing-library/react';
import type { AppState, FilesMap } from '../../records/records';
import type { RecordScreenProps } from '../../shell/screenProps';
import { initialState } from '../../storage/prepareState';

export interface Harness {
  /** The record as the screen last rendered it. */
  state: () => AppState;
  files: () => FilesMap;
  added: string[];
  deleted: string[];
  /** Runs before each image is stored; may wait or throw. */
  beforeAdd: (id: string) => Promise<void> | void;
  /** Runs as each image is deleted, with the record as it stood then. */
  onDelete: (id: string, state: AppState) => void;
  onBack: () => void;
  backs: number;
  remount: () => void;
  container: HTMLElement;
}

export function baseState(change: (state: AppState) => AppState = (s) => s): AppState {
  const state = initialState();
  return change({
    ...state,
    company: { ...state.company, completed: true, name: 'ABC Contractors', prefix: 'ABC-SF' },
  });
}

export function mountScreen(
  Screen: ComponentType<RecordScreenProps>,
  initial: AppState,
  initialFiles: FilesMap = {},
): Harness {
  let latest = initial;
  let latestFiles = initialFiles;
  const h = {} as Harness;
  h.added = [];
  h.deleted = [];
  h.backs = 0;
  h.beforeAdd = () => undefined;
  h.onDelete = () => undefined;
  h.state = () => latest;
  h.files = () => latestFiles;
  h.onBack = () => {
    h.backs += 1;
  };
  let mountKey = 0;

  function Root({ k }: { k: number }) {
    const [state, setState] = useState(latest);
    const [files, setFiles] = useState(latestFiles);
    latest = state;
    latestFiles = files;
    const onFileAdd = async (id: string, dataUrl: string) => {
      await h.beforeAdd(id);
      h.added.push(id);
      setFiles((current) => ({ ...current, [id]: dataUrl }));
    };
    const onFileDel = async (id: string) => {
      h.deleted.push(id);
      h.onDelete(id, latest);
      setFiles((current) => {
        const next = { ...current };
        delete next[id];
        return next;
      });
    };
    return (
      <Screen
        key={k}
        state={state}
        setState={setState}
        files={files}
        onFileAdd={onFileAdd}
        onFileDel={onFileDel}
        onBack={() => h.onBack()}
      />
    );
  }

  const view = render(<Root k={mountKey} />);
  h.container = view.container;
  h.remount = () => {
    mountKey += 1;
    view.rerender(<Root k={mountKey} />);
  };
  return h;
}

export const image = (name: string) => new File(['x'], name, { type: 'image/png' });
export const pdf = (name: string) => new File(['%PDF'], name, { type: 'application/pdf' });

/** Picks files in the file input of an `ImagePickButton` inside the element. */
export function pick(within: Element, files: File[], which = 0): void {
  const input = within.querySelectorAll('input[type="file"]')[which];
  if (!input) throw new Error('no image picker here');
  fireEvent.change(input, { target: { files } });
}

/**
 * Records the page's alerts and questions; each question is answered by `nextAnswer` (Cancel when it gives
 * nothing). Call it in beforeEach; vi.restoreAllMocks() in afterEach removes the stand-ins.
 */
export function recordDialogs(nextAnswer: () => boolean | undefined): { alerts: string[]; questions: string[] } {
  const dialogs = { alerts: [] as string[], questions: [] as string[] };
  vi.spyOn(window, 'alert').mockImplementation((text) => void dialogs.alerts.push(String(text)));
  vi.spyOn(window, 'confirm').mockImplementation((text) => {
    dialogs.questions.push(String(text));
    return nextAnswer() ?? false;
  });
  return dialogs;
}

/** What the screen's messages and questions were in the running test, and the answers its questions get. */
export interface ScreenDialogs {
  alerts: string[];
  questions: string[];
  /** The answers to the next questions, in order; a question beyond them is answered Cancel. */
  answers: boolean[];
}

/**
 * The set-up of a file of screen tests: each test starts with no answers and records its messages and
 * questions, and ends with the screen unmounted and the window's boxes given back.
 */
export function screenTestDialogs(): ScreenDialogs {
  const dialogs: ScreenDialogs = { alerts: [], questions: [], answers: [] };
  beforeEach(() => {
    dialogs.answers = [];
    ({ alerts: dialogs.alerts, questions: dialogs.questions } = recordDialogs(() => dialogs.answers.shift()));
  });
  afterEach(() => {
    cleanup();
    vi.restoreAllMocks();
  });
  return dialogs;
}
