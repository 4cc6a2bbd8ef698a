// Opens a link outside the page: through the host's opener (the system's handler for the scheme), else in a new
// browser window. Only web, mail and telephone links are opened; any other scheme could run or reveal something
// on the user's machine.
import { openUrlOutside } from './hostApi';

const openableSchemes: ReadonlySet<string> = new Set(['http:', 'https:', 'mailto:', 'tel:']);

/** Whether the URL is absolute and of a scheme the page opens. */
export function isOpenableUrl(url: unknown): url is string {
  if (typeof url !== 'string') return false;
  try {
    return openableSchemes.has(new URL(url).protocol);
  } catch {
    return false;
  }
}

export async function openExternal(url: string): Promise<void> {
  if (!isOpenableUrl(url)) {
    console.warn('Not opened: only http, https, mailto and tel links are opened.', url);
    return;
  }
  await openUrlOutside(url);
}
