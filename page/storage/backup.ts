// The backup file: the whole state record and every stored image in one JSON file, and the restore that
// brings it back. Inside the host the file is saved through the native save dialog; in a plain browser it is
// downloaded.
import type { AppState, DocOverride, FilesMap, Project } from '../records/records';
import { hasVisibleContent, sanitizeEditedHtml } from '../shell/html';
import { appVersion } from '../shell/product';
import { todayIso } from '../records/dates';
import { eachStoredBatch, isImageDataUrl } from './storage';
import { failureReason, hostFileServices, hostGenericSaving, type SaveDialogOptions } from '../shell/hostApi';
import { say, ask } from '../shell/messages';
import { longWorkRunning, reportStep, runLongWork } from '../shell/longWork';
import { restoreBackupQuestion } from '../shell/questions';
import type { FilesAdd, RestoreRecord } from '../shell/screenProps';
import { isUsableStoredState, prepareStoredState } from './prepareState';
import { megabytes, overlongText, type Unstorable } from '../records/storable';

export const backupMarker = 'pelverin-arde';

export interface BackupFile {
  app: typeof backupMarker;
  version: string;
  exportedAt: string;
  state: AppState;
  files: FilesMap;
}

export const backupSavedMessage = 'Backup saved successfully.';
export const backupFailedPrefix = 'Backup failed: ';
export const invalidBackupMessage = 'This is not a valid Pelverin backup file.';
export const backupRestoredMessage =
  'Backup restored. All company details, personnel, documents and projects have been loaded.';
export const unreadableBackupPrefix = 'Could not read the backup file: ';

export function backupFileName(): string {
  return 'pelverin-backup-' + todayIso + '.json';
}

const saveDialogFilters: SaveDialogOptions['filters'] = [{ name: 'JSON', extensions: ['json'] }];

// A control character or half of a surrogate pair (JSON escapes a lone one, a blob would write U+FFFD for it).
// eslint-disable-next-line no-control-regex -- control characters are what is looked for
const controlOrSurrogate = /[\x00-\x1f\ud800-\udfff]/;

/**
 * Whether JSON writes the text as it is between its quotes (an image's data URL in base64 always). The quote and
 * the backslash are looked for on their own and the rest with one short range of characters: in the web view
 * this is several times faster than one search for every character outside those allowed, and unlike comparing
 * the length of the quoted text it makes no copy of each image.
 */
function writtenAsIs(value: string): boolean {
  return !value.includes('"') && !value.includes('\\') && !controlOrSurrogate.test(value);
}

/** About how many characters of image text go into one blob of the backup (some megabytes). */
const blobChunkChars = 8_000_000;

/**
 * The backup file's text, JSON.stringify of the backup character for character, made as a blob of its UTF-8
 * bytes from its parts: the record, then the images (each as it is where JSON needs no escape in it; its quotes
 * go with the short texts between the images, so the image's text is encoded once and nothing is added to it),
 * a blob for every few megabytes of them. Neither a string of the whole text nor a quoted copy of each image
 * is made, and the engine encodes a few images at a time instead of gathering every image's bytes in one
 * growing buffer; a blob per image cost the web view more in making and handing over the blobs than in
 * reading the images.
 */
class BackupBlobParts {
  private readonly parts: Blob[] = [];
  /** The texts not yet in a blob: the text before each image, then the image. */
  private pending: string[] = [];
  private pendingChars = 0;
  /** The text after the last image, up to the next. */
  private between: string;
  private first = true;

  constructor(head: Omit<BackupFile, 'files'>) {
    const headText = JSON.stringify(head);
    this.between = headText.slice(0, -1) + ',"files":{';
  }

  addImage(id: string, value: string): void {
    this.between += (this.first ? '' : ',') + JSON.stringify(id) + ':';
    this.first = false;
    if (!writtenAsIs(value)) {
      this.between += JSON.stringify(value);
      return;
    }
    this.pending.push(this.between + '"', value);
    this.pendingChars += value.length;
    this.between = '"';
    if (this.pendingChars >= blobChunkChars) this.flush();
  }

