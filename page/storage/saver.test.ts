import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { StateSaver } from './saver';
import type { AppState } from '../records/records';

const record = (n: number) => ({ n }) as unknown as AppState;

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('coalesced saving', () => {
  it('writes only the newest record once the user pauses', () => {
    const write = vi.fn(() => true);
    const saver = new StateSaver({ write, pauseMs: 300, maxDelayMs: 2000 });
    saver.schedule(record(1));
    vi.advanceTimersByTime(200);
    saver.schedule(record(2));
    vi.advanceTimersByTime(299);
    expect(write).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(write.mock.calls).toEqual([[record(2)]]);
    expect(saver.hasPending).toBe(false);
  });

  it('writes at the latest after the longest delay while changes keep coming', () => {
    const write = vi.fn(() => true);
    const saver = new StateSaver({ write, pauseMs: 300, maxDelayMs: 2000 });
    for (let i = 0; i < 25; i++) {
      saver.schedule(record(i));
      vi.advanceTimersByTime(100);
    }
    // 2.5 s of changes 100 ms apart: one write at 2 s, the rest still waiting.
    expect(write.mock.calls).toEqual([[record(19)]]);
    vi.advanceTimersByTime(300);
    expect(write.mock.calls.at(-1)).toEqual([record(24)]);
  });

  it('flush writes a waiting record at once and nothing when none waits', () => {
    const write = vi.fn(() => true);
    const saver = new StateSaver({ write });
    expect(saver.flush()).toBe(true);
    saver.schedule(record(1));
    saver.flush();
    vi.advanceTimersByTime(5000);
    expect(write.mock.calls).toEqual([[record(1)]]);
  });

  it('tells the user once per run of failed writes and keeps the record for the next try', () => {
    const outcomes = [false, false, true, false];
    const write = vi.fn((_state: AppState) => outcomes.shift()!);
    const onFailure = vi.fn();
    const saver = new StateSaver({ write, onFailure });
    expect(saver.writeNow(record(1))).toBe(false);
    expect(saver.hasPending).toBe(true);
    expect(saver.flush()).toBe(false);
    expect(onFailure).toHaveBeenCalledTimes(1);
    expect(saver.flush()).toBe(true);
    expect(write.mock.calls.map((c) => c[0])).toEqual([record(1), record(1), record(1)]);
    saver.writeNow(record(2));
    expect(onFailure).toHaveBeenCalledTimes(2);
  });
});
