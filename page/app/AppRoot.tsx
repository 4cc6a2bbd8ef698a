// The page's root: loads the stored record and the image store's ids, prepares the record, saves it after
// every change, owns the image handlers (an image added or deleted, a restore's images stored together),
// switches between the views and shows the three dialogs.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactElement } from 'react';
import type { AppState, CompanyProfile, FilesMap, Project, RegisterEntry } from '../records/records';
import type { FilesAdd, ProjectWizardResult, SetState, UpdateState, ViewKey } from '../shell/screenProps';
import { defaultScreens, type Screens } from './screens';
import { ViewBoundary } from './ViewBoundary';
import { deleteFile, putFile, putFiles } from '../storage/storage';
import { loadState, mainPart, RecordWriter, type AsideCopy } from '../storage/recordStore';
import { holdRecordStore, otherWindowMessage, savesNothingMessage } from '../storage/windowLock';
import { saveFaultMessage, storageFault, unreadableStorageMessage } from '../storage/storageFault';
import { megabytes, type Unstorable } from '../records/storable';
import { ImageFiles } from '../storage/imageFiles';
import { initialState, isUsableStoredState, prepareStoredState } from '../storage/prepareState';
import { StateSaver, saveFailedMessage } from '../storage/saver';
import { exportBackup, exportBackupFromMemory } from '../storage/backup';
import { duplicateProject, newProjectId, normaliseProject } from '../records/projects';
import { withRegister } from '../screens/dashboard/registerEdits';
import { todayIso } from '../records/dates';
import { ask, say } from '../shell/messages';
import { failureReason } from '../shell/hostApi';
import { useCloseFlush } from '../shell/closeFlush';
import { productLine, appVersion } from '../shell/product';
import { theme } from '../shell/kit';
import { printStyleSheet, printWhiteClass, noPrintClass } from '../output/printStyle';

export const loadingText = 'Loading safety file register…';
export const imageStoreUnreadablePrefix = 'The stored images could not be read, so documents show without them: ';
export const duplicateFailedPrefix = 'The safety file could not be duplicated: ';
export const storedDataUntouchedMessage =
  'The data stored on this computer could not be read. It is left untouched, and the program has started ' +
  'without it: changes made now are not saved on this computer. Make a backup of what is here now?';

interface WizardState {
  editing: Project | null;
}

interface StartedUp {
  state: AppState;
  images: ImageFiles;
  /** Null when nothing may be written: the stored data could not be read, or another window holds it. */
  writer: RecordWriter | null;
  /** Why there is no writer. */
  noWriter?: { unreadable: unknown } | { otherWindow: true };
  /** What of the stored data could not be used and is kept aside, for the user. */
  keptAside: string[];
}

/** What a value kept aside was, in the user's words. */
function keptAsideItem(copy: AsideCopy): string {
  const part = copy.part ?? '';
  if (part === mainPart) return 'the company details, personnel and register list';
  if (part.includes('\nedit\n')) return 'a saved document edit';
  return 'a safety file';
}

function unstorableItem(item: Unstorable): string {
  return item.problem === 'text too long'
    ? `${item.path} (a text of ${megabytes(item.chars ?? 0)}, far longer than any field of this program takes)`
    : `${item.path} (nested too deeply to be stored)`;
}

export function keptAsideMessage(items: readonly string[]): string {
  return (
    `Part of the data stored on this computer could not be used: ${items.join('; ')}. It is kept aside on this ` +
    'computer, and everything else has been loaded.'
  );
}