  blob(): Blob {
    this.flush();
    return new Blob([...this.parts, this.between + '}}'], { type: 'application/json' });
  }

  private flush(): void {
    if (this.pending.length === 0) return;
    this.parts.push(new Blob(this.pending));
    this.pending = [];
    this.pendingChars = 0;
  }
}

/** The backup file's text as a blob of its UTF-8 bytes (see `BackupBlobParts`). */
export function backupBlob(backup: BackupFile): Blob {
  const { files, ...head } = backup;
  const parts = new BackupBlobParts(head);
  for (const [id, value] of Object.entries(files)) parts.addImage(id, value);
  return parts.blob();
}

/** The backup file as a blob, and a note about it that follows the success message. */
interface BuiltBackup {
  blob: Blob;
  note?: string;
}

// What the window shows while a backup or a restore runs.
export const backupTitle = 'Making the backup';
export const restoreTitle = 'Restoring the backup';
export const readingImagesStep = 'Reading images…';
export const writingBackupStep = 'Writing the backup file…';
export const readingBackupStep = 'Reading the backup file…';
export const storingImagesStep = 'Storing images…';
export const storingRecordStep = 'Storing the record…';

/** Builds the backup of the given record and the whole image store and saves it by the first route available. */
export function exportBackup(state: AppState): Promise<void> {
  return saveBackup(async () => ({ blob: await readBackup(state) }));
}

function backupParts(state: AppState): BackupBlobParts {
  return new BackupBlobParts({
    app: backupMarker,
    version: appVersion,
    exportedAt: new Date().toISOString(),
    state,
  });
}

/**
 * Hands every stored image to `take` in key order and shows how many of them have been read. A value that is no
 * image is left out: restore stores nothing but images, so a stray value has no place in the backup.
 */
async function readImages(take: (id: string, image: string) => void): Promise<void> {
  let total = 0;
  let done = 0;
  await eachStoredBatch(
    (ids, values) => {
      for (let i = 0; i < ids.length; i++) {
        const value = values[i];
        if (isImageDataUrl(value)) take(ids[i], value);
        else console.error('Left out of the backup, not an image:', ids[i]);
      }
      done += ids.length;
      reportStep({ phase: readingImagesStep, done, total });
    },
    (count) => {
      total = count;
      reportStep({ phase: readingImagesStep, done, total });
    },
  );
}

/**
 * The backup of the record and every stored image. The images are read some megabytes at a time and each goes
 * into the blob as it comes, so the page never holds the whole store as text besides the blob. A backup that
 * silently lacks images would be trusted and lose them: a failed read refuses it.
 */
async function readBackup(state: AppState): Promise<Blob> {
  const parts = backupParts(state);
  await readImages((id, image) => parts.addImage(id, image));
  return parts.blob();
}

export const imagesLeftOutPrefix =
  'The stored images could not be read, so this backup holds only the images this window had loaded: ';

/**
 * The backup made when the stores cannot be read: the record in memory, and the stored images as far as they
 * can be read, else those this window holds (`held`). A backup without every image says so.
 */
export function exportBackupFromMemory(state: AppState, held: () => Iterable<[string, string]>): Promise<void> {
  return saveBackup(async () => {
    const parts = backupParts(state);
    const taken = new Set<string>();
    try {
      await readImages((id, image) => {
        parts.addImage(id, image);
        taken.add(id);
      });
      return { blob: parts.blob() };
    } catch (err) {
      console.error('The image store could not be read for the backup; taking the images this window holds:', err);
      let more = 0;
      for (const [id, image] of held()) {
        if (taken.has(id) || !isImageDataUrl(image)) continue;
        parts.addImage(id, image);
        more++;
      }
      return { blob: parts.blob(), note: `${imagesLeftOutPrefix}${taken.size + more}.` };
    }
  });
}

/** The outcome of building the backup: the backup, or the failure message to tell. */
async function buildOrFailure(build: () => Promise<BuiltBackup>): Promise<BuiltBackup | string> {
  reportStep({ phase: readingImagesStep });
  try {
    return await build();
  } catch (err) {
    return backupFailedPrefix + failureReason(err);
  }
}

