import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { StateSaver } from './saver';
import type { AppState } from '../records/records';

const record = (n: number) => ({ n }) as unknown as AppState;
const succeeding = () => vi.fn((_state: AppState) => Promise.resolve(true));

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('coalesced saving', () => {
  it('writes only the newest record once the user pauses', async () => {
    const write = succeeding();
    const saver = new StateSaver({ write, pauseMs: 300, maxDelayMs: 2000 });
    saver.schedule(record(1));
    vi.advanceTimersByTime(200);
    saver.schedule(record(2));
    vi.advanceTimersByTime(299);
    expect(write).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(write.mock.calls).toEqual([[record(2), false]]);
    await vi.runAllTimersAsync();
    expect(saver.hasPending).toBe(false);
  });

  it('writes at the latest after the longest delay while changes keep coming', () => {
    const write = succeeding();
    const saver = new StateSaver({ write, pauseMs: 300, maxDelayMs: 2000 });
    for (let i = 0; i < 25; i++) {
      saver.schedule(record(i));
      vi.advanceTimersByTime(100);
    }
    // 2.5 s of changes 100 ms apart: one write at 2 s, the rest still waiting.
    expect(write.mock.calls).toEqual([[record(19), false]]);
    vi.advanceTimersByTime(300);
    expect(write.mock.calls.at(-1)).toEqual([record(24), false]);
  });

  it('a wall clock set back while a change waits does not hold its write back', () => {
    const write = succeeding();
    const saver = new StateSaver({ write, pauseMs: 300, maxDelayMs: 2000 });
    saver.schedule(record(1));
    vi.advanceTimersByTime(100);
    vi.setSystemTime(Date.now() - 3_600_000);
    vi.advanceTimersByTime(200);
    expect(write.mock.calls).toEqual([[record(1), false]]);
  });

  it('flush starts a waiting write at once, even while an earlier write runs, and nothing when none waits', async () => {
    const answers: ((ok: boolean) => void)[] = [];
    const write = vi.fn((_state: AppState) => new Promise<boolean>((resolve) => answers.push(resolve)));
    const saver = new StateSaver({ write });
    expect(await saver.flush()).toBe(true);
    saver.schedule(record(1));
    const first = saver.flush();
    saver.schedule(record(2));
    const second = saver.flush();
    expect(write.mock.calls).toEqual([
      [record(1), false],
      [record(2), false],
    ]);
    expect(saver.hasPending).toBe(true);
    for (const answer of answers) answer(true);
    await vi.runAllTimersAsync();
    expect(await first).toBe(true);
    expect(await second).toBe(true);
    expect(saver.hasPending).toBe(false);
    expect(write).toHaveBeenCalledTimes(2);
  });

  it('tells the user once per run of failed writes and keeps the newest record for the next try', async () => {
    const outcomes = [false, false, true, false];
    const write = vi.fn((_state: AppState) => Promise.resolve(outcomes.shift()!));
    const onFailure = vi.fn();
    const saver = new StateSaver({ write, onFailure });
    expect(await saver.writeNow(record(1))).toBe(false);
    expect(saver.hasPending).toBe(true);
    expect(await saver.flush()).toBe(false);
    expect(onFailure).toHaveBeenCalledTimes(1);
    expect(await saver.flush()).toBe(true);
    expect(write.mock.calls.map((c) => c[0])).toEqual([record(1), record(1), record(1)]);
    await saver.writeNow(record(2));
    expect(onFailure).toHaveBeenCalledTimes(2);
  });

  it('a write that fails after a later one was handed over retries with the newest record', async () => {
    const answers: ((ok: boolean) => void)[] = [];
    const write = vi.fn((_state: AppState) => new Promise<boolean>((resolve) => answers.push(resolve)));
    const saver = new StateSaver({ write, onFailure: () => {} });
    void saver.writeNow(record(1));
    void saver.writeNow(record(2));
    answers[0](false);
    answers[1](true);
    await vi.runAllTimersAsync();
    void saver.flush();
    expect(write.mock.calls.at(-1)).toEqual([record(2), false]);
  });
});
