// @vitest-environment jsdom
import { IDBCursor, IDBDatabase, IDBFactory, IDBKeyRange, IDBObjectStore } from 'fake-indexeddb';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  backupBlob,
  backupFileName,
  backupRestoredMessage,
  exportBackup,
  exportBackupFromMemory,
  importBackup,
  invalidBackupMessage,
  readBackupFile,
  readWholeText,
  confirmAndRestore,
  restoreNotStoredMessage,
  type BackupFile,
} from './backup';
import { currentLongWork, longWorkRunning, stepText, watchLongWork } from '../shell/longWork';
import { getAllFiles, putFile, putFiles } from './storage';
import { putPreview } from './previews';
import { pickedFile } from './testing';
import { Blob as NodeBlob } from 'node:buffer';
import { registerCatalogue } from '../catalogue/register';
import type { AppState } from '../records/records';
import type { FilesAdd } from '../shell/screenProps';

const png = 'data:image/png;base64,iVBORw0KGgo=';
/** The bytes of a blob, read as the page reads one. */
const bytesOf = (blob: Blob) =>
  new Promise<Uint8Array>((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(new Uint8Array(reader.result as ArrayBuffer));
    reader.onerror = () => reject(reader.error);
    reader.readAsArrayBuffer(blob);
  });
const utf8 = (bytes: Uint8Array) => new TextDecoder().decode(bytes);
const jpeg = 'data:image/jpeg;base64,/9j/4AAQ';
const storedState = { company: { name: 'Acme', completed: true }, register: [], projects: [{ id: 'P1' }] };

let alert: ReturnType<typeof vi.fn<(message?: string) => void>>;
beforeEach(() => {
  globalThis.indexedDB = new IDBFactory();
  globalThis.IDBKeyRange = IDBKeyRange;
  alert = vi.fn<(message?: string) => void>();
  vi.spyOn(window, 'alert').mockImplementation(alert);
});
afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
  delete (globalThis as { hostApi?: unknown }).hostApi;
});

const fileOf = (text: string) => pickedFile(text);
const old = 'data:image/png;base64,OLD';

/** The restore's store of images as the root wires it, counting the transactions that write images. */
function storingImages() {
  const transaction = vi.spyOn(IDBDatabase.prototype, 'transaction');
  const onFilesAdd = vi.fn<FilesAdd>(async (images) => void (await putFiles(images)));
  const writes = () => transaction.mock.calls.filter(([, mode]) => mode === 'readwrite').length;
  return { onFilesAdd, writes };
}

describe('reading a picked file whole', () => {
  it.each([
    ['empty', '', ''],
    ['characters of two, three and four bytes', '{"a":"é€😀"}', '{"a":"é€😀"}'],
    ['with a byte order mark, which JSON would refuse', '\uFEFF{"a":1}', '{"a":1}'],
  ])('%s', async (_name, text, expected) => {
    expect(await readWholeText(fileOf(text))).toBe(expected);
  });

  // An editor may save the file as UTF-16; its byte order mark tells which.
  const text = '{"app":"pelverin-arde","name":"Café € 😀"}';
  const le = Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(text, 'utf16le')]);
  const be = Buffer.from(le).swap16();
  it.each([
    ['UTF-16 little-endian', le],
    ['UTF-16 big-endian', be],
    ['UTF-8 with a byte order mark', Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from(text, 'utf8')])],
  ])('%s with its byte order mark reads as the same text', async (_name, bytes) => {
    expect(await readWholeText(new NodeBlob([bytes]) as unknown as Blob)).toBe(text);
  });

  // A large file is read in parts of 16 MiB: a character whose bytes fall in two parts still comes out whole.
  const part = 16 * 1024 * 1024;
  const utf8Long = 'x'.repeat(part - 1) + '€😀' + 'y'.repeat(10);
  const utf16Long = 'x'.repeat(part / 2 - 2) + '😀€';
  it.each([
    ['UTF-8', Buffer.from(utf8Long, 'utf8'), utf8Long],
    ['UTF-16', Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(utf16Long, 'utf16le')]), utf16Long],
  ])('%s: characters cut between two parts of a large file', async (_name, bytes, expected) => {
    const read = await readWholeText(new NodeBlob([bytes]) as unknown as Blob);
    expect(read.length).toBe(expected.length);
    expect(read === expected).toBe(true);
  });
});

