// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { renderHook } from '@testing-library/react';
import { useCloseFlush } from './closeFlush';

describe("the window's request to write before it closes", () => {
  it("answers with the saver's outcome, false for a failed flush, and is gone once the root unmounts", async () => {
    let outcome = () => Promise.resolve(true);
    const saver = { flush: () => outcome() };
    const { unmount } = renderHook(() => useCloseFlush(saver));
    expect(await window.pelverinCloseFlush!()).toBe(true);
    outcome = () => Promise.resolve(false);
    expect(await window.pelverinCloseFlush!()).toBe(false);
    outcome = () => Promise.reject(new Error('store closed'));
    expect(await window.pelverinCloseFlush!()).toBe(false);
    unmount();
    expect(window.pelverinCloseFlush).toBeUndefined();
  });
});
