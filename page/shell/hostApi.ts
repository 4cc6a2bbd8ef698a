// The host object that the native host puts on the page (window.hostApi). In a plain browser there is none and
// every caller takes its browser fallback. Every host function answers with a promise that is rejected with a
// plain text when the host refuses the call or the operation fails.

export interface SaveDialogOptions {
  defaultPath: string;
  filters: { name: string; extensions: string[] }[];
}

export interface HostDialogService {
  hostShowMessage(text: string, opts?: unknown): Promise<unknown>;
  hostAskOkCancel(text: string, opts?: unknown): Promise<boolean>;
  hostAskYesNo(text: string, opts?: unknown): Promise<boolean>;
  hostChooseSavePath(opts: SaveDialogOptions): Promise<string | null>;
  hostChooseOpenPath(opts?: unknown): Promise<string | string[] | null>;
}

export interface HostFileService {
  /** Writes the text, or a blob of UTF-8 text, replacing the file whole. */
  hostWriteTextFile(path: string, text: string | Blob): Promise<unknown>;
  hostReadTextFile(path: string): Promise<string>;
}

export interface HostOpenerService {
  hostOpenUrl(url: string): Promise<unknown>;
  hostShowInFolder(path: string): Promise<unknown>;
  hostOpenWithProgram(path: string): Promise<unknown>;
}

export interface HostApi {
  invoke?: (op: string, args?: Record<string, unknown>) => Promise<unknown>;
  dialog?: Partial<HostDialogService>;
  file?: Partial<HostFileService>;
  opener?: Partial<HostOpenerService>;
}

/** The host object when the page runs inside the host, otherwise null. */
export function hostApi(): HostApi | null {
  const api = (globalThis as { hostApi?: unknown }).hostApi;
  return api !== null && typeof api === 'object' ? (api as HostApi) : null;
}

/** The host's generic call, or null when there is none. */
export function hostInvoke(): ((op: string, args?: Record<string, unknown>) => Promise<unknown>) | null {
  const api = hostApi();
  return api && typeof api.invoke === 'function' ? api.invoke.bind(api) : null;
}

/**
 * The reason of a failure as the user should read it: an error's message, or the failure itself when it
 * arrives as plain text (host refusals do).
 */
export function failureReason(failure: unknown): string {
  let text = '';
  if (failure instanceof Error) text = failure.message;
  else if (typeof failure === 'string') text = failure;
  else if (failure && typeof failure === 'object' && typeof (failure as { message?: unknown }).message === 'string') {
    text = (failure as { message: string }).message;
  } else if (failure !== undefined && failure !== null) text = String(failure);
  text = text.trim();
  return text || 'no reason was given';
}