/** The record prepared from storage, the image store's ids, and the writer that will store the record. */
async function startUp(): Promise<StartedUp> {
  // The image ids are read while the record is read and prepared.
  const imagesRead = ImageFiles.open();
  // Its failure is handled where it is awaited, below; until then it must not count as unhandled.
  imagesRead.catch(() => {});
  const lock = await holdRecordStore();
  const loaded = await loadState();
  let state = initialState();
  const aside: AsideCopy[] = [];
  const keptAside: string[] = [];
  let writer: RecordWriter | null = null;
  let noWriter: StartedUp['noWriter'];
  const from = loaded.from === 'record store' ? 'record store' : 'local storage';
  const unstorable = (dropped: Unstorable[]) => {
    for (const item of dropped) {
      aside.push({ from, part: item.path, value: item.value });
      keptAside.push(unstorableItem(item));
    }
  };
  const prepare = (value: Record<string, unknown>, original: unknown) => {
    try {
      state = prepareStoredState(value, unstorable);
    } catch (err) {
      console.error('The stored record could not be prepared; starting from the defaults:', err);
      aside.push({ from, value: original });
    }
  };
  if (loaded.from === 'unreadable') {
    noWriter = { unreadable: loaded.error };
  } else if (loaded.from === 'nothing') {
    writer = new RecordWriter();
  } else if (loaded.from === 'record store') {
    for (const copy of loaded.aside) {
      aside.push(copy);
      keptAside.push(keptAsideItem(copy));
    }
    // Without the register (its main part was lost), the record takes the defaults beside what was found.
    const value = isUsableStoredState(loaded.value) ? loaded.value : { ...loaded.value, register: initialState().register };
    prepare(value, loaded.value);
    writer = new RecordWriter({ aside, stored: loaded.stored });
  } else {
    const value = 'unreadableText' in loaded ? undefined : loaded.value;
    // What the store held, kept aside if the defaults take its place.
    const original = 'unreadableText' in loaded ? loaded.unreadableText : loaded.text;
    if (isUsableStoredState(value)) prepare(value, original);
    else aside.push({ from: 'local storage', value: original });
    writer = new RecordWriter({ aside, fromLegacy: true });
  }
  if (lock === 'taken') {
    // Another window writes the record: this one shows it and writes nothing, not even what it would keep aside.
    writer = null;
    noWriter = { otherWindow: true };
    keptAside.length = 0;
  }
  let images: ImageFiles;
  try {
    images = await imagesRead;
  } catch (err) {
    console.error('The image store could not be read:', err);
    // When the record store cannot be read either, its message (said once the page shows) covers both.
    if (loaded.from !== 'unreadable') say(imageStoreUnreadablePrefix + failureReason(err));
    images = new ImageFiles();
  }
  return { state, images, writer, noWriter, keptAside };
}

