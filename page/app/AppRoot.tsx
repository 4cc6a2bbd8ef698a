// The page's root: loads the stored record and the image store's ids, prepares the record, saves it after
// every change, owns the image handlers (an image added or deleted, a restore's images stored together),
// switches between the views and shows the three dialogs.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactElement } from 'react';
import type { AppState, CompanyProfile, FilesMap, Project, RegisterEntry } from '../records/records';
import type { FilesAdd, ProjectWizardResult, SetState, UpdateState, ViewKey } from '../shell/screenProps';
import { defaultScreens, type Screens } from './screens';
import { ViewBoundary } from './ViewBoundary';
import { deleteFile, putFile, putFiles } from '../storage/storage';
import { loadState, RecordWriter, type AsideCopy } from '../storage/recordStore';
import { ImageFiles } from '../storage/imageFiles';
import { initialState, isUsableStoredState, prepareStoredState } from '../storage/prepareState';
import { StateSaver, saveFailedMessage } from '../storage/saver';
import { exportBackup } from '../storage/backup';
import { duplicateProject, normaliseProject } from '../records/projects';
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
  /** Null when the stored data could not be read: nothing may be written over it. */
  writer: RecordWriter | null;
}

/** The record prepared from storage, the image store's ids, and the writer that will store the record. */
async function startUp(): Promise<StartedUp> {
  // The image ids are read while the record is read and prepared.
  const imagesRead = ImageFiles.open();
  // Its failure is handled where it is awaited, below; until then it must not count as unhandled.
  imagesRead.catch(() => {});
  const loaded = await loadState();
  let state = initialState();
  let aside: AsideCopy | null = null;
  let writer: RecordWriter | null = null;
  if (loaded.from === 'unreadable') {
    writer = null;
  } else if (loaded.from === 'nothing') {
    writer = new RecordWriter();
  } else {
    const value = 'unreadableText' in loaded ? undefined : loaded.value;
    // What the store held, kept aside if the defaults take its place.
    const original = loaded.from === 'local storage' ? ('unreadableText' in loaded ? loaded.unreadableText : loaded.text) : value;
    if (isUsableStoredState(value)) {
      try {
        state = prepareStoredState(value);
      } catch (err) {
        console.error('The stored record could not be prepared; starting from the defaults:', err);
        aside = { from: loaded.from, value: original };
      }
    } else {
      aside = { from: loaded.from, value: original };
    }
    writer = new RecordWriter({ aside, fromLegacy: loaded.from === 'local storage' });
  }
  let images: ImageFiles;
  try {
    images = await imagesRead;
  } catch (err) {
    console.error('The image store could not be read:', err);
    say(imageStoreUnreadablePrefix + failureReason(err));
    images = new ImageFiles();
  }
  return { state, images, writer };
}

/** "P" and a time in milliseconds that no safety file of the list has as its id. */
function freshProjectId(projects: readonly Project[] | undefined): string {
  const taken = new Set((projects ?? []).map((p) => p.id));
  let time = Date.now();
  while (taken.has(`P${time}`)) time += 1;
  return `P${time}`;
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

  // The stored data could not be read (or kept aside): say so once and offer a backup of what is here.
  const toldUntouched = useRef(false);
  const tellUntouched = useCallback(async () => {
    if (toldUntouched.current) return;
    toldUntouched.current = true;
    if (await ask(storedDataUntouchedMessage)) await exportBackup(stateRef.current);
  }, []);

  const saver = useMemo(
    () =>
      new StateSaver({
        write: (next) => writer.current?.saveState(next) ?? Promise.resolve(false),
        onFailure: () => {
          if (writer.current?.asidePending) void tellUntouched();
          else say(saveFailedMessage);
        },
      }),
    [tellUntouched],
  );
  useCloseFlush(saver);
  const firstWriteDone = useRef(false);
  const started = useRef(false);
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
      if (started.writer === null) void tellUntouched();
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
    await putFile(id, dataUrl);
    images.current.added(id, dataUrl);
  }, []);

  // A restore's images may be far more than the image cache holds: they are stored together and the screens
  // read them from the store when they show them.
  const onFilesAdd: FilesAdd = useCallback(async (restored) => {
    await putFiles(restored);
    images.current.stored(restored.map(([id]) => id));
  }, []);

  const onFileDel = useCallback(async (id: string) => {
    await deleteFile(id);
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
      const { project, copiedPages } = duplicateProject(source, Date.now(), todayIso, (id) => images.current.has(id));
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
      const id = freshProjectId(stateRef.current.projects);
      const copy = id === project.id ? project : { ...project, id };
      setRecord((current) => ({
        ...current,
        projects: [...(current.projects ?? []), copy],
        activeProjectId: copy.id,
      }));
      setWizard({ editing: copy });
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
        const project = normaliseProject({ id: freshProjectId(stateRef.current.projects), ...values, createdAt: todayIso });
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
