// The page's one boundary to the native host. The host puts its object on the page as window.hostApi; in a plain
// browser there is none. Every operation the page uses is here, with its arguments and its answer, the answer
// checked once, and what the page does in a plain browser beside it. No other module names an operation or
// asks whether it runs in the host. A host call that fails rejects with a HostFailure: the host's own text and
// a small code that says what kind of failure it was.

export interface SaveDialogOptions {
  defaultPath: string;
  filters: { name: string; extensions: string[] }[];
}

// ---- the host object as the host's init script makes it ---------------------------------------------------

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

/**
 * The host object. Of its services the page uses the save dialog, the text write, the opener's hostOpenUrl and
 * the OK/Cancel box; the other members are the host's and stay unused here.
 */
export interface HostApi {
  invoke?: (op: string, args?: Record<string, unknown>) => Promise<unknown>;
  dialog?: Partial<HostDialogService>;
  file?: Partial<HostFileService>;
  opener?: Partial<HostOpenerService>;
}

function hostObject(): HostApi | null {
  const api = (globalThis as { hostApi?: unknown }).hostApi;
  return api !== null && typeof api === 'object' ? (api as HostApi) : null;
}

// ---- failures ------------------------------------------------------------------------------------------------

/**
 * What kind of failure a host call met: the user cancelled it, the host refused the call (not allowed, outside
 * its scopes, not a call it knows), the disk is full, or the operation failed otherwise.
 */
export type HostFailureCode = 'cancelled' | 'refused' | 'disk-full' | 'failed';

export class HostFailure extends Error {
  readonly code: HostFailureCode;
  constructor(code: HostFailureCode, message: string) {
    super(message);
    this.name = 'HostFailure';
    this.code = code;
  }
}

// The host answers a failure with plain text; these are the texts it begins (or, for the disk, ends) them with.
const refusalStarts = [
  'Operation not allowed: ',
  'Operation not found: ',
  'Invalid host call: ',
  'Forbidden path: ',
  'Opening this URL is not allowed: ',
];
const cancelledTexts = ['Making the PDF was cancelled.'];
const diskFullEndings = ['No space left on device', 'Disk quota exceeded'];

