// Test-only page: mounts the output view, under the page's print style sheet, on a fixture safety file chosen
// by the address (?fixture=complete|long|bench|print&only=<entry id>&chrome=0). The fixture's image placeholders
// are drawn as real JPEG page images first, so printing and PDF size are measured on real pictures.
import { createRoot } from 'react-dom/client';
import { flushSync } from 'react-dom';
import { OutputView } from '../../page/output/OutputView';
import { printStyleSheet } from '../../page/output/printStyle';
import { todayIso } from '../../page/records/dates';
import type { AppState, FilesMap } from '../../page/records/records';
import { fixtureFilePlaceholders, fixtureState } from '../../page/output/testing/fixture';
import { benchFixture, longFixture, printFixture } from './fixtures';

declare global {
  interface Window {
    __harness?: {
      renderMs: number;
      paintMs: number;
      drawnMs: number;
      imagesMs: number;
      sheets: number;
      jpegBytes: number;
      error?: string;
    };
  }
}

/** A page image: an A4-shaped JPEG with a caption and ruled lines, or a small logo or signature. */
const canvas = document.createElement('canvas');

function drawImage(id: string, caption: string): string {
  const g = canvas.getContext('2d')!;
  if (id === 'logo') {
    canvas.width = 360;
    canvas.height = 120;
    g.fillStyle = '#1F3057';
    g.fillRect(0, 0, 360, 120);
    g.fillStyle = '#fff';
    g.font = 'bold 44px sans-serif';
    g.fillText('KAROO', 40, 78);
    return canvas.toDataURL('image/png');
  }
  if (id === 'sig') {
    canvas.width = 300;
    canvas.height = 100;
    g.strokeStyle = '#1B2530';
    g.lineWidth = 3;
    g.beginPath();
    g.moveTo(10, 70);
    for (let x = 10; x < 290; x += 14) g.lineTo(x, 40 + ((x * 7) % 45));
    g.stroke();
    return canvas.toDataURL('image/png');
  }
  canvas.width = 1202;
  canvas.height = 1700;
  g.fillStyle = '#fff';
  g.fillRect(0, 0, canvas.width, canvas.height);
  g.fillStyle = '#1B2530';
  g.font = 'bold 64px sans-serif';
  g.fillText(caption, 90, 180);
  g.font = '28px sans-serif';
  let seed = caption.length * 7919;
  for (let y = 280; y < 1600; y += 46) {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    const width = 500 + (seed % 520);
    g.fillStyle = '#5B6B7A';
    g.fillRect(90, y, width, 14);
  }
  g.strokeStyle = '#C00000';
  g.lineWidth = 6;
  g.strokeRect(40, 40, canvas.width - 80, canvas.height - 80);
  return canvas.toDataURL('image/jpeg', 0.85);
}

function drawFiles(placeholders: FilesMap): { files: FilesMap; jpegBytes: number } {
  const files: FilesMap = {};
  let jpegBytes = 0;
  const drawn = new Map<string, string>();
  for (const [id, value] of Object.entries(placeholders)) {
    const caption = value.startsWith('page:') ? value.slice(5) : value;
    const url = drawn.get(caption) ?? drawImage(id, caption);
    drawn.set(caption, url);
    files[id] = url;
    if (url.startsWith('data:image/jpeg;base64,')) jpegBytes += Math.floor(((url.length - 23) * 3) / 4);
  }
  return { files, jpegBytes };
}

function fixtureOf(name: string | null): { state: AppState; placeholders: FilesMap } {
  if (name === 'bench') return benchFixture(todayIso);
  if (name === 'long') return longFixture(todayIso);
  if (name === 'print') return printFixture(todayIso);
  return { state: fixtureState(todayIso), placeholders: fixtureFilePlaceholders() };
}

async function main() {
  const params = new URLSearchParams(location.search);
  const { state, placeholders } = fixtureOf(params.get('fixture'));
  const { files, jpegBytes } = drawFiles(placeholders);
  const project = state.projects[0];
  const only = params.get('only');
  const chrome = params.get('chrome') !== '0';
  const root = createRoot(document.getElementById('root')!);
  const start = performance.now();
  flushSync(() =>
    root.render(
      <div className="print-white">
        <style>{printStyleSheet}</style>
        <OutputView state={state} project={project} files={files} onBack={() => {}} only={only} chrome={chrome} />
      </div>,
    ),
  );
  const rendered = performance.now();
  await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  const painted = performance.now();
  // The complete file draws its sheets in steps after the first paint: the figures and tests take them all.
  await new Promise<void>((resolve) => {
    const check = () => (document.querySelector('.output-shell[aria-busy]') ? setTimeout(check, 10) : resolve());
    check();
  });
  const allDrawn = performance.now();
  await Promise.all(
    Array.from(document.images)
      .filter((img) => img.loading !== 'lazy')
      .map((img) => img.decode().catch(() => undefined)),
  );
  window.__harness = {
    renderMs: rendered - start,
    paintMs: painted - start,
    drawnMs: allDrawn - start,
    imagesMs: performance.now() - start,
    sheets: document.querySelectorAll('.output-shell > section.sheet').length,
    jpegBytes,
  };
  document.body.dataset.ready = '1';
}

main().catch((error) => {
  window.__harness = {
    renderMs: 0,
    paintMs: 0,
    drawnMs: 0,
    imagesMs: 0,
    sheets: 0,
    jpegBytes: 0,
    error: String(error),
  };
  document.body.dataset.ready = '1';
});
