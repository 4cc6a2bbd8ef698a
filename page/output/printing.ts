import type { ShownFiles } from '../records/records';
import { imagesLoaded } from '../storage/imageFiles';
import { pausePreviews } from '../storage/previews';

// Printing the complete file. Its page images are marked to load lazily (a file of hundreds of pages would
// otherwise hold up the first paint for seconds), and nothing may be missing from a print: after the first
// paint the images are loaded in the background, a few at a time; the print button waits until every one
// has loaded; and a print started any other way (the print shortcut, the host's menu) loads the rest as it
// begins.

/** The lazily loaded images inside a container. */
function lazyImages(root: ParentNode): HTMLImageElement[] {
  return Array.from(root.querySelectorAll<HTMLImageElement>('img[loading="lazy"]'));
}

/** Resolves once the image has loaded or failed to. */
function loaded(img: HTMLImageElement): Promise<void> {
  if (img.complete) return Promise.resolve();
  return new Promise((resolve) => {
    img.addEventListener('load', () => resolve(), { once: true });
    img.addEventListener('error', () => resolve(), { once: true });
  });
}

/** Switches every lazily loaded image in the container to eager loading; resolves when all have loaded. */
export async function loadAllImages(root: ParentNode | null): Promise<void> {
  if (!root) return;
  const images = lazyImages(root);
  for (const img of images) img.loading = 'eager';
  await Promise.all(images.map(loaded));
}

/**
 * Loads the container's lazily marked images in the background, a batch per task so the page stays
 * responsive. The returned function stops it.
 */
export function loadImagesInBackground(root: () => ParentNode | null, batch = 12): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const step = () => {
    const container = root();
    const images = container ? lazyImages(container).slice(0, batch) : [];
    if (images.length === 0) return;
    for (const img of images) img.loading = 'eager';
    timer = setTimeout(step, 16);
  };
  timer = setTimeout(step, 50);
  return () => clearTimeout(timer);
}

/**
 * Waits until every stored image the sheets look up has been read from the image store and drawn, then loads
 * every image of the sheets, then opens the web view's print dialog.
 */
export async function printWithAllImages(root: ParentNode | null, files?: ShownFiles): Promise<void> {
  // The previews wait meanwhile: the sheets' images and the print need the cores.
  const resumePreviews = pausePreviews();
  try {
    if (files) await imagesLoaded(files);
    await loadAllImages(root);
    window.print();
  } finally {
    resumePreviews();
  }
}

/**
 * Until the returned function is called, a print started elsewhere first has `prepare` complete the sheets,
 * then switches the images to eager loading.
 */
export function loadImagesBeforePrint(root: () => ParentNode | null, prepare?: () => void): () => void {
  const handler = () => {
    prepare?.();
    void loadAllImages(root());
  };
  window.addEventListener('beforeprint', handler);
  return () => window.removeEventListener('beforeprint', handler);
}