/**
 * Saves the backup through the host's save dialog, or as a browser download without a host, as the page's one
 * long work: while a backup or a restore runs, another does not start. Inside the host the dialog comes first
 * and the backup is built only once a path is picked, so the user is asked at once and a cancelled dialog reads
 * nothing; the window shows the backup's progress from the dialog's answer until the message. A note about the
 * backup follows the success message (and is shown alone after a download).
 */
async function saveBackup(build: () => Promise<BuiltBackup>): Promise<void> {
  const message = await runLongWork(backupTitle, () => saveBackupNow(build));
  if (message) say(message);
}

/** The backup saved; resolves with the message to tell, or null for none. */
async function saveBackupNow(build: () => Promise<BuiltBackup>): Promise<string | null> {
  const saved = (built: BuiltBackup) => (built.note ? `${backupSavedMessage} ${built.note}` : backupSavedMessage);
  const name = backupFileName();
  const services = hostFileServices();
  if (services) {
    let path: string | null;
    try {
      path = await services.chooseSavePath({ defaultPath: name, filters: saveDialogFilters });
    } catch (err) {
      return backupFailedPrefix + failureReason(err);
    }
    if (!path) return null;
    const built = await buildOrFailure(build);
    if (typeof built === 'string') return built;
    reportStep({ phase: writingBackupStep });
    try {
      await services.writeTextFile(path, built.blob);
      return saved(built);
    } catch (err) {
      return backupFailedPrefix + failureReason(err);
    }
  }
  const generic = hostGenericSaving(readWholeText);
  let built: BuiltBackup | string | null = null;
  if (generic) {
    try {
      const path = await generic.chooseSavePath({ defaultPath: name, filters: saveDialogFilters });
      if (!path) return null;
      built = await buildOrFailure(build);
      if (typeof built === 'string') return built;
      reportStep({ phase: writingBackupStep });
      await generic.writeTextFile(path, built.blob);
      return saved(built);
    } catch (err) {
      console.error('The host could not save the backup; downloading it instead:', err);
    }
  }
  built ??= await buildOrFailure(build);
  if (typeof built === 'string') return built;
  downloadBlob(built.blob, name);
  return built.note ?? null;
}

/** Offers the blob as a browser download under the given name. */
function downloadBlob(blob: Blob, name: string): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.style.display = 'none';
  document.body.appendChild(link);
  try {
    link.click();
  } finally {
    link.remove();
    URL.revokeObjectURL(url);
  }
}

/** How many bytes one read of a picked file asks for, and how many such reads run at once. */
const readSliceBytes = 16 * 1024 * 1024;
const slicesInFlight = 2;

/** The decoding a file's first bytes call for: UTF-16 when they are its byte order mark, else UTF-8. */
function encodingOf(first: Uint8Array): string {
  if (first[0] === 0xff && first[1] === 0xfe) return 'utf-16le';
  if (first[0] === 0xfe && first[1] === 0xff) return 'utf-16be';
  return 'utf-8';
}

/**
 * The whole file as text (a byte order mark dropped). It is read some megabytes at a time, the next part
 * asked for before this one is decoded, so that the web view reads the file while the page decodes it instead
 * of one after the other. The decoder streams, so a character cut between two parts comes out whole. UTF-8
 * unless the file begins with the byte order mark of UTF-16 (an editor may save a backup so). Rejects when a
 * part cannot be read.
 */
export function readWholeText(file: Blob): Promise<string> {
  return readText(file, (text) => text).then((texts) => texts.join(''));
}

/**
 * The backup file read for the restore: its value, or its whole text for JSON.parse when it is not laid out as
 * this program writes a backup. Every character beyond U+00FF is read as its JSON escape, which parses to the
 * same value: the web view keeps a text of no such character at one byte a character, and a single dash in the
 * record would otherwise make the whole text, every image parsed out of it and every image stored from it two
 * bytes a character (a store twice the backup's size, and every later read of it twice the work). Only the
 * parts of the file that hold such characters (the record, at its head) are rewritten.
 *
 * A backup as this program writes it is the record and then its images (see `BackupBlobParts`): its images are
 * cut out of each part as it is read (`WrittenBackupReader`), while the next parts are still being read, and
 * only the record is parsed, instead of parsing one copy of the whole file after the last part. Any other
 * layout, and any damage, is left to JSON.parse of the whole text, which refuses what it refuses.
 */