/** The failure of a host call as a HostFailure, its code read from the host's text. */
export function hostFailure(failure: unknown): HostFailure {
  if (failure instanceof HostFailure) return failure;
  const text = failureReason(failure);
  let code: HostFailureCode = 'failed';
  if (cancelledTexts.includes(text)) code = 'cancelled';
  else if (refusalStarts.some((start) => text.startsWith(start))) code = 'refused';
  else if (diskFullEndings.some((ending) => text.endsWith(ending))) code = 'disk-full';
  return new HostFailure(code, text);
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

/** Runs a host call; its failure rejects as a HostFailure. */
async function hostCall<T>(call: () => Promise<T>): Promise<T> {
  try {
    return await call();
  } catch (err) {
    throw hostFailure(err);
  }
}

// ---- the generic call and its operations ---------------------------------------------------------------------

/** The operations the page makes through the generic call: their arguments and what they answer. */
interface HostOperations {
  hostChooseSavePath: { args: SaveDialogOptions; answer: unknown };
  hostWriteTextFile: { args: { path: string; text: string }; answer: unknown };
  hostOpenUrl: { args: { url: string }; answer: unknown };
  hostStorageStatus: { args: Record<string, never>; answer: unknown };
  hostPdfBegin: { args: Record<string, never>; answer: unknown };
  hostPdfSave: { args: { path: string; title: string }; answer: unknown };
  hostPdfPrint: { args: { title: string }; answer: unknown };
  hostPdfProgress: { args: Record<string, never>; answer: unknown };
  hostPdfCancel: { args: Record<string, never>; answer: unknown };
}

type Invoke = <Op extends keyof HostOperations>(
  op: Op,
  args: HostOperations[Op]['args'],
) => Promise<HostOperations[Op]['answer']>;

/** The host's generic call, or null when there is none (a plain browser). */
function genericCall(): Invoke | null {
  const api = hostObject();
  if (!api || typeof api.invoke !== 'function') return null;
  const invoke = api.invoke.bind(api);
  return (op, args) => hostCall(() => invoke(op, args as Record<string, unknown>));
}

/** Whether the page runs inside the host (its generic call is there). */
export function inHost(): boolean {
  return genericCall() !== null;
}

/** A picked path: a non-empty text, or null when the dialog was cancelled. */
function pickedPath(answer: unknown): string | null {
  return typeof answer === 'string' && answer !== '' ? answer : null;
}

// ---- saving a file where the user picks ---------------------------------------------------------------------

/** Saving a text file at a path the user picks in the host's save dialog. */
export interface HostFileSaving {
  /** The picked path, or null when the user cancelled the dialog. */
  chooseSavePath(opts: SaveDialogOptions): Promise<string | null>;
  /** Writes the text (or a blob of UTF-8 text), replacing the file whole. */
  writeTextFile(path: string, text: string | Blob): Promise<void>;
}

/**
 * Saving through the host's dialog and file services, which take a large text as a blob; null when the host
 * lacks them or in a plain browser.
 */
export function hostFileServices(): HostFileSaving | null {
  const api = hostObject();
  const dialog = api?.dialog;
  const file = api?.file;
  const choose = dialog?.hostChooseSavePath;
  const write = file?.hostWriteTextFile;
  if (typeof choose !== 'function' || typeof write !== 'function') return null;
  return {
    chooseSavePath: async (opts) => pickedPath(await hostCall(() => choose.call(dialog, opts))),
    writeTextFile: async (path, text) => void (await hostCall(() => write.call(file, path, text))),
  };
}

/**
 * Saving through the generic call, which carries the text itself (a blob is read first with `readText`); null
 * in a plain browser, where the caller offers a download instead.
 */
export function hostGenericSaving(readText: (blob: Blob) => Promise<string>): HostFileSaving | null {
  const invoke = genericCall();
  if (!invoke) return null;
  return {
    chooseSavePath: async (opts) => pickedPath(await invoke('hostChooseSavePath', opts)),
    writeTextFile: async (path, text) =>
      void (await invoke('hostWriteTextFile', { path, text: typeof text === 'string' ? text : await readText(text) })),
  };
}

// ---- the data folder -----------------------------------------------------------------------------------------

/** The state of the folder that holds the user's data, as the host reads it. */
export interface StorageStatus {
  full: boolean;
  readOnly: boolean;
  /** The folder, when the host named it. */
  folder: string | null;
}

/**
 * The data folder's state, or null in a plain browser or when the host's answer says nothing; a failed call
 * rejects with a HostFailure.
 */
export async function hostStorageStatus(): Promise<StorageStatus | null> {
  const invoke = genericCall();
  if (!invoke) return null;
  const answer = await invoke('hostStorageStatus', {});
  if (answer === null || typeof answer !== 'object' || Array.isArray(answer)) return null;
  const status = answer as { full?: unknown; readOnly?: unknown; folder?: unknown };
  return {
    full: status.full === true,
    readOnly: status.readOnly === true,
    folder: typeof status.folder === 'string' && status.folder !== '' ? status.folder : null,
  };
}

// ---- links and questions -------------------------------------------------------------------------------------

/**
 * Hands a URL to the system's handler for its scheme through the host's opener (or its generic call); in a
 * plain browser, or when the host fails to, opens it in a new browser window. The caller checks the scheme.
 */
export async function openUrlOutside(url: string): Promise<void> {
  try {
    const opener = hostObject()?.opener;
    const open = opener?.hostOpenUrl;
    const invoke = genericCall();
    if (typeof open === 'function') await hostCall(() => open.call(opener, url));
    else if (invoke) await invoke('hostOpenUrl', { url });
    else throw new Error('There is no host to open the link.');
    return;
  } catch (err) {
    console.warn('The host did not open the link; opening a browser window instead:', err);
  }
  try {
    window.open(url, '_blank', 'noopener,noreferrer');
  } catch (err) {
    console.error('The link could not be opened:', err);
  }
}

/**
 * Asks with OK and Cancel; the answer, awaited whether it comes as a boolean or a promise of one. With
 * `cancelByDefault` the host's own box asks, with Cancel as its default; otherwise (and in a plain browser)
 * window.confirm asks, which the host routes to its box.
 */
export async function askOkCancel(text: string, cancelByDefault: boolean): Promise<unknown> {
  const dialog = cancelByDefault ? hostObject()?.dialog : undefined;
  const ask = dialog?.hostAskOkCancel;
  if (typeof ask === 'function') return await ask.call(dialog, text, { defaultButton: 'cancel' });
  return await (window.confirm(text) as unknown);
}

// ---- the host's PDF ------------------------------------------------------------------------------------------

/** How far the host's PDF has come. */
export interface HostPdfProgress {
  stage: string;
  done: number;
  total: number;
}

/** The host's PDF of the printed sheets (see output/hostPdf.tsx), made one at a time. */
export interface HostPdfCalls {
  /** Starts a PDF; the token admits its page images. */
  begin(): Promise<string>;
  progress(): Promise<HostPdfProgress>;
  cancel(): Promise<void>;
  /** Writes the PDF to the path, titled with the title (the name the file is offered under). */
  save(path: string, title: string): Promise<void>;
  /** Sends the PDF to the print dialog, under the title. */
  print(title: string): Promise<void>;
  /** The path picked in the host's save dialog, or null when the user cancelled. */
  chooseSavePath(opts: SaveDialogOptions): Promise<string | null>;
}

const count = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

/** The host's PDF calls, or null in a plain browser (where the page prints itself). */
export function hostPdfCalls(): HostPdfCalls | null {
  const invoke = genericCall();
  if (!invoke) return null;
  return {
    begin: async () => {
      const answer = (await invoke('hostPdfBegin', {})) as { token?: unknown } | null;
      if (typeof answer?.token !== 'string') throw new HostFailure('failed', 'The host gave no PDF to make.');
      return answer.token;
    },
    progress: async () => {
      const answer = ((await invoke('hostPdfProgress', {})) ?? {}) as Partial<Record<keyof HostPdfProgress, unknown>>;
      return {
        stage: typeof answer.stage === 'string' ? answer.stage : '',
        done: count(answer.done),
        total: count(answer.total),
      };
    },
    cancel: async () => void (await invoke('hostPdfCancel', {})),
    save: async (path, title) => void (await invoke('hostPdfSave', { path, title })),
    print: async (title) => void (await invoke('hostPdfPrint', { title })),
    chooseSavePath: async (opts) => pickedPath(await invoke('hostChooseSavePath', opts)),
  };
}