export function AppRoot({ screens: overrides }: { screens?: Partial<Screens> } = {}) {
  const screens = useMemo(() => ({ ...defaultScreens, ...overrides }), [overrides]);
  const [state, setRecord] = useState<AppState>(initialState);
  const [files, setFiles] = useState<FilesMap>({});
  const images = useRef<ImageFiles>(null as unknown as ImageFiles);
  images.current ??= new ImageFiles();
  const writer = useRef<RecordWriter | null>(null);
  const [loaded, setLoaded] = useState(false);
  const [view, setView] = useState<ViewKey>('home');
  const [docId, setDocId] = useState<string | null>(null);
  const [wizard, setWizard] = useState<WizardState | null>(null);
  const [update, setUpdate] = useState<UpdateState | null>(null);

  // The newest record and images, for handlers that continue after a wait.
  const stateRef = useRef(state);
  stateRef.current = state;

  // The stored data could not be read (or kept aside): say so once, naming a full disk or a read-only folder,
  // and offer a backup of what is held in memory (the stores themselves may not open).
  const toldUntouched = useRef(false);
  const tellUntouched = useCallback(async (error: unknown) => {
    if (toldUntouched.current) return;
    toldUntouched.current = true;
    const fault = await storageFault(error);
    const question = fault ? unreadableStorageMessage(fault) : storedDataUntouchedMessage;
    if (await ask(question)) await exportBackupFromMemory(stateRef.current, () => images.current.held());
  }, []);

  // A write that failed, told once per run of failures (the saver calls this once per run).
  const tellSaveFailed = useCallback(async (error: unknown) => {
    const fault = await storageFault(error);
    say(fault ? saveFaultMessage(fault) : saveFailedMessage);
  }, []);

  const saver = useMemo(
    () =>
      new StateSaver({
        write: (next) => writer.current?.saveState(next) ?? Promise.resolve(false),
        onFailure: () => {
          if (writer.current?.asidePending) void tellUntouched(writer.current.lastError);
          else void tellSaveFailed(writer.current?.lastError);
        },
      }),
    [tellUntouched, tellSaveFailed],
  );
  useCloseFlush(saver);
  const firstWriteDone = useRef(false);
  const started = useRef(false);
  /** Another window holds the stores: this one changes nothing stored, images included. */
  const readOnly = useRef(false);
  const updateCheck = useRef(0);

  useEffect(() => {
    if (started.current) return;
    started.current = true;
    void startUp().then((started) => {
      writer.current = started.writer;
      images.current = started.images;
      started.images.onChange = setFiles;
      setRecord(started.state);
      setFiles(started.images.files);
      setLoaded(true);
      const noWriter = started.noWriter;
      readOnly.current = noWriter !== undefined && 'otherWindow' in noWriter;
      if (noWriter && 'otherWindow' in noWriter) say(otherWindowMessage);
      else if (noWriter) void tellUntouched(noWriter.unreadable);
      // Told once the values are in the aside store (a write that cannot keep them is told as a failure).
      if (started.keptAside.length > 0) void started.writer?.whenAsideKept.then(() => say(keptAsideMessage(started.keptAside)));
    });
  }, [tellUntouched]);

  // The image map learns when the screens have been drawn with its newest images (printing waits for that).
  useEffect(() => images.current.shown(files), [files]);

  // Nothing is written before the stored record has been read; the first write stores the prepared record at
  // once, every later change is written coalesced.
  useEffect(() => {
    if (!loaded || writer.current === null) return;
    if (!firstWriteDone.current) {
      firstWriteDone.current = true;
      saver.writeNow(state);
    } else {
      saver.schedule(state);
    }
  }, [state, loaded, saver]);

  useEffect(() => {
    const flushWhenHidden = () => {
      if (document.visibilityState === 'hidden') saver.flush();
    };
    const flush = () => saver.flush();
    document.addEventListener('visibilitychange', flushWhenHidden);
    window.addEventListener('pagehide', flush);
    window.addEventListener('beforeunload', flush);
    return () => {
      document.removeEventListener('visibilitychange', flushWhenHidden);
      window.removeEventListener('pagehide', flush);
      window.removeEventListener('beforeunload', flush);
      void saver.flush().finally(() => writer.current?.close());
      saver.dispose();
    };
  }, [saver]);

  // Each view, and each document opened, starts at its top rather than where the last one was scrolled to.
  useLayoutEffect(() => {
    const page = document.scrollingElement ?? document.documentElement;
    page.scrollTop = 0;
  }, [view, docId]);

  const setState: SetState = setRecord;

  const onFileAdd = useCallback(async (id: string, dataUrl: string) => {
    if (readOnly.current) throw new Error(savesNothingMessage);
    await putFile(id, dataUrl);
    images.current.added(id, dataUrl);
  }, []);

  // A restore's images may be far more than the image cache holds: they are stored together and the screens
  // read them from the store when they show them.
  const onFilesAdd: FilesAdd = useCallback(async (restored) => {
    if (readOnly.current) throw new Error(savesNothingMessage);
    await putFiles(restored);
    images.current.stored(restored.map(([id]) => id));
  }, []);

  const onFileDel = useCallback(async (id: string) => {
    if (!readOnly.current) await deleteFile(id);
    images.current.removed(id);
  }, []);

  const onBack = useCallback(() => setView('home'), []);
  const onBackupNow = useCallback(() => void exportBackup(stateRef.current), []);

  const openDoc = useCallback((registerId: string) => {
    setDocId(registerId);
    setView('doc');
  }, []);

  const openModal = useCallback((project: Project | null) => setWizard({ editing: project }), []);

  const onDuplicate = useCallback(
    async (source: Project) => {
      const { project, copiedPages } = duplicateProject(
        source, stateRef.current.projects, Date.now(), todayIso, (id) => images.current.has(id),
      );
      const copied: string[] = [];
      try {
        for (const [from, to] of copiedPages) {
          const image = await images.current.read(from);
          if (!image) continue;
          await onFileAdd(to, image);
          copied.push(to);
        }
      } catch (err) {
        // No half copy: remove the images copied so far and leave the record as it was.
        for (const id of copied) await onFileDel(id);
        say(duplicateFailedPrefix + failureReason(err));
        return;
      }
      setRecord((current) => ({
        ...current,
        projects: [...(current.projects ?? []), project],
        activeProjectId: project.id,
      }));
      setWizard({ editing: project });
    },
    [onFileAdd, onFileDel],
  );

  const onWizardSave = useCallback(
    (result: ProjectWizardResult) => {
      const editing = wizard?.editing ?? null;
      const values = {
        fields: result.fields,
        selectedDocIds: result.selectedDocIds,
        appointees: result.appointees ?? {},
        personnelIds: result.personnelIds ?? [],
      };
      if (editing) {
        setRecord((current) => ({
          ...current,
          projects: (current.projects ?? []).map((p) => (p.id === editing.id ? { ...p, ...values } : p)),
        }));
      } else {
        const project = normaliseProject({ id: newProjectId(stateRef.current.projects), ...values, createdAt: todayIso });
        setRecord((current) => ({
          ...current,
          projects: [...(current.projects ?? []), project],
          activeProjectId: project.id,
        }));
      }
      setWizard(null);
    },
    [wizard],
  );

  const checkForUpdates = screens.checkForUpdates;
  const onCheckUpdates = useCallback(async () => {
    // Only the newest of overlapping checks shows its result.
    const check = ++updateCheck.current;
    setUpdate({ checking: true });
    const result = await checkForUpdates();
    if (check === updateCheck.current) setUpdate(result);
  }, [checkForUpdates]);

  const onSetupDone = useCallback((company: CompanyProfile) => {
    setRecord((current) => ({ ...current, company }));
  }, []);

  const onRegisterChange = useCallback((register: RegisterEntry[]) => {
    setRecord((current) => withRegister(current, register));
  }, []);

  if (!loaded) {
    return (
      <div
        style={{
          fontFamily: theme.sans, background: theme.bg, color: theme.sub, fontSize: 13,
          minHeight: '100vh', display: 'flex', alignItems: 'center', justifyContent: 'center',
        }}
      >
        {loadingText}
      </div>
    );
  }

  const project = (state.projects ?? []).find((p) => p.id === state.activeProjectId) ?? null;
  const recordProps = { state, setState, files, onFileAdd, onFileDel, onBack };
  let current: ReactElement | null = null;
  switch (view) {
    case 'home':
      current = (
        <screens.home
          state={state} setState={setState} files={files} openModal={openModal} setView={setView}
          openDoc={openDoc} onDuplicate={onDuplicate} onFileAdd={onFileAdd} onFilesAdd={onFilesAdd} onFileDel={onFileDel}
          onCheckUpdates={onCheckUpdates}
        />
      );
      break;
    case 'company':
      current = <screens.company {...recordProps} />;
      break;
    case 'people':
      current = <screens.people {...recordProps} />;
      break;
    case 'register':
      current = (
        <screens.register
          register={state.register} company={state.company} state={state} onChange={onRegisterChange} onBack={onBack}
        />
      );
      break;
    case 'help':
      current = <screens.help onBack={onBack} />;
      break;
    case 'builder':
      if (project) current = <screens.builder {...recordProps} />;
      break;
    case 'output':
      if (project) current = <screens.output state={state} project={project} files={files} onBack={onBack} />;
      break;
    case 'doc':
      if (project && docId !== null) {
        current = (
          <screens.doc
            state={state} setState={setState} project={project} files={files} docId={docId} onBack={onBack}
            setView={setView} openModal={openModal} onFileAdd={onFileAdd} onFileDel={onFileDel}
          />
        );
      }
      break;
  }

  return (
    <div className={printWhiteClass} style={{ fontFamily: theme.sans, background: theme.bg, minHeight: '100vh' }}>
      <style>{printStyleSheet}</style>
      {!state.company?.completed && (
        <ViewBoundary onHome={onBack} onBackup={onBackupNow}>
          <screens.setupWizard company={state.company} files={files} onFileAdd={onFileAdd} onDone={onSetupDone}
            onRestored={setRecord} onFilesAdd={onFilesAdd}
          />
        </ViewBoundary>
      )}
      <ViewBoundary key={`${view} ${docId}`} onHome={onBack} onBackup={onBackupNow}>{current}</ViewBoundary>
      <div
        className={noPrintClass}
        style={{ textAlign: 'center', padding: '26px 16px 18px', fontSize: 11, color: theme.sub }}
      >
        {productLine} v{appVersion}
      </div>
      {update !== null && (
        <screens.updateDialog state={update} onClose={() => setUpdate(null)} onRetry={onCheckUpdates} />
      )}
      {wizard !== null && (
        <ViewBoundary onHome={() => setWizard(null)} onBackup={onBackupNow}>
          <screens.projectWizard
            register={state.register} people={state.people ?? []} company={state.company}
            initial={wizard.editing} allowCancel={(state.projects ?? []).length > 0}
            onCancel={() => setWizard(null)} onSave={onWizardSave}
          />
        </ViewBoundary>
      )}
    </div>
  );
}