export async function readBackupFile(
  file: Blob,
  onRecord?: (record: Record<string, unknown>) => void,
): Promise<{ value: Record<string, unknown> } | { text: string }> {
  let backslashesBefore = 0;
  const laidOut = new WrittenBackupReader(onRecord);
  const texts = await readText(file, (text, plain) => {
    const escaped = plain ? text : withWideCharactersEscaped(text, backslashesBefore);
    backslashesBefore = backslashesAtEnd(escaped, backslashesBefore);
    laidOut.take(escaped);
    return escaped;
  });
  const value = laidOut.value();
  return value ? { value } : { text: texts.join('') };
}

/** Reads the file in parts as `readWholeText` tells; `each` turns each decoded part into the text kept. */
async function readText(file: Blob, each: (text: string, plain: boolean) => string): Promise<string[]> {
  const reads: Promise<ArrayBuffer>[] = [];
  let from = 0;
  const readNext = () => {
    if (from >= file.size) return;
    const read = file.slice(from, from + readSliceBytes).arrayBuffer();
    // A later part failing after an earlier one has already failed goes unheard, not unhandled.
    read.catch(() => undefined);
    reads.push(read);
    from += readSliceBytes;
  };
  for (let i = 0; i < slicesInFlight; i++) readNext();
  let decoder: TextDecoder | null = null;
  const texts: string[] = [];
  // A part is plain when it decodes to a character a byte (ASCII only) and no character began before it; a
  // part that is not ASCII may leave a character unfinished for the next.
  let carried = false;
  while (reads.length > 0) {
    const bytes = new Uint8Array(await reads.shift()!);
    readNext();
    decoder ??= new TextDecoder(encodingOf(bytes));
    const text = decoder.decode(bytes, { stream: true });
    const ascii = text.length === bytes.length;
    const plain = !carried && ascii;
    carried = !ascii;
    texts.push(each(text, plain));
  }
  const rest = (decoder ?? new TextDecoder()).decode();
  texts.push(each(rest, rest.length === 0));
  return texts;
}

/** Where the images begin in a backup as this program writes it: right after the record's members. */
const filesOpening = ',"files":{';
/** How many places that look like the images' beginning are tried as the record's end, and how long it may be. */
const openingsTried = 8;
const recordCharsAtMost = 64 * 1024 * 1024;
// A control character, which JSON never takes as it stands between a string's quotes.
// eslint-disable-next-line no-control-regex -- control characters are what is looked for
const controlCharacter = /[\x00-\x1f]/;

/** Whether JSON reads the text between two quotes as it stands: no escape in it and no control character. */
function readAsItStands(text: string): boolean {
  return !text.includes('\\') && !controlCharacter.test(text);
}

/**
 * Reads a backup laid out as this program writes it, part by part as the file is read: the record's members, then
 * `"files":{` and each image as `"id":"data URL"` (no space, no escape), then `}}` and nothing but white space.
 * The record is parsed alone; each image is cut out of the part it is in (a part of the file's text shared, not
 * copied; an image cut between two parts is joined). Anything else in the file (another layout, an escape in an
 * image, a damaged or cut-short file) stops the reading here, and `value` gives null: the whole text is then left
 * to JSON.parse. So what this accepts is exactly what JSON.parse accepts there, and it gives the same value.
 * `onRecord` is given the record as soon as it is parsed, while the images are still being read.
 */
class WrittenBackupReader {
  /** The text read so far while the record's end is looked for. */
  private head = '';
  private openingsLeft = openingsTried;
  private record: Record<string, unknown> | null = null;
  private readonly files: Record<string, string> = Object.create(null) as Record<string, string>;
  private next: Expected = 'record';
  /** The id or image so far when it runs on into the next part, and the id it is under. */
  private pieces: string[] = [];
  private id = '';