describe('reading a backup file for parsing', () => {
  const wide = /[\u0100-\uffff]/;
  const read = (text: string) => readBackupFile(new NodeBlob([Buffer.from(text, 'utf8')]) as unknown as Blob);
  /** The value read: the backup's as read, or the text's parsed. */
  const parsed = async (text: string) => {
    const got = await read(text);
    if ('value' in got) return got.value;
    expect(wide.test(got.text)).toBe(false);
    return JSON.parse(got.text) as unknown;
  };

  // Characters beyond U+00FF become escapes that parse to the same value; the text keeps none of them.
  it.each([
    ['dashes, quotes and an emoji in strings', '{"a":"Site — Karoo’s 😀","b":["é","€"]}'],
    ['a wide character after an escaped backslash', '{"a":"C:\\\\—"}'],
    ['a wide character as a key', '{"—":1,"files":{"x":"data:image/png;base64,AAAA"}}'],
    ['with a byte order mark', '\uFEFF{"a":"—"}'],
  ])('%s', async (_name, text) => {
    expect(await parsed(text)).toEqual(JSON.parse(text.replace(/^\uFEFF/, '')));
  });

  // What JSON refuses stays refused: a wide character outside a string, or escaped by a lone backslash.
  it.each([
    ['outside a string', '{"a":1—}'],
    ['after a lone backslash', '{"a":"\\—"}'],
  ])('%s', async (_name, text) => {
    expect(() => JSON.parse(text)).toThrow();
    await expect(parsed(text)).rejects.toThrow();
  });

  it('rewrites only the parts that hold such characters, not the images after them', async () => {
    const part = 16 * 1024 * 1024;
    const image = 'data:image/png;base64,' + 'A'.repeat(3 * part);
    const text = '{"state":{"name":"Karoo — Surveys"},"files":{"a":"' + image + '"}}';
    const encode = vi.spyOn(TextEncoder.prototype, 'encode');
    const got = (await parsed(text)) as { state: { name: string }; files: Record<string, string> };
    expect(encode.mock.calls.length).toBeLessThanOrEqual(2);
    expect(got.state.name).toBe('Karoo — Surveys');
    expect(got.files.a === image).toBe(true);
  });

  // The first part of the file ends in a run of backslashes, the next begins with a dash cut in its bytes: an
  // even run escapes itself and the dash is read, an odd one escapes the dash, which JSON refuses.
  const part = 16 * 1024 * 1024;
  it.each([
    ['an escaped backslash', '\\\\', true],
    ['a lone backslash', '\\', false],
  ])('across a part boundary: %s before a wide character', async (_name, run, valid) => {
    const head = '{"a":"' + 'x'.repeat(part - 7 - run.length) + run;
    const text = head + '—’"}';
    expect(Buffer.byteLength(head)).toBe(part - 1);
    if (!valid) {
      await expect(parsed(text)).rejects.toThrow();
      return;
    }
    const got = (await parsed(text)) as { a: string };
    expect(got.a === JSON.parse(text).a).toBe(true);
  });

  // A backup as the program writes it has its images cut out as the file is read, the record alone parsed;
  // anything else is parsed whole. Either way the value is JSON.parse's, and what it refuses is refused.
  const record = '{"app":"pelverin-arde","state":{"company":{"name":"Karoo — Surveys"},"register":[]';
  it.each([
    ['as written', record + '},"files":{"a":"' + png + '","b":"' + jpeg + '"}}', 'value'],
    ['without images', record + '},"files":{}}', 'value'],
    ['ending in a line break', record + '},"files":{"a":"' + png + '"}}\r\n', 'value'],
    ['a member named files in the record', record + ',"files":{"x":"y"}},"files":{"a":"' + png + '"}}', 'value'],
    ['files twice, the last holds', record + '},"files":{"a":"x"},"files":{"a":"' + png + '"}}', 'text'],
    ['an id twice, the last holds', record + '},"files":{"a":"x","b":"' + jpeg + '","a":"' + png + '"}}', 'value'],
    ['ids in the order of an object', record + '},"files":{"__proto__":"' + png + '","10":"x","2":"y"}}', 'value'],
    ['an escape in an image', record + '},"files":{"a":"data:image/png;base64,\\u0041","b":"' + png + '"}}', 'text'],
    ['a member after the images', record + '},"files":{"a":"' + png + '"},"more":1}', 'text'],
    ['white space in the images', record + '},"files":{"a": "' + png + '"}}', 'text'],
    ['cut short in an image', record + '},"files":{"a":"' + png.slice(0, 20), 'refused'],
    ['cut short after an image', record + '},"files":{"a":"' + png + '"', 'refused'],
    ['a control character in an image', record + '},"files":{"a":"data:image/png;\tbase64,AA"}}', 'refused'],
    ['a comma before the end', record + '},"files":{"a":"' + png + '",}}', 'refused'],
    ['text after the end', record + '},"files":{"a":"' + png + '"}}x', 'refused'],
    ['the record not closed', record + ',"files":{"a":"' + png + '"}}', 'refused'],
    ['many openings that end no record', '{"a":[' + '{"x":0,"files":{"b":1}},'.repeat(12) + '0],"files":{}}', 'text'],
  ])('%s', async (_name, text, how) => {
    if (how === 'refused') {
      expect(() => JSON.parse(text)).toThrow();
      await expect(parsed(text)).rejects.toThrow();
      return;
    }
    const got = await read(text);
    expect('value' in got ? 'value' : 'text').toBe(how);
    const value = (await parsed(text)) as { files: object };
    const expected = JSON.parse(text) as { files: object };
    expect(value).toEqual(expected);
    expect(Object.keys(value.files)).toEqual(Object.keys(expected.files));
  });

  it("reads the program's own backup as written, images cut between the file's parts included", async () => {
    const part = 16 * 1024 * 1024;
    const files = {
      small: png,
      long: 'data:image/jpeg;base64,' + 'B'.repeat(part + 5),
      across: 'data:image/png;base64,' + 'C'.repeat(part),
    };
    const backup: BackupFile = {
      app: 'pelverin-arde',
      version: '1.0.0',
      exportedAt: '2026-03-05T10:00:00.000Z',
      state: { ...storedState, projects: [{ id: 'P1', name: 'Site — Karoo' }] } as unknown as AppState,
      files,
    };
    const bytes = await bytesOf(backupBlob(backup));
    const got = await readBackupFile(new NodeBlob([bytes]) as unknown as Blob);
    if (!('value' in got)) throw new Error('read as a whole text');
    const value = got.value as unknown as BackupFile;
    expect(value.state).toEqual(backup.state);
    expect(Object.keys(value.files)).toEqual(Object.keys(files));
    for (const [id, image] of Object.entries(files)) expect(value.files[id] === image).toBe(true);
  });
});

