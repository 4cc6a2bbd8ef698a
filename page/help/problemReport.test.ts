import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { appVersion } from '../shell/product';
import { buildProblemReport, reportFailed, reportSent, reportUnreachable, sendProblemReport } from './problemReport';
import { supportAddress } from './maker';
import { closedPortUrl, startTestServer, type TestServer } from './testServer';

const replies: Record<string, { status: number; body: string }> = {
  '/accepted': { status: 200, body: JSON.stringify({ ok: true }) },
  '/refused': { status: 200, body: JSON.stringify({ ok: false, message: 'Message too short.' }) },
  '/refusedquietly': { status: 200, body: JSON.stringify({ ok: false, message: '' }) },
  '/broken': { status: 500, body: '<h1>Internal Server Error</h1>' },
  '/okbutfailed': { status: 503, body: JSON.stringify({ ok: true }) },
  '/notanobject': { status: 200, body: JSON.stringify([{ ok: true }]) },
  '/nullbody': { status: 200, body: 'null' },
};
// paths that take the request and never answer, or answer the head and never the body
const silent = new Set(['/silent', '/halfway']);

let server: TestServer;
beforeAll(async () => {
  server = await startTestServer((req, res) => {
    if (req.url === '/silent') return;
    if (req.url === '/halfway') return void res.writeHead(200, { 'Content-Type': 'application/json' }).write('{"ok":');
    const reply = replies[req.url ?? ''] ?? { status: 404, body: '' };
    res.writeHead(reply.status, { 'Content-Type': 'application/json' }).end(reply.body);
  });
});
afterAll(() => server.close());

describe('the posted report', () => {
  it('posts JSON with its members in order, the message untrimmed and an empty e-mail and list when none', async () => {
    const report = buildProblemReport('  crashes on print \n', '', []);
    await sendProblemReport(report, `${server.url}/accepted`);
    const request = server.requests.at(-1)!;
    expect(request.method).toBe('POST');
    expect(request.headers['content-type']).toBe('application/json');
    const posted = JSON.parse(request.body);
    expect(Object.keys(posted)).toEqual(['product', 'message', 'email', 'system_info', 'attachments']);
    expect(posted).toMatchObject({ product: 'pvn', message: '  crashes on print \n', email: '', attachments: [] });
    const info = posted.system_info;
    expect(Object.keys(info)).toEqual(['app', 'version', 'platform', 'userAgent', 'screen', 'timezone', 'timestamp']);
    expect(info).toMatchObject({ app: 'Pelverin', version: appVersion });
    expect(info.timestamp).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    for (const member of ['platform', 'screen', 'timezone']) expect(info[member]).not.toBe('');
  });

  it('carries the attachments in list order', () => {
    const attachments = [
      { name: 'b.png', data: 'data:image/png;base64,AA==' },
      { name: 'a.txt', data: 'data:text/plain;base64,QQ==' },
    ];
    expect(buildProblemReport('x', 'me@site.example', attachments).attachments).toEqual(attachments);
  });
});

describe("the server's answer", () => {
  it.each([
    ['/accepted', true, reportSent],
    ['/refused', false, 'Message too short.'],
    ['/refusedquietly', false, reportFailed],
    ['/broken', false, reportFailed],
    ['/okbutfailed', false, reportFailed],
    ['/notanobject', false, reportFailed],
    ['/nullbody', false, reportFailed],
  ])('%s → %s', async (path, ok, text) => {
    expect(await sendProblemReport(buildProblemReport('x', '', []), `${server.url}${path}`)).toEqual({ ok, text });
  });

  it('names the support address when the server cannot be reached', async () => {
    const outcome = await sendProblemReport(
      buildProblemReport('x', '', []),
      `${await closedPortUrl()}/problem_report.php`,
    );
    expect(outcome).toEqual({ ok: false, text: reportUnreachable });
    expect(reportUnreachable).toContain(supportAddress);
    expect(reportFailed).toBe(`Failed to send report. Please email ${supportAddress} directly.`);
  });

  it.each([...silent])('gives up on a server that does not answer (%s) with the connection failure', async (path) => {
    const outcome = await sendProblemReport(buildProblemReport('x', '', []), `${server.url}${path}`, 200);
    expect(outcome).toEqual({ ok: false, text: reportUnreachable });
  });
});