  constructor(private readonly onRecord?: (record: Record<string, unknown>) => void) {}

  take(text: string): void {
    if (this.next === 'other') return;
    if (this.next !== 'record') return this.scan(text, 0);
    const searchFrom = Math.max(0, this.head.length - filesOpening.length + 1);
    this.head += text;
    for (let at = this.head.indexOf(filesOpening, searchFrom); at >= 0; at = this.head.indexOf(filesOpening, at + 1)) {
      if (this.openingsLeft-- === 0) return this.giveUp();
      const record = recordBefore(this.head, at);
      if (!record) continue;
      this.record = record;
      this.next = 'first';
      const head = this.head;
      this.head = '';
      this.onRecord?.(record);
      return this.scan(head, at + filesOpening.length);
    }
    if (this.head.length > recordCharsAtMost) this.giveUp();
  }

  /** The backup's value, the same as JSON.parse of the whole file; null when the file is not laid out so. */
  value(): Record<string, unknown> | null {
    if (this.next !== 'space' || !this.record) return null;
    this.record.files = this.files;
    return this.record;
  }

  private giveUp(): void {
    this.next = 'other';
    this.head = '';
    this.pieces = [];
  }

  private scan(text: string, from: number): void {
    let at = from;
    while (at < text.length) {
      const step = this.next;
      if (step === 'id' || step === 'image') {
        const end = text.indexOf('"', at);
        this.pieces.push(text.slice(at, end < 0 ? text.length : end));
        if (end < 0) return;
        at = end + 1;
        const whole = this.pieces.length === 1 ? this.pieces[0] : this.pieces.join('');
        this.pieces = [];
        if (!readAsItStands(whole)) return this.giveUp();
        if (step === 'id') {
          this.id = whole;
          this.next = 'colon';
        } else {
          this.files[this.id] = whole;
          this.next = 'comma';
        }
        continue;
      }
      const code = text.charCodeAt(at++);
      if (step === 'space') {
        if (!isJsonSpace(code)) return this.giveUp();
      } else if (step === 'first' || step === 'comma') {
        // The images end with '}' after an image or at once; the next image follows a ','.
        if (code === 0x7d) this.next = 'end';
        else if (step === 'first' && code === 0x22) this.next = 'id';
        else if (step === 'comma' && code === 0x2c) this.next = 'open';
        else return this.giveUp();
      } else {
        const [wanted, then] = singleCharacterSteps[step];
        if (code !== wanted) return this.giveUp();
        this.next = then;
      }
    }
  }
}

/**
 * What `WrittenBackupReader` reads next: the record; the first image's id, or the images' end; an id; the ':'
 * after it; the image's opening quote; the image; the ',' before the next image, or the images' end; the next
 * id's opening quote; the file's end '}'; white space to the end; or nothing, having given up.
 */
type Expected = 'record' | 'first' | 'id' | 'colon' | 'quote' | 'image' | 'comma' | 'open' | 'end' | 'space' | 'other';

/** The steps that take one character, and the step after it. */
const singleCharacterSteps: Record<string, [number, Expected]> = {
  colon: [0x3a, 'quote'],
  quote: [0x22, 'image'],
  open: [0x22, 'id'],
  end: [0x7d, 'space'],
};

/** Whether the character is one JSON allows between its values. */
function isJsonSpace(code: number): boolean {
  return code === 0x20 || code === 0x09 || code === 0x0a || code === 0x0d;
}

/**
 * The record when the text up to `at` is the backup's members so far (an object's opening and its members,
 * not yet closed), else null: one '}' closes it only there, not inside a member nor at a member's end.
 */
function recordBefore(text: string, at: number): Record<string, unknown> | null {
  try {
    const value: unknown = JSON.parse(text.slice(0, at) + '}');
    return value !== null && typeof value === 'object' && !Array.isArray(value)
      ? (value as Record<string, unknown>)
      : null;
  } catch {
    return null;
  }
}

