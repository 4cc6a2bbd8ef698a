// @vitest-environment jsdom
import { IDBFactory } from 'fake-indexeddb';
import { putFiles } from '../storage/storage';
import { markerPng } from './pdfMarkers';
import { imageCourier } from './pdfImageCourier';
import type { HandOverReport, HandOverRequest } from './pdfImageWorker';

// A stand-in for the hand-over worker: it tells what the test scripts for each request, then may die.
const script: { reports: (request: HandOverRequest) => HandOverReport[]; dies: boolean } = {
  reports: () => [],
  dies: false,
};
const requests: HandOverRequest[] = [];
vi.mock('./pdfImageWorker?worker&inline', () => ({
  default: class {
    onmessage: ((event: { data: HandOverReport }) => void) | null = null;
    onerror: ((event: { message: string; preventDefault(): void }) => void) | null = null;
    postMessage(request: HandOverRequest) {
      requests.push(request);
      setTimeout(() => {
        for (const data of script.reports(request)) this.onmessage?.({ data });
        if (script.dies) this.onerror?.({ message: 'worker died', preventDefault: () => {} });
      }, 0);
    }
    terminate() {}
  },
}));

const png = (n: number) => `data:image/png;base64,${btoa(String.fromCharCode(...markerPng(n)))}`;

test('what the worker does not finish is handed over by the page; what it hands over is not sent again', async () => {
  globalThis.indexedDB = new IDBFactory();
  await putFiles([
    ['a', png(1)],
    ['b', png(2)],
    ['c', png(3)],
  ]);
  const posted: string[] = [];
  vi.stubGlobal(
    'fetch',
    vi.fn(async (url: string) => {
      posted.push(new URL(url, 'http://x').searchParams.get('id')!);
      return new Response(JSON.stringify({ width: 2, height: 2 }), { status: 200 });
    }),
  );
  vi.spyOn(console, 'error').mockImplementation(() => {});
  // The engine starts workers (jsdom has none).
  vi.stubGlobal('Worker', class {});
  // 'a' handed over by the worker, 'b' passed back for the page to size, then the worker dies before 'c'.
  script.reports = ({ job }) => [
    { job, id: 'a', size: { width: 2, height: 2 } },
    { job, id: 'b', passed: 'no size' },
  ];
  script.dies = true;
  const sent: string[] = [];
  const missing: string[] = [];
  const courier = imageCourier('/pdf-image?job=t', {
    cancelled: () => false,
    sent: (id) => sent.push(id),
    missing: (id) => missing.push(id),
  });
  try {
    await courier.send([
      ['a', 1],
      ['b', 2],
      ['c', 3],
    ]);
    // The worker is given the address to post to in full.
    expect(requests[0].address).toBe(new URL('/pdf-image?job=t', location.href).href);
    expect(sent.sort()).toEqual(['a', 'b', 'c']);
    expect(posted.sort()).toEqual(['2', '3']);
    // A worker that cannot run is not asked again: the page hands the next over itself, an unstored image missing.
    await courier.send([['gone', 4]]);
    expect(requests).toHaveLength(1);
    expect(missing).toEqual(['gone']);
  } finally {
    courier.end();
    vi.unstubAllGlobals();
  }
});
