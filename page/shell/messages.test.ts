// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ask, guarded, say } from './messages';
import { reissueRegisterQuestion, removeWorkerQuestion } from './questions';

afterEach(() => vi.restoreAllMocks());

describe('asking before a guarded action', () => {
  it.each([
    ['false at once', () => false, false],
    ['a promise of false', () => Promise.resolve(false), false],
    ['true at once', () => true, true],
    ['a promise of true', () => Promise.resolve(true), true],
    ['a promise that fails', () => Promise.reject('refused'), false],
    [
      'a box that throws',
      () => {
        throw new Error('no box');
      },
      false,
    ],
    ['nothing (a dismissed box)', () => undefined, false],
  ])('confirm answering %s', async (_name, answer, runs) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(window, 'confirm').mockImplementation(answer as () => boolean);
    const action = vi.fn();
    expect(await ask('Continue?')).toBe(runs);
    expect(await guarded('Continue?', action)).toBe(runs);
    expect(action).toHaveBeenCalledTimes(runs ? 1 : 0);
  });

  it('the action waits for an answer that arrives later', async () => {
    let answer!: (ok: boolean) => void;
    vi.spyOn(window, 'confirm').mockImplementation(
      () => new Promise<boolean>((resolve) => (answer = resolve)) as unknown as boolean,
    );
    const action = vi.fn();
    const done = guarded('Continue?', action);
    await Promise.resolve();
    expect(action).not.toHaveBeenCalled();
    answer(true);
    await done;
    expect(action).toHaveBeenCalledTimes(1);
  });

  it('say shows the text through alert', () => {
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
    say('Backup saved successfully.');
    expect(alert).toHaveBeenCalledWith('Backup saved successfully.');
  });
});

describe('a question that deletes, replaces or reverts', () => {
  afterEach(() => {
    delete (globalThis as { hostApi?: unknown }).hostApi;
  });

  it.each([
    ['in the host, with the option', { dialog: {} }, { cancelByDefault: true }, 'host'],
    ['in the host, without the option', { dialog: {} }, {}, 'confirm'],
    ['in a browser, with the option', undefined, { cancelByDefault: true }, 'confirm'],
    [
      'in a host without its question box, with the option',
      { dialog: { noBox: true } },
      { cancelByDefault: true },
      'confirm',
    ],
  ])('%s is asked through %s', async (_name, host, options, through) => {
    const hostAsk = vi.fn(() => Promise.resolve(true));
    if (host) {
      (globalThis as { hostApi?: unknown }).hostApi = {
        dialog: 'noBox' in host.dialog ? {} : { hostAskOkCancel: hostAsk },
      };
    }
    const confirm = vi.spyOn(window, 'confirm').mockImplementation(() => true);
    const action = vi.fn();
    expect(await guarded('Delete this project?', action, options)).toBe(true);
    expect(action).toHaveBeenCalledTimes(1);
    if (through === 'host') {
      expect(hostAsk).toHaveBeenCalledWith('Delete this project?', { defaultButton: 'cancel' });
      expect(confirm).not.toHaveBeenCalled();
    } else {
      expect(hostAsk).not.toHaveBeenCalled();
      expect(confirm).toHaveBeenCalledWith('Delete this project?');
    }
  });

  it.each([
    ['Cancel', () => Promise.resolve(false)],
    ['a refused call', () => Promise.reject('refused')],
  ])("the host box's %s runs nothing", async (_name, answer) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    (globalThis as { hostApi?: unknown }).hostApi = { dialog: { hostAskOkCancel: vi.fn(answer) } };
    const action = vi.fn();
    expect(await guarded('Restore?', action, { cancelByDefault: true })).toBe(false);
    expect(action).not.toHaveBeenCalled();
  });
});

describe('question texts', () => {
  it('name the worker, or "this worker" without a name', () => {
    expect(removeWorkerQuestion('Thandi Mokoena')).toBe('Remove Thandi Mokoena and all their documents?');
    expect(removeWorkerQuestion('')).toBe('Remove this worker and all their documents?');
  });

  it('the re-issue question gives the trimmed revision and both dates written out', () => {
    expect(reissueRegisterQuestion(' 02 ', '2026-03-05', '2027-03-05')).toBe(
      'Re-issue the ENTIRE register: set every document to REV 02, revision date 05 March 2026, review due 05 March 2027?\n\nIndividual documents can still be adjusted afterwards.',
    );
  });
});
