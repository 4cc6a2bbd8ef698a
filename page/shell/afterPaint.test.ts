// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { inputQuietMs, nextFrameTurn } from './afterPaint';

describe('turns for background work', () => {
  it('come one after another, and none while the user is typing', async () => {
    const order: number[] = [];
    await Promise.all([1, 2, 3].map((n) => nextFrameTurn().then(() => order.push(n))));
    expect(order).toEqual([1, 2, 3]);

    // Keys every 100 ms for half a second: the turn waits until they have stopped for a while.
    const typing = (async () => {
      for (let i = 0; i < 5; i++) {
        window.dispatchEvent(new KeyboardEvent('keydown', { key: 'a' }));
        await new Promise((r) => setTimeout(r, 100));
      }
      return performance.now();
    })();
    await new Promise((r) => setTimeout(r, 10));
    const turn = nextFrameTurn().then(() => performance.now());
    const lastKeyAt = (await typing) - 100;
    expect(await turn).toBeGreaterThanOrEqual(lastKeyAt + inputQuietMs - 5);
  });
});
