import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { serverOrigin } from '../shell/product';
import { checkForUpdates, noVersionInFeed, readUpdateFeed, serverUnavailable, timedOut } from './updateCheck';
import { closedPortUrl, startTestServer, type TestServer } from './testServer';

// Each path of the test server answers as one kind of feed.
const feeds: Record<string, { status?: number; body: string; hang?: boolean }> = {
  '/newer': {
    body: JSON.stringify({ version: '6.3.10', url: 'https://dl.example/p', notes: 'Fixes printing.', extra: 1 }),
  },
  '/bare': { body: JSON.stringify({ version: '6.4' }) },
  '/same': { body: JSON.stringify({ version: '6.3.3', url: 'https://dl.example/p' }) },
  '/older': { body: JSON.stringify({ version: '6.2.9' }) },
  '/missing': { status: 404, body: 'not here' },
  '/html': { body: '<html>captive portal</html>' },
  '/null': { body: 'null' },
  '/noversion': { body: JSON.stringify({ url: 'https://dl.example/p' }) },
  '/emptyversion': { body: JSON.stringify({ version: '' }) },
  '/hang': { body: '', hang: true },
};

let server: TestServer;
beforeAll(async () => {
  server = await startTestServer((req, res) => {
    const feed = feeds[req.url ?? ''];
    if (!feed) return void res.writeHead(500).end();
    if (feed.hang) return; // never answers
    res.writeHead(feed.status ?? 200, { 'Content-Type': 'application/json' }).end(feed.body);
  });
});
afterAll(() => server.close());

describe('readUpdateFeed against a local server', () => {
  it('reads a newer version with its link and notes', async () => {
    expect(await readUpdateFeed(`${server.url}/newer`, '6.3.3')).toEqual({
      ok: true,
      version: '6.3.10',
      url: 'https://dl.example/p',
      notes: 'Fixes printing.',
      current: '6.3.3',
      isNewer: true,
    });
    expect(server.requests.at(-1)?.method).toBe('GET');
  });

  it('leaves a missing link missing and missing notes empty', async () => {
    const result = await readUpdateFeed(`${server.url}/bare`, '6.3.9');
    expect(result).toEqual({ ok: true, version: '6.4', notes: '', current: '6.3.9', isNewer: true });
    expect(result).not.toHaveProperty('url');
  });

  it.each(['/same', '/older'])('%s is not newer', async (path) => {
    expect(await readUpdateFeed(`${server.url}${path}`, '6.3.3')).toMatchObject({
      ok: true,
      isNewer: false,
      current: '6.3.3',
    });
  });

  it.each([
    ['/missing', serverUnavailable],
    ['/null', noVersionInFeed],
    ['/noversion', noVersionInFeed],
    ['/emptyversion', noVersionInFeed],
  ])('%s fails with "%s"', async (path, error) => {
    expect(await readUpdateFeed(`${server.url}${path}`, '6.3.3')).toEqual({ ok: false, error });
  });

  it("reports a body that is not JSON with the parser's own message", async () => {
    const result = await readUpdateFeed(`${server.url}/html`, '6.3.3');
    expect(result.ok).toBe(false);
    expect(!result.ok && result.error).toMatch(/JSON/);
  });

  it('gives up on a server that does not answer in time', async () => {
    expect(await readUpdateFeed(`${server.url}/hang`, '6.3.3', 150)).toEqual({ ok: false, error: timedOut });
  });

  it('reports a server that cannot be reached', async () => {
    const result = await readUpdateFeed(`${await closedPortUrl()}/newer`, '6.3.3');
    expect(result.ok).toBe(false);
    // says what failed before the engine's own words
    expect(!result.ok && result.error).toMatch(/^Could not reach update server: \S/);
  });
});

describe('checkForUpdates', () => {
  it("asks the maker's feed without the HTTP cache and turns any throw into the failure form", async () => {
    const fetchStub = vi.fn(async () => {
      throw new Error('');
    });
    vi.stubGlobal('fetch', fetchStub);
    try {
      expect(await checkForUpdates()).toEqual({ ok: false, error: 'Could not reach update server' });
      fetchStub.mockRejectedValueOnce(new TypeError('Load failed'));
      expect(await checkForUpdates()).toEqual({ ok: false, error: 'Could not reach update server: Load failed' });
      expect(fetchStub).toHaveBeenCalledWith(
        `${serverOrigin}/pvn/updates/latest.json`,
        expect.objectContaining({ method: 'GET', cache: 'no-store' }),
      );
    } finally {
      vi.unstubAllGlobals();
    }
  });
});
