// The problem report: what is posted to the maker, how it is sent, and how the dialog's attachments are read.
import { appVersion } from '../shell/product';
import { say } from '../shell/messages';
import { readAsDataUrl } from '../storage/images';
import { reportEndpoint, supportAddress } from './maker';

export interface SystemInfo {
  app: string;
  version: string;
  platform: string;
  userAgent: string;
  screen: string;
  timezone: string;
  timestamp: string;
}

export interface ReportAttachment {
  name: string;
  data: string;
}

export interface ProblemReport {
  product: string;
  message: string;
  email: string;
  system_info: SystemInfo;
  attachments: ReportAttachment[];
}

export interface ReportOutcome {
  ok: boolean;
  text: string;
}

/** The largest attachment accepted, in bytes. */
export const attachmentLimit = 5 * 1024 * 1024;

export const reportSent = "Report sent successfully. We'll get back to you shortly.";
export const reportFailed = `Failed to send report. Please email ${supportAddress} directly.`;
export const reportUnreachable = `Could not connect to server. Please email ${supportAddress} directly.`;

function textOr(value: unknown, fallback: string): string {
  return typeof value === 'string' && value !== '' ? value : fallback;
}

/** The web view and machine the report is sent from, at the moment of sending. */
export function systemInfo(now: Date = new Date()): SystemInfo {
  const nav = typeof navigator === 'undefined' ? undefined : navigator;
  const scr = typeof screen === 'undefined' ? undefined : screen;
  let timezone: string;
  try {
    timezone = Intl.DateTimeFormat().resolvedOptions().timeZone ?? '';
  } catch {
    timezone = '';
  }
  return {
    app: 'Pelverin',
    version: appVersion,
    platform: textOr(nav?.platform, 'unknown'),
    userAgent: nav?.userAgent ?? '',
    screen: scr && Number.isFinite(scr.width) && Number.isFinite(scr.height) ? `${scr.width}x${scr.height}` : 'unknown',
    timezone: textOr(timezone, 'unknown'),
    timestamp: now.toISOString(),
  };
}

/** The posted record; message and e-mail go exactly as typed. */
export function buildProblemReport(
  message: string,
  email: string,
  attachments: readonly ReportAttachment[],
): ProblemReport {
  return {
    product: 'pvn',
    message,
    email,
    system_info: systemInfo(),
    attachments: attachments.map(({ name, data }) => ({ name, data })),
  };
}

/** How long the report may take to be sent and answered before it counts as not connected. */
export const reportTimeoutMs = 30_000;

/** Posts the report and turns the server's answer into the text the user sees. */
export async function sendProblemReport(
  report: ProblemReport,
  endpoint: string = reportEndpoint,
  timeoutMs: number = reportTimeoutMs,
): Promise<ReportOutcome> {
  // A server that takes the request and never answers would leave the dialog sending for ever.
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), timeoutMs);
  try {
    let response: Response;
    try {
      response = await fetch(endpoint, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify(report),
        signal: controller.signal,
      });
    } catch {
      return { ok: false, text: reportUnreachable };
    }
    // a reply that is not a JSON object (no body, an error page, a bare value) counts as an empty object
    let reply: Record<string, unknown> = {};
    try {
      const body: unknown = await response.json();
      if (body !== null && typeof body === 'object' && !Array.isArray(body)) reply = body as Record<string, unknown>;
    } catch {
      // a reply cut off by the time-out is no answer at all
      if (controller.signal.aborted) return { ok: false, text: reportUnreachable };
      reply = {};
    }
    if (response.ok && reply.ok === true) return { ok: true, text: reportSent };
    return { ok: false, text: textOr(reply.message, reportFailed) };
  } finally {
    clearTimeout(timer);
  }
}

/**
 * Reads the picked files in order. A file over the limit is named in a message and skipped; each file read
 * is handed to `add` as soon as its reading completes; a file that cannot be read is left out silently.
 */
export async function readAttachments(
  files: readonly File[],
  add: (attachment: ReportAttachment) => void,
): Promise<void> {
  const reads: Promise<void>[] = [];
  for (const file of files) {
    if (file.size > attachmentLimit) {
      say(`${file.name} exceeds 5 MB limit.`);
      continue;
    }
    reads.push(
      readAsDataUrl(file).then(
        (data) => add({ name: file.name, data }),
        () => undefined,
      ),
    );
  }
  await Promise.all(reads);
}