describe('restoring a backup', () => {
  it.each([
    ['not JSON', '{"app":"pelverin-arde",', 'Could not read the backup file: '],
    ['an array', '[]', invalidBackupMessage],
    ['a number', '42', invalidBackupMessage],
    ['null', 'null', invalidBackupMessage],
    ['the wrong marker', JSON.stringify({ app: 'other', state: storedState, files: { a: png } }), invalidBackupMessage],
    ['no state', JSON.stringify({ app: 'pelverin-arde', files: { a: png } }), invalidBackupMessage],
    ['an empty state text', JSON.stringify({ app: 'pelverin-arde', state: '' }), invalidBackupMessage],
    [
      'a state without a register',
      JSON.stringify({ app: 'pelverin-arde', state: { projects: [] } }),
      invalidBackupMessage,
    ],
    [
      'a register that is no list',
      JSON.stringify({ app: 'pelverin-arde', state: { register: {} }, files: { a: png } }),
      invalidBackupMessage,
    ],
    [
      'files that are a list',
      JSON.stringify({ app: 'pelverin-arde', state: storedState, files: [png] }),
      invalidBackupMessage,
    ],
  ])('%s is refused and changes nothing', async (_name, text, message) => {
    await putFile('a', old);
    const { onFilesAdd } = storingImages();
    const replaceState = vi.fn(async (_state: AppState) => true);
    await importBackup(fileOf(text), replaceState, onFilesAdd);
    expect(alert).toHaveBeenCalledTimes(1);
    expect(alert.mock.calls[0][0] ?? '').toMatch(new RegExp('^' + message.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')));
    if (message !== invalidBackupMessage) expect(alert.mock.calls[0][0]!.length).toBeGreaterThan(message.length);
    expect(replaceState).not.toHaveBeenCalled();
    expect(onFilesAdd).not.toHaveBeenCalled();
    expect(await getAllFiles()).toEqual({ a: old });
  });

  it('stores all the images in one transaction, then hands over the prepared record', async () => {
    await putFile('a', old);
    const { onFilesAdd, writes } = storingImages();
    const order: string[] = [];
    onFilesAdd.mockImplementation(async (images) => {
      await putFiles(images);
      order.push('images stored');
    });
    const replaceState = vi.fn(async (_state: AppState) => (order.push('record replaced'), true));
    const backup = { app: 'pelverin-arde', version: '1.0.0', state: storedState, files: { z: png, a: jpeg, m: png } };
    await importBackup(fileOf(JSON.stringify(backup)), replaceState, onFilesAdd);
    expect(onFilesAdd.mock.calls).toEqual([
      [
        [
          ['z', png],
          ['a', jpeg],
          ['m', png],
        ],
        expect.any(Function),
      ],
    ]);
    expect(writes()).toBe(1);
    expect(order).toEqual(['images stored', 'record replaced']);
    expect(await getAllFiles()).toEqual({ z: png, a: jpeg, m: png });
    const restored = replaceState.mock.calls[0][0] as AppState;
    expect(restored.company.name).toBe('Acme');
    expect(restored.company.ceoTitle).toBe('Managing Director');
    expect(restored.register).toHaveLength(registerCatalogue.length);
    expect(restored.projects[0].ms.mode).toBe('generate');
    expect(alert.mock.calls).toEqual([[backupRestoredMessage]]);
  });

  it('stores only image data URLs and still restores the record when other values are in the file', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { onFilesAdd } = storingImages();
    const replaceState = vi.fn(async (_state: AppState) => true);
    const files = {
      a: png,
      b: 'data:text/html,<script>x</script>',
      c: 'https://example.org/c.png',
      d: 7,
      '': png,
      e: jpeg,
    };
    await importBackup(
      fileOf(JSON.stringify({ app: 'pelverin-arde', state: storedState, files })),
      replaceState,
      onFilesAdd,
    );
    expect(await getAllFiles()).toEqual({ a: png, e: jpeg });
    expect(replaceState).toHaveBeenCalledTimes(1);
    expect(alert).toHaveBeenCalledWith(backupRestoredMessage);
  });

  it.each([
    [
      'refused at once',
      () => {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      },
      'Could not read the backup file: The quota has been exceeded.',
    ],
    [
      'failing after it was accepted',
      (tx: IDBTransaction, request: IDBRequest) => request.addEventListener('success', () => tx.abort()),
      'Could not read the backup file: The image could not be stored.',
    ],
  ])('an image write %s stores none of the images and leaves the record', async (_name, fail, message) => {
    await putFile('a', old);
    const put = IDBObjectStore.prototype.put;
    vi.spyOn(IDBObjectStore.prototype, 'put').mockImplementation(function (this: IDBObjectStore, value, key) {
      const request = put.call(this, value, key);
      if (key === 'c') fail(this.transaction, request);
      return request;
    });
    const { onFilesAdd } = storingImages();
    const replaceState = vi.fn(async (_state: AppState) => true);
    const backup = { app: 'pelverin-arde', state: storedState, files: { a: png, b: png, c: png, d: png } };
    await importBackup(fileOf(JSON.stringify(backup)), replaceState, onFilesAdd);
    expect(await getAllFiles()).toEqual({ a: old });
    expect(replaceState).not.toHaveBeenCalled();
    expect(alert.mock.calls).toEqual([[message]]);
  });

  it('cleans every saved edit as a save does, drops one left empty, and the next backup carries none of it', async () => {
    const dirty = {
      A05: '<p onclick="x()">Kept <a href="javascript:alert(1)">link</a></p><img src="x" onerror="alert(1)">',
      A06: '<p>Scan<img src="https://example.test/track.png"></p><style>body{display:none}</style>',
      A07: '<meta http-equiv="refresh" content="0;url=https://example.test/"><p>Text</p>',
      A08: '<style>p{}</style><p><br></p><div>&nbsp;</div>',
      A09: { html: null },
    };
    const overrides = Object.fromEntries(
      Object.entries(dirty).map(([id, html]) => [id, typeof html === 'string' ? { html, date: '2026-03-05' } : html]),
    );
    const backup = { app: 'pelverin-arde', state: { ...storedState, projects: [{ id: 'P1', overrides }] } };
    const replaceState = vi.fn(async (_state: AppState) => true);
    await importBackup(fileOf(JSON.stringify(backup)), replaceState, vi.fn());
    const restored = replaceState.mock.calls[0][0] as AppState;
    expect(restored.projects[0].overrides).toEqual({
      A05: { html: '<p>Kept link</p>', date: '2026-03-05' },
      A06: { html: '<p>Scan</p>', date: '2026-03-05' },
      A07: { html: '<p>Text</p>', date: '2026-03-05' },
    });

    const hostWriteTextFile = vi.fn(async () => undefined);
    (globalThis as { hostApi?: unknown }).hostApi = {
      dialog: { hostChooseSavePath: async () => '/home/u/b.json' },
      file: { hostWriteTextFile },
    };
    await exportBackup(restored);
    const text = await bytesOf((hostWriteTextFile.mock.calls[0] as unknown as [string, Blob])[1]).then(utf8);
    for (const left of ['onclick', 'onerror', 'javascript:', 'example.test', '<style', '<meta', '<br>']) {
      expect(text).not.toContain(left);
    }
  });

  // The record is prepared as soon as it is read; a file that says more after its images is parsed whole, and
  // the record that holds is JSON's (the last "state"), not the one read first.
  it('restores the record JSON.parse gives when the file goes on after its images', async () => {
    const other = { ...storedState, company: { name: 'Later Co', completed: true } };
    const text =
      JSON.stringify({ app: 'pelverin-arde', state: storedState, files: { a: png } }).slice(0, -1) +
      ',"state":' +
      JSON.stringify(other) +
      '}';
    const { onFilesAdd } = storingImages();
    const replaceState = vi.fn(async (_state: AppState) => true);
    await importBackup(fileOf(text), replaceState, onFilesAdd);
    expect((replaceState.mock.calls[0][0] as AppState).company.name).toBe('Later Co');
    expect(await getAllFiles()).toEqual({ a: png });
    expect(alert.mock.calls).toEqual([[backupRestoredMessage]]);
  });

  it('a file that cannot be read changes nothing and says nothing', async () => {
    // As a picked file that was removed before it was read.
    const gone = () => Promise.reject(new DOMException('The file could not be read.', 'NotReadableError'));
    const broken = { size: 20, arrayBuffer: gone } as unknown as Blob;
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const replaceState = vi.fn(async (_state: AppState) => true);
    await importBackup(broken, replaceState, vi.fn());
    expect(replaceState).not.toHaveBeenCalled();
    expect(alert).not.toHaveBeenCalled();
  });
});

describe('restoring a backup with values no store can hold', () => {
  const big = 'x'.repeat(1_500_000);
  const withProject = (project: Record<string, unknown>) => ({ ...storedState, projects: [{ id: 'P1', ...project }] });
  it.each([
    [
      'the company name',
      { ...storedState, company: { name: big, completed: true } },
      'company.name holds a text of 1.5 MB',
    ],
    [
      'a field of a safety file',
      withProject({ fields: { projectName: big } }),
      'projects[0].fields.projectName holds a text of 1.5 MB',
    ],
    ['a member no screen reads', { ...storedState, notes: [{ text: big }] }, 'notes[0].text holds a text of 1.5 MB'],
  ])('a text far too long in %s: refused, naming it, nothing changed', async (_name, state, where) => {
    const { onFilesAdd } = storingImages();
    const replaceState = vi.fn(async (_state: AppState) => true);
    await importBackup(
      fileOf(JSON.stringify({ app: 'pelverin-arde', state, files: { a: png } })),
      replaceState,
      onFilesAdd,
    );
    expect(alert.mock.calls).toEqual([
      [
        `This backup cannot be restored: ${where}, far longer than any field of this program takes. Nothing has been changed.`,
      ],
    ]);
    expect(replaceState).not.toHaveBeenCalled();
    expect(onFilesAdd).not.toHaveBeenCalled();
  });

  it('a saved edit may be longer than a field (its pasted images are in it)', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const html = `<p>Edited</p><img src="data:image/png;base64,${'A'.repeat(1_500_000)}">`;
    const state = withProject({ overrides: { A04: { html, date: '2026-03-05' } } });
    const replaceState = vi.fn(async (_state: AppState) => true);
    await importBackup(
      fileOf(JSON.stringify({ app: 'pelverin-arde', state })),
      replaceState,
      storingImages().onFilesAdd,
    );
    expect(alert.mock.calls).toEqual([[backupRestoredMessage]]);
    expect((replaceState.mock.calls[0][0] as AppState).projects[0].overrides.A04.html).toContain('Edited');
  });

  it('a member nested far too deeply is left out and said; the rest is restored', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const depth = 20_000;
    const deep = '{"a":'.repeat(depth) + '1' + '}'.repeat(depth);
    const text = `{"app":"pelverin-arde","state":{"company":{"name":"Acme","completed":true},"register":[],"projects":[],"extra":${deep},"kept":{"b":2}}}`;
    const replaceState = vi.fn(async (_state: AppState) => true);
    await importBackup(fileOf(text), replaceState, storingImages().onFilesAdd);
    const restored = replaceState.mock.calls[0][0] as unknown as Record<string, unknown>;
    expect(restored.kept).toEqual({ b: 2 });
    expect(alert.mock.calls).toHaveLength(1);
    expect(alert.mock.calls[0][0]).toMatch(
      new RegExp(
        `^${backupRestoredMessage} Left out, being nested too deeply to be stored: extra\\.a\\.a\\.a… \\(101 levels down\\) `,
      ),
    );
    // What is left holds no more than a hundred levels.
    let levels = 0;
    for (let at: unknown = restored.extra; typeof at === 'object' && at !== null; at = (at as { a?: unknown }).a)
      levels++;
    expect(levels).toBeGreaterThan(90);
    expect(levels).toBeLessThanOrEqual(100);
  });
});

