// @vitest-environment jsdom
import { act, fireEvent, render } from '@testing-library/react';
import { IDBFactory } from 'fake-indexeddb';
import { useRef } from 'react';
import { putFiles } from '../storage/storage';
import { useHostPdf } from './hostPdf';
import { markerPng, pdfMarker } from './pdfMarkers';
import { encodedImageSize } from './imageSize';
import { PageImageMarks } from './pageImageMarks';
import { PageImageBlock, missingImageText } from './sheet';

const dataUrl = (mime: string, bytes: Uint8Array) => `data:${mime};base64,${btoa(String.fromCharCode(...bytes))}`;
// A JPEG header as far as its frame (32 × 16 pixels), and a small PNG.
const jpeg = new Uint8Array([
  0xff, 0xd8, 0xff, 0xc0, 0x00, 0x11, 0x08, 0x00, 0x10, 0x00, 0x20, 0x03, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xff, 0xd9,
]);
const png = markerPng(7);

/**
 * Sheets of three page images, none of them read by the screen: one named at once, one only drawn, one not
 * stored (which the screen's map has not read either).
 */
function Sheets() {
  const root = useRef<HTMLDivElement>(null);
  const pdf = useHostPdf(root, undefined, () => ['scan', 'gone']);
  return (
    <PageImageMarks.Provider value={pdf.marks}>
      <div ref={root}>
        <PageImageBlock id="scan" src={undefined} pending alt="scan" first />
        <PageImageBlock id="photo" src={undefined} pending alt="photo" first={false} />
        <PageImageBlock id="gone" src={undefined} pending alt="gone" first={false} />
      </div>
      <button type="button" onClick={() => void pdf.save('file.pdf', 'file')}>
        save
      </button>
    </PageImageMarks.Provider>
  );
}

test('the page images go to the host from the store by file id, and their markers stand in while it prints', async () => {
  globalThis.indexedDB = new IDBFactory();
  await putFiles([
    ['scan', dataUrl('image/jpeg', jpeg)],
    ['photo', dataUrl('image/png', png)],
  ]);
  const sent = new Map<string, Uint8Array>();
  const fetchMock = vi.fn(async (url: string, init: RequestInit) => {
    const id = new URL(url, 'http://x').searchParams.get('id')!;
    const body = init.body as Uint8Array;
    sent.set(id, body);
    return new Response(JSON.stringify(encodedImageSize(body)), { status: 200 });
  });
  vi.stubGlobal('fetch', fetchMock);
  let shownWhilePrinting: (string | null)[] = [];
  let markerStyles: string[] = [];
  const invoke = vi.fn(async (op: string) => {
    if (op === 'hostChooseSavePath') return '/tmp/file.pdf';
    if (op === 'hostPdfBegin') return { token: 't' };
    if (op === 'hostPdfSave') {
      const blocks = Array.from(container.querySelectorAll('.cert-page'));
      shownWhilePrinting = blocks.map((el) => el.querySelector('img')?.getAttribute('src') ?? el.textContent);
      markerStyles = blocks.map((el) => el.querySelector('img')?.style.containIntrinsicSize ?? '');
    }
    return null;
  });
  (globalThis as { hostApi?: unknown }).hostApi = { invoke };
  const alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
  // jsdom loads no images: every image counts as loaded.
  const complete = vi.spyOn(HTMLImageElement.prototype, 'complete', 'get').mockReturnValue(true);
  const { container, getByText } = render(<Sheets />);
  try {
    await act(async () => fireEvent.click(getByText('save')));
    await vi.waitFor(() => expect(alert).toHaveBeenCalledWith('PDF saved: /tmp/file.pdf'));
    // Numbered in the order they were named, then drawn; the image the store does not hold is not sent.
    expect([...sent.keys()].sort()).toEqual(['1', '2']);
    expect(Array.from(sent.get('1')!)).toEqual(Array.from(jpeg));
    expect(Array.from(sent.get('2')!)).toEqual(Array.from(png));
    expect(fetchMock.mock.calls.every(([url]) => String(url).startsWith('/pdf-image?job=t&id='))).toBe(true);
    expect(shownWhilePrinting.slice(0, 2)).toEqual([pdfMarker(1, 32, 16).src, pdfMarker(2, 2, 2).src]);
    expect(markerStyles.slice(0, 2)).toEqual(['32px 16px', '2px 2px']);
    expect(shownWhilePrinting[2]).toBe(missingImageText);
    // Afterwards the screen shows the sheets as before, once it has drawn again.
    await vi.waitFor(() => expect(container.querySelectorAll('img')).toHaveLength(0));
  } finally {
    alert.mockRestore();
    complete.mockRestore();
    vi.unstubAllGlobals();
    delete (globalThis as { hostApi?: unknown }).hostApi;
  }
});