const wideCharacter = /[\u0100-\uffff]/g;

/**
 * The text with each character beyond U+00FF as its JSON escape \uXXXX, made anew as a text of one byte a
 * character. Such a character can stand in valid JSON only inside a string, where its escape means the same;
 * outside one, both are refused. A character after an odd run of backslashes (an escape JSON refuses) is left
 * as it is, so that the text stays refused; `backslashesBefore` counts the run the text before this ends with.
 */
function withWideCharactersEscaped(text: string, backslashesBefore: number): string {
  const escaped = text.replace(wideCharacter, (character: string, at: number) => {
    let run = 0;
    while (at - run > 0 && text.charCodeAt(at - run - 1) === 0x5c) run++;
    if (run === at) run += backslashesBefore;
    if (run % 2 === 1) return character;
    return '\\u' + character.charCodeAt(0).toString(16).padStart(4, '0');
  });
  // The replaced text is still kept two bytes a character; its UTF-8 decoded again is kept one byte a character.
  return new TextDecoder().decode(new TextEncoder().encode(escaped));
}

/** How many backslashes the text so far ends with, given the run the text before this one ended with. */
function backslashesAtEnd(text: string, before: number): number {
  let run = 0;
  while (run < text.length && text.charCodeAt(text.length - 1 - run) === 0x5c) run++;
  return run === text.length ? before + run : run;
}

type CheckedBackup = { state: Record<string, unknown>; files: [string, string][] };

/** The stored record in the parsed value when it is a backup of this program with a usable record, else null. */
function storedRecordOf(value: unknown): Record<string, unknown> | null {
  if (value === null || typeof value !== 'object' || Array.isArray(value)) return null;
  const backup = value as Record<string, unknown>;
  return backup.app === backupMarker && isUsableStoredState(backup.state) ? backup.state : null;
}

/** The backup's record and images when the parsed value is a usable backup, else null. */
function checkBackup(value: unknown): CheckedBackup | null {
  const state = storedRecordOf(value);
  if (!state) return null;
  const backup = value as Record<string, unknown>;
  const files = backup.files ?? {};
  if (files === null || typeof files !== 'object' || Array.isArray(files)) return null;
  // Only images are stored: a value that is no image data URL could never be shown, and refusing the whole
  // file for it would keep the user's record from coming back.
  const images: [string, string][] = [];
  for (const [id, image] of Object.entries(files as Record<string, unknown>)) {
    if (id && isImageDataUrl(image)) images.push([id, image]);
    else console.error('Left out of the restore, not an image:', id);
  }
  return { state, files: images };
}

/**
 * Every saved edit of the record cleaned as a save cleans it: sanitised, and dropped when nothing visible is
 * left, so a backup made elsewhere (or by hand) brings in no markup an edit in this page could not hold.
 */
export function withCleanSavedEdits(state: AppState): AppState {
  const projects = state.projects.map((project): Project => {
    const overrides: Record<string, DocOverride> = {};
    for (const [entryId, edit] of Object.entries(project.overrides)) {
      const html = sanitizeEditedHtml(edit.html);
      if (hasVisibleContent(html)) overrides[entryId] = { ...edit, html };
    }
    return { ...project, overrides };
  });
  return { ...state, projects };
}

export const restoreNotStoredMessage =
  'The backup was read and is shown in this window, but it could not be stored on this computer: the storage ' +
  'for this program is full or was refused. Make room on the disk, then restore the backup again.';

/**
 * Restores a backup file: checks it, stores all its images at once through `onFilesAdd`, then hands the
 * prepared record, its saved edits cleaned, to `replaceState` and waits until it is stored. A file that is not a
 * usable backup changes nothing; when the images cannot be stored, none of them is and the record stays as it
 * was. "Backup restored" is told only once the record is on disk. The window shows the restore's steps; while a
 * backup or a restore runs, another does not start.
 */
export async function importBackup(file: Blob, replaceState: RestoreRecord, onFilesAdd: FilesAdd): Promise<void> {
  const message = await runLongWork(restoreTitle, () => restoreNow(file, replaceState, onFilesAdd));
  if (message) say(message);
}