describe('making a backup', () => {
  const state = { register: [], projects: [] } as unknown as AppState;

  async function storeTwoImages() {
    await putFile('a', png);
    await putFile('b', jpeg);
  }

  it('inside the host: the save dialog, then the write, then the success message', async () => {
    await storeTwoImages();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    await putFile('stray', 'https://example.org/not-an-image');
    const hostChooseSavePath = vi.fn(async () => '/home/u/backup.json');
    const hostWriteTextFile = vi.fn(async () => undefined);
    (globalThis as { hostApi?: unknown }).hostApi = { dialog: { hostChooseSavePath }, file: { hostWriteTextFile } };
    await exportBackup(state);
    expect(hostChooseSavePath).toHaveBeenCalledWith({
      defaultPath: backupFileName(),
      filters: [{ name: 'JSON', extensions: ['json'] }],
    });
    const [path, blob] = hostWriteTextFile.mock.calls[0] as unknown as [string, Blob];
    expect(path).toBe('/home/u/backup.json');
    const text = utf8(await bytesOf(blob));
    const written = JSON.parse(text);
    expect(Object.keys(written)).toEqual(['app', 'version', 'exportedAt', 'state', 'files']);
    expect(written.app).toBe('pelverin-arde');
    expect(written.version).toBe('6.3.3');
    expect(written.exportedAt).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(written.files).toEqual({ a: png, b: jpeg });
    expect(text).not.toContain('\n');
    expect(alert).toHaveBeenCalledWith('Backup saved successfully.');
  });

  it('the blob holds exactly the UTF-8 bytes of the backup as one JSON text', async () => {
    const tricky = {
      app: 'pelverin-arde',
      version: '6.3.3',
      exportedAt: '2026-12-16T10:00:00.000Z',
      state: { company: { name: 'Caf\u00e9 \u{1F600} "Co" \\ \n', half: 'x\ud83d' }, gone: undefined, register: [] },
      // Keys that look like numbers come first in JSON.stringify's order, as in Object.entries.
      // Values with characters JSON escapes, and one outside ASCII, as well as plain data URLs.
      files: {
        b: png,
        '10': jpeg,
        '2': 'data:image/png;base64,"\\\n\u00e9\u007f',
        'quote"key': jpeg,
        // Outside ASCII but nothing to escape, and a lone half of a surrogate pair, which JSON escapes.
        '3': 'data:image/png;base64,\u00e9\u007f',
        '4': 'data:image/png;base64,x\ud83d',
      },
    } as unknown as BackupFile;
    const expected = new TextEncoder().encode(JSON.stringify(tricky));
    expect(Array.from(await bytesOf(backupBlob(tricky)))).toEqual(Array.from(expected));
    const empty = { ...tricky, files: {} };
    expect(utf8(await bytesOf(backupBlob(empty)))).toBe(JSON.stringify(empty));
  });

  it('reads the store some images at a time: every image in key order, byte for byte, and no preview', async () => {
    const images = Array.from(
      { length: 40 },
      (_, i) =>
        ['f' + String(i).padStart(2, '0'), 'data:image/jpeg;base64,' + String(i % 10).repeat(1 + i * 50)] as [
          string,
          string,
        ],
    );
    await putFiles([...images].reverse());
    await putPreview('f01', 'data:image/jpeg;base64,PREVIEW');
    const getAll = vi.spyOn(IDBObjectStore.prototype, 'getAll');
    const hostWriteTextFile = vi.fn(async () => undefined);
    (globalThis as { hostApi?: unknown }).hostApi = {
      dialog: { hostChooseSavePath: async () => '/home/u/b.json' },
      file: { hostWriteTextFile },
    };
    await exportBackup(state);
    const text = utf8(await bytesOf((hostWriteTextFile.mock.calls[0] as unknown as [string, Blob])[1]));
    const { files: _files, ...head } = JSON.parse(text);
    expect(text).toBe(JSON.stringify({ ...head, files: Object.fromEntries(images) }));
    expect(getAll.mock.calls.length).toBeGreaterThan(1);
    expect(text).not.toContain('PREVIEW');
  });

  it('a read that fails after the first images is a failed backup', async () => {
    await putFiles(Array.from({ length: 10 }, (_, i) => [`f${i}`, png] as [string, string]));
    const getAll = IDBObjectStore.prototype.getAll;
    let reads = 0;
    vi.spyOn(IDBObjectStore.prototype, 'getAll').mockImplementation(function (this: IDBObjectStore, ...args) {
      if (++reads > 1) throw new DOMException('The disk could not be read.', 'UnknownError');
      return getAll.apply(this, args);
    });
    const hostWriteTextFile = vi.fn();
    (globalThis as { hostApi?: unknown }).hostApi = {
      dialog: { hostChooseSavePath: async () => '/home/u/b.json' },
      file: { hostWriteTextFile },
    };
    await exportBackup(state);
    expect(reads).toBe(2);
    expect(hostWriteTextFile).not.toHaveBeenCalled();
    expect(alert.mock.calls).toEqual([['Backup failed: The disk could not be read.']]);
  });

  it.each([
    [
      'a refusal in plain text',
      () => Promise.reject('Writing to /ro/b.json is not allowed'),
      'Backup failed: Writing to /ro/b.json is not allowed',
    ],
    ['an error object', () => Promise.reject(new Error('disk full')), 'Backup failed: disk full'],
  ])('inside the host, a failed write with %s names the reason', async (_name, write, message) => {
    (globalThis as { hostApi?: unknown }).hostApi = {
      dialog: { hostChooseSavePath: async () => '/ro/b.json' },
      file: { hostWriteTextFile: write },
    };
    await exportBackup(state);
    expect(alert.mock.calls).toEqual([[message]]);
  });

  it('an image store read that fails part-way is a failed backup, never a backup without those images', async () => {
    await storeTwoImages();
    vi.spyOn(IDBObjectStore.prototype, 'getAll').mockImplementation(() => {
      throw new DOMException('too large', 'UnknownError');
    });
    vi.spyOn(IDBCursor.prototype, 'continue').mockImplementation(() => {
      throw new DOMException('The disk could not be read.', 'UnknownError');
    });
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const hostWriteTextFile = vi.fn();
    (globalThis as { hostApi?: unknown }).hostApi = {
      dialog: { hostChooseSavePath: async () => '/home/u/b.json' },
      file: { hostWriteTextFile },
    };
    await exportBackup(state);
    expect(hostWriteTextFile).not.toHaveBeenCalled();
    expect(alert.mock.calls).toHaveLength(1);
    expect(alert.mock.calls[0][0]).toMatch(/^Backup failed: ./);
  });

  it('from memory, when the image store cannot be read: the images this window holds, and the message says so', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(IDBFactory.prototype, 'open').mockImplementation(() => {
      throw new DOMException('Unable to open database file on disk', 'UnknownError');
    });
    const hostWriteTextFile = vi.fn(async () => undefined);
    (globalThis as { hostApi?: unknown }).hostApi = {
      dialog: { hostChooseSavePath: async () => '/home/u/b.json' },
      file: { hostWriteTextFile },
    };
    const held: [string, string][] = [
      ['a', png],
      ['b', jpeg],
    ];
    const kept = { ...state, company: { name: 'In memory' } } as unknown as AppState;
    await exportBackupFromMemory(kept, () => held);
    const written = JSON.parse(utf8(await bytesOf((hostWriteTextFile.mock.calls[0] as unknown as [string, Blob])[1])));
    expect(written.state).toEqual(kept);
    expect(written.files).toEqual({ a: png, b: jpeg });
    expect(alert.mock.calls).toEqual([
      [
        'Backup saved successfully. The stored images could not be read, so this backup holds only the images this window had loaded: 2.',
      ],
    ]);
  });

  it('from memory, with a readable image store: every stored image, and the usual message', async () => {
    await storeTwoImages();
    const hostWriteTextFile = vi.fn(async () => undefined);
    (globalThis as { hostApi?: unknown }).hostApi = {
      dialog: { hostChooseSavePath: async () => '/home/u/b.json' },
      file: { hostWriteTextFile },
    };
    await exportBackupFromMemory(state, () => [['a', png]]);
    const written = JSON.parse(utf8(await bytesOf((hostWriteTextFile.mock.calls[0] as unknown as [string, Blob])[1])));
    expect(written.files).toEqual({ a: png, b: jpeg });
    expect(alert.mock.calls).toEqual([['Backup saved successfully.']]);
  });

  it('the save dialog comes before the store is read; a cancelled one reads, writes and says nothing', async () => {
    await storeTwoImages();
    const read = vi.spyOn(IDBDatabase.prototype, 'transaction');
    const readsWhenAsked: number[] = [];
    const answers = ['/home/u/b.json', null];
    const hostWriteTextFile = vi.fn(async () => undefined);
    (globalThis as { hostApi?: unknown }).hostApi = {
      dialog: { hostChooseSavePath: async () => (readsWhenAsked.push(read.mock.calls.length), answers.shift()) },
      file: { hostWriteTextFile },
    };
    await exportBackup(state);
    expect(readsWhenAsked).toEqual([0]);
    expect(read).toHaveBeenCalled();
    expect(
      JSON.parse(utf8(await bytesOf((hostWriteTextFile.mock.calls[0] as unknown as [string, Blob])[1]))).files,
    ).toEqual({ a: png, b: jpeg });
    read.mockClear();
    hostWriteTextFile.mockClear();
    alert.mockClear();
    await exportBackup(state);
    expect(read).not.toHaveBeenCalled();
    expect(hostWriteTextFile).not.toHaveBeenCalled();
    expect(alert).not.toHaveBeenCalled();
  });

  it('through the generic call, and a download when that call fails', async () => {
    // The generic call takes the text: the backup's blob is read as a browser reads one (jsdom's can't be).
    vi.stubGlobal('Blob', NodeBlob);
    const invoke = vi.fn(async (op: string, _args?: unknown) =>
      op === 'hostChooseSavePath' ? '/home/u/b.json' : undefined,
    );
    (globalThis as { hostApi?: unknown }).hostApi = { invoke };
    await exportBackup(state);
    expect(invoke.mock.calls.map((c) => c[0])).toEqual(['hostChooseSavePath', 'hostWriteTextFile']);
    const written = invoke.mock.calls[1][1] as { path: string; text: string };
    expect(written.path).toBe('/home/u/b.json');
    expect(JSON.parse(written.text).app).toBe('pelverin-arde');
    expect(alert).toHaveBeenCalledWith('Backup saved successfully.');

    alert.mockClear();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const click = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(() => {});
    URL.createObjectURL = vi.fn(() => 'blob:x');
    URL.revokeObjectURL = vi.fn();
    (globalThis as { hostApi?: unknown }).hostApi = { invoke: () => Promise.reject('refused') };
    await exportBackup(state);
    expect(click).toHaveBeenCalledTimes(1);
    expect(alert).not.toHaveBeenCalled();
  });

  it('in a plain browser: a download named by today, no message, the address released', async () => {
    const click = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(() => {});
    URL.createObjectURL = vi.fn(() => 'blob:y');
    URL.revokeObjectURL = vi.fn();
    await exportBackup(state);
    expect(click).toHaveBeenCalledTimes(1);
    const link = click.mock.contexts[0] as HTMLAnchorElement;
    expect(link.download).toMatch(/^pelverin-backup-\d{4}-\d\d-\d\d\.json$/);
    expect(URL.revokeObjectURL).toHaveBeenCalledWith('blob:y');
    expect(alert).not.toHaveBeenCalled();
    expect(await getAllFiles()).toEqual({});
  });
});

