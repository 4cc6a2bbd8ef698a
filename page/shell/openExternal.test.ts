// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { openExternal } from './openExternal';

afterEach(() => {
  vi.restoreAllMocks();
  delete (globalThis as { hostApi?: unknown }).hostApi;
});

function withHost(api: unknown) {
  (globalThis as { hostApi?: unknown }).hostApi = api;
}

describe('opening a link outside the page', () => {
  it.each(['https://example.org/x', 'http://example.org', 'mailto:a@b.example', 'tel:+27110000000'])(
    '%s goes to the host opener',
    async (url) => {
      const hostOpenUrl = vi.fn(() => Promise.resolve());
      withHost({ opener: { hostOpenUrl } });
      const open = vi.spyOn(window, 'open').mockImplementation(() => null);
      await openExternal(url);
      expect(hostOpenUrl).toHaveBeenCalledWith(url);
      expect(open).not.toHaveBeenCalled();
    },
  );

  it.each(['file:///etc/passwd', 'javascript:alert(1)', 'data:text/html,<b>x</b>', 'relative/path', ''])(
    '%s is opened nowhere',
    async (url) => {
      const hostOpenUrl = vi.fn(() => Promise.resolve());
      withHost({ opener: { hostOpenUrl } });
      vi.spyOn(console, 'warn').mockImplementation(() => {});
      const open = vi.spyOn(window, 'open').mockImplementation(() => null);
      await openExternal(url);
      expect(hostOpenUrl).not.toHaveBeenCalled();
      expect(open).not.toHaveBeenCalled();
    },
  );

  it('uses the generic call when the opener service is absent', async () => {
    const invoke = vi.fn(() => Promise.resolve());
    withHost({ invoke });
    await openExternal('https://example.org');
    expect(invoke).toHaveBeenCalledWith('hostOpenUrl', { url: 'https://example.org' });
  });

  it.each([
    ['no host', undefined],
    ['a host that refuses', { opener: { hostOpenUrl: () => Promise.reject('not allowed') } }],
  ])('with %s it opens a new window', async (_name, api) => {
    if (api) withHost(api);
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const open = vi.spyOn(window, 'open').mockImplementation(() => null);
    await openExternal('https://example.org/dl');
    expect(open).toHaveBeenCalledWith('https://example.org/dl', '_blank', 'noopener,noreferrer');
  });
});
