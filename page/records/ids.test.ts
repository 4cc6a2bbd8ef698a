import { describe, expect, it, vi } from 'vitest';
import { newId } from './ids';

describe('newId', () => {
  it('is "f", the time in base 36 and six base-36 characters', () => {
    const before = Date.now();
    const id = newId();
    const match = /^f([0-9a-z]+)([0-9a-z]{6})$/.exec(id);
    expect(match).not.toBeNull();
    const time = parseInt(match![1], 36);
    expect(time).toBeGreaterThanOrEqual(before);
    expect(time).toBeLessThanOrEqual(Date.now());
  });

  it('never repeats within a page load, even within one millisecond', () => {
    vi.spyOn(Date, 'now').mockReturnValue(1_767_225_600_000);
    try {
      const ids = Array.from({ length: 5000 }, () => newId());
      expect(new Set(ids).size).toBe(ids.length);
    } finally {
      vi.restoreAllMocks();
    }
  });

  it('skips ids the caller reports as taken', () => {
    const offered: string[] = [];
    const id = newId((candidate) => {
      offered.push(candidate);
      return offered.length < 4;
    });
    expect(offered).toHaveLength(4);
    expect(id).toBe(offered[3]);
  });
});
