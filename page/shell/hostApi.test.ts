import { afterEach, describe, expect, it } from 'vitest';
import { HostFailure, hostFailure, hostPdfCalls, hostStorageStatus } from './hostApi';

afterEach(() => {
  delete (globalThis as { hostApi?: unknown }).hostApi;
});

describe('a host failure carries the kind of failure beside the host text', () => {
  it.each([
    ['Making the PDF was cancelled.', 'cancelled'],
    ['Operation not allowed: hostRemove', 'refused'],
    ['Forbidden path: /etc/passwd is outside the allowed folders', 'refused'],
    ['Opening this URL is not allowed: file:///x', 'refused'],
    ['Invalid host call: expected a JSON object with an operation name', 'refused'],
    ['Failed to write the file /home/u/b.json: No space left on device', 'disk-full'],
    ['Failed to write the file /home/u/b.json: Permission denied', 'failed'],
    ['', 'failed'],
  ])('%j is %s', (text, code) => {
    const failure = hostFailure(text);
    expect(failure.code).toBe(code);
    expect(failure.message).toBe(text || 'no reason was given');
  });

  it('a refused call rejects as a HostFailure with the host text as its message', async () => {
    (globalThis as { hostApi?: unknown }).hostApi = {
      invoke: () => Promise.reject('Operation not allowed: hostPdfBegin'),
    };
    const failure = await hostPdfCalls()!
      .begin()
      .catch((err: unknown) => err);
    expect(failure).toBeInstanceOf(HostFailure);
    expect(failure).toMatchObject({ code: 'refused', message: 'Operation not allowed: hostPdfBegin' });
  });
});

describe('answers are checked once', () => {
  it('the data folder: null without a host or a usable answer, else its members as typed', async () => {
    expect(await hostStorageStatus()).toBeNull();
    for (const [answer, status] of [
      [null, null],
      [[true], null],
      [
        { full: true, folder: '/data' },
        { full: true, readOnly: false, folder: '/data' },
      ],
      [
        { full: 'yes', readOnly: true, folder: '' },
        { full: false, readOnly: true, folder: null },
      ],
    ]) {
      (globalThis as { hostApi?: unknown }).hostApi = { invoke: async () => answer };
      expect(await hostStorageStatus()).toEqual(status);
    }
  });

  it('a PDF begun without a token fails instead of sending images nowhere', async () => {
    (globalThis as { hostApi?: unknown }).hostApi = { invoke: async () => ({}) };
    await expect(hostPdfCalls()!.begin()).rejects.toMatchObject({ code: 'failed' });
  });
});