describe('one backup or restore at a time, its steps shown, its message only once it is stored', () => {
  const state = { register: [], projects: [] } as unknown as AppState;
  /** The step the window shows now, and every step it has shown. */
  const stepNow = () => {
    const step = currentLongWork()?.step;
    return step ? stepText(step) : null;
  };
  let seen: string[] = [];
  let unwatch = () => {};
  beforeEach(() => {
    seen = [];
    unwatch = watchLongWork(() => {
      const now = stepNow();
      if (now !== null) seen.push(now);
    });
  });
  afterEach(() => unwatch());

  it('a backup reports its steps from the dialog answer on, and nothing else starts until it has ended', async () => {
    await putFiles([
      ['a', png],
      ['b', jpeg],
    ]);
    let finishWrite = () => {};
    const written = new Promise<void>((resolve) => (finishWrite = resolve));
    const steps: (string | null)[] = [];
    const hostChooseSavePath = vi.fn(async () => (steps.push(stepNow()), '/home/u/b.json'));
    const hostWriteTextFile = vi.fn(async () => {
      steps.push(stepNow());
      await written;
    });
    (globalThis as { hostApi?: unknown }).hostApi = { dialog: { hostChooseSavePath }, file: { hostWriteTextFile } };
    const first = exportBackup(state);
    await vi.waitFor(() => expect(hostWriteTextFile).toHaveBeenCalled());
    // A second backup and a restore asked for meanwhile start nothing: no dialog, no question, no read.
    const confirm = vi.spyOn(window, 'confirm').mockReturnValue(true);
    const onFilesAdd = vi.fn<FilesAdd>();
    await exportBackup(state);
    expect(await confirmAndRestore(fileOf('{}'), async () => true, onFilesAdd)).toBe(false);
    expect(hostChooseSavePath).toHaveBeenCalledTimes(1);
    expect(confirm).not.toHaveBeenCalled();
    expect(onFilesAdd).not.toHaveBeenCalled();
    expect(alert).not.toHaveBeenCalled();
    finishWrite();
    await first;
    expect(steps).toEqual([null, 'Writing the backup file…']);
    expect(seen[0]).toBe('Reading images…');
    expect(seen.at(-1)).toBe('Writing the backup file…');
    expect(longWorkRunning()).toBe(false);
    expect(alert.mock.calls).toEqual([['Backup saved successfully.']]);
  });

  it('a restore counts the images it stores and says "Backup restored" only once the record is stored', async () => {
    let storeRecord = (_ok: boolean) => {};
    const replaceState = vi.fn(() => new Promise<boolean>((resolve) => (storeRecord = resolve)));
    const images = Object.fromEntries(Array.from({ length: 1200 }, (_, i) => [`f${i}`, png]));
    const text = JSON.stringify({ app: 'pelverin-arde', state: storedState, files: images });
    const restoring = importBackup(
      fileOf(text),
      replaceState,
      async (list, onStored) => void (await putFiles(list, onStored)),
    );
    await vi.waitFor(() => expect(replaceState).toHaveBeenCalled());
    expect(stepNow()).toBe('Storing the record…');
    expect(seen.slice(0, 2)).toEqual(['Reading the backup file…', 'Storing images… 0 of 1,200']);
    expect(alert).not.toHaveBeenCalled();
    storeRecord(true);
    await restoring;
    expect(alert.mock.calls).toEqual([[backupRestoredMessage]]);
  });

  it('a restored record that could not be stored is not told as restored', async () => {
    await importBackup(
      fileOf(JSON.stringify({ app: 'pelverin-arde', state: storedState })),
      async () => false,
      vi.fn<FilesAdd>(),
    );
    expect(alert.mock.calls).toEqual([[restoreNotStoredMessage]]);
  });
});
