// The update check: reads the maker's update feed and answers whether a newer version is out. It always
// answers; every failure comes back in the failure form with a text for the user.
import { appVersion } from '../shell/product';
import type { UpdateCheckResult } from '../shell/screenProps';
import { updateFeedUrl } from './maker';
import { compareVersions, isUsableVersion } from './versions';

/** How long the feed may take to answer in full. */
export const updateTimeoutMs = 8000;

export const serverUnavailable = 'Server unavailable';
export const unreachable = 'Could not reach update server';
export const noVersionInFeed = 'The update server sent no version number.';
export const timedOut = 'The update server did not answer within 8 seconds.';

function engineText(err: unknown): string {
  const text = err instanceof Error ? err.message : typeof err === 'string' ? err : '';
  return text.trim();
}

function messageOf(err: unknown): string {
  return engineText(err) || unreachable;
}

/** A request that got no answer at all: the engine's own words ("Load failed") say little without this lead. */
export function unreachableBecause(err: unknown): string {
  const text = engineText(err);
  return text ? `${unreachable}: ${text}` : unreachable;
}

/** Reads the feed at `feedUrl` and compares its version with `current`. */
export async function readUpdateFeed(
  feedUrl: string,
  current: string = appVersion,
  timeoutMs: number = updateTimeoutMs,
): Promise<UpdateCheckResult> {
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(new Error(timedOut)), timeoutMs);
  try {
    let response: Response;
    try {
      response = await fetch(feedUrl, { method: 'GET', cache: 'no-store', signal: controller.signal });
    } catch (err) {
      if (controller.signal.aborted) return { ok: false, error: timedOut };
      return { ok: false, error: unreachableBecause(err) };
    }
    if (!response.ok) return { ok: false, error: serverUnavailable };
    const feed: unknown = await response.json();
    // A feed that is not an object, or gives no version to compare, tells nothing about the latest version:
    // answering "latest" to it would hide an update.
    if (feed === null || typeof feed !== 'object' || Array.isArray(feed)) return { ok: false, error: noVersionInFeed };
    const { version, url, notes } = feed as Record<string, unknown>;
    if (!isUsableVersion(version)) return { ok: false, error: noVersionInFeed };
    const result: UpdateCheckResult = {
      ok: true,
      version,
      notes: typeof notes === 'string' ? notes : '',
      current,
      isNewer: version !== current && compareVersions(version, current) === 1,
    };
    if (typeof url === 'string') result.url = url;
    return result;
  } catch (err) {
    // an abort rejects with the reason given to it, or with a bare abort error from older engines
    if (controller.signal.aborted) return { ok: false, error: timedOut };
    return { ok: false, error: messageOf(err) };
  } finally {
    clearTimeout(timer);
  }
}

/** The update check of the help menu. */
export function checkForUpdates(): Promise<UpdateCheckResult> {
  return readUpdateFeed(updateFeedUrl);
}