/** The restore itself; resolves with the message to tell, or null for none. */
async function restoreNow(file: Blob, replaceState: RestoreRecord, onFilesAdd: FilesAdd): Promise<string | null> {
  reportStep({ phase: readingBackupStep });
  // A backup read part by part gives its record first: it is checked and prepared then, while its images are
  // still being read. What that gives holds only when the value read in the end is that record's.
  const early: { value?: unknown; prepared?: () => PreparedRecord } = {};
  const onRecord = (record: Record<string, unknown>) => {
    const stored = storedRecordOf(record);
    if (!stored) return;
    early.value = record;
    early.prepared = settled(() => prepareRecord(stored));
  };
  let read: Awaited<ReturnType<typeof readBackupFile>>;
  try {
    read = await readBackupFile(file, onRecord);
  } catch (err) {
    console.error('The backup file could not be read:', err);
    return null;
  }
  try {
    const value: unknown = 'value' in read ? read.value : JSON.parse(read.text);
    const checked = checkBackup(value);
    if (!checked) return invalidBackupMessage;
    const prepared = early.value === value && early.prepared ? early.prepared() : prepareRecord(checked.state);
    if ('refusal' in prepared) return prepared.refusal;
    const { state, unstorable } = prepared;
    const total = checked.files.length;
    if (total > 0) {
      reportStep({ phase: storingImagesStep, done: 0, total });
      await onFilesAdd(checked.files, (done) => reportStep({ phase: storingImagesStep, done, total }));
    }
    reportStep({ phase: storingRecordStep });
    if ((await replaceState(state)) === false) return restoreNotStoredMessage;
    return unstorable.length === 0
      ? backupRestoredMessage
      : `${backupRestoredMessage} ${nestedLeftOutNote(unstorable)}`;
  } catch (err) {
    return unreadableBackupPrefix + failureReason(err);
  }
}

/** The restored record ready to hand over with what had to be left out of it, or the refusal to tell. */
type PreparedRecord = { state: AppState; unstorable: Unstorable[] } | { refusal: string };

/** The backup's record prepared as a start-up prepares it, its saved edits cleaned. */
function prepareRecord(stored: Record<string, unknown>): PreparedRecord {
  // A text far beyond any field would stop the page wherever it is shown or merged: the whole file is refused.
  const overlong = overlongText(stored);
  if (overlong) return { refusal: overlongBackupMessage(overlong) };
  let unstorable: Unstorable[] = [];
  const state = withCleanSavedEdits(prepareStoredState(stored, (dropped) => (unstorable = dropped)));
  return { state, unstorable };
}

/** Runs `work` now; gives a function that returns its result, or throws what it threw. */
function settled<T>(work: () => T): () => T {
  try {
    const result = work();
    return () => result;
  } catch (err) {
    return () => {
      throw err;
    };
  }
}

/** The refusal of a backup that holds a text far longer than any field. */
export function overlongBackupMessage(overlong: Unstorable): string {
  return (
    `This backup cannot be restored: ${overlong.path} holds a text of ${megabytes(overlong.chars ?? 0)}, far longer ` +
    'than any field of this program takes. Nothing has been changed.'
  );
}

/** What a restore left out, being nested too deeply to be stored. */
function nestedLeftOutNote(dropped: readonly Unstorable[]): string {
  return (
    `Left out, being nested too deeply to be stored: ${dropped.map((item) => item.path).join(', ')} ` +
    '(the backup file still holds it).'
  );
}

/**
 * Asks before the restore and runs it only on OK; resolves with whether it ran. The question answers Cancel to
 * Enter: a restore replaces all current data. Nothing is asked while a backup or a restore runs.
 */
export async function confirmAndRestore(
  file: Blob,
  replaceState: RestoreRecord,
  onFilesAdd: FilesAdd,
): Promise<boolean> {
  if (longWorkRunning()) return false;
  if (!(await ask(restoreBackupQuestion, { cancelByDefault: true }))) return false;
  await importBackup(file, replaceState, onFilesAdd);
  return true;
}
