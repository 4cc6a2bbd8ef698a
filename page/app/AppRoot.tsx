// The page's root: wires the hooks that start up, save the record, handle images, make safety files and
// switch views, and shows the current view with the set-up wizard, the footer and the dialogs.
import { useCallback, useMemo, useRef, useState, type ReactElement } from 'react';
import type { AppState, CompanyProfile, RegisterEntry } from '../records/records';
import type { SetState } from '../shell/screenProps';
import { defaultScreens, type Screens } from './screens';
import { ViewBoundary } from './ViewBoundary';
import { useStartUp } from './useStartUp';
import type { StartedUp } from './startUp';
import { useRecordSaving } from './useRecordSaving';
import { useImageHandlers } from './useImageHandlers';
import { useSafetyFiles } from './useSafetyFiles';
import { useViews } from './useViews';
import { useUpdateCheck } from './useUpdateCheck';
import { initialState } from '../storage/prepareState';
import { exportBackup } from '../storage/backup';
import { withRegister } from '../screens/dashboard/registerEdits';
import { productLine, appVersion } from '../shell/product';
import { theme } from '../shell/kit';
import { printStyleSheet } from '../output/printStyle';
import { focusRingStyleSheet } from '../shell/focusReturn';
import { pageTileStyleSheet } from '../screens/shared/pageImages';
import { printWhiteClass, noPrintClass } from '../shell/printClasses';
import { RecordReadOnly } from '../shell/recordReadOnly';
import { say } from '../shell/messages';
import { savesNothingMessage } from '../storage/windowLock';
import { keepChosenSafetyFile, readOnlyChange } from './readOnlyRecord';
import { LongWorkPanel } from '../shell/LongWorkPanel';

export const loadingText = 'Loading safety file register…';

export function AppRoot({ screens: overrides }: { screens?: Partial<Screens> } = {}) {
  const screens = useMemo(() => ({ ...defaultScreens, ...overrides }), [overrides]);
  const [state, setRecord] = useState<AppState>(initialState);

  // The newest record, for handlers that continue after a wait.
  const stateRef = useRef(state);
  stateRef.current = state;

  const { files, images, onFileAdd, onFilesAdd, onFileDel, takeImages } = useImageHandlers();
  const { tellUntouched, startWriting, storeNow } = useRecordSaving(state, stateRef, images);

  // Another window holds the stores: the record is shown read-only until this page takes them over.
  const [readOnly, setReadOnly] = useState(false);
  const readOnlyNow = useRef(false);
  const onStarted = useCallback(
    (started: StartedUp) => {
      const otherWindow = started.noWriter !== undefined && 'otherWindow' in started.noWriter;
      const handedOver = readOnlyNow.current && !otherWindow;
      readOnlyNow.current = otherWindow;
      setReadOnly(otherWindow);
      startWriting(started.writer);
      takeImages(started.images, otherWindow);
      setRecord(handedOver ? keepChosenSafetyFile(stateRef.current, started.state) : started.state);
    },
    [startWriting, takeImages],
  );

  // Every change of the record goes through here; a read-only page takes only the choice of the safety file
  // shown and says that it saves nothing.
  const changeRecord: SetState = useCallback((update) => {
    if (!readOnlyNow.current) {
      setRecord(update);
      return;
    }
    const current = stateRef.current;
    const { shown, refused } = readOnlyChange(current, typeof update === 'function' ? update(current) : update);
    if (shown !== current) setRecord(shown);
    if (refused) say(savesNothingMessage);
  }, []);
  const loaded = useStartUp(onStarted, tellUntouched);
  const { view, docId, setView, onBack, openDoc } = useViews();
  const { wizard, openModal, closeWizard, onDuplicate, onWizardSave } = useSafetyFiles(stateRef, changeRecord, {
    images,
    onFileAdd,
    onFileDel,
  });
  const { update, onCheckUpdates, closeUpdate } = useUpdateCheck(screens.checkForUpdates);

  const setState = changeRecord;
  const onBackupNow = useCallback(() => void exportBackup(stateRef.current), []);
  // A restored record replaces the whole record on screen and is written at once; the restore says so only once
  // it is on disk.
  const onRestored = useCallback(
    (restored: AppState) => {
      setRecord(restored);
      return storeNow(restored);
    },
    [storeNow],
  );

  const onSetupDone = useCallback(
    (company: CompanyProfile) => changeRecord((current) => ({ ...current, company })),
    [changeRecord],
  );

  const onRegisterChange = useCallback(
    (register: RegisterEntry[]) => changeRecord((current) => withRegister(current, register)),
    [changeRecord],
  );

  if (!loaded) {
    return (
      <div
        style={{
          fontFamily: theme.sans,
          background: theme.bg,
          color: theme.sub,
          fontSize: 13,
          minHeight: '100vh',
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
        }}
      >
        {loadingText}
      </div>
    );
  }

  const project = state.projects.find((p) => p.id === state.activeProjectId) ?? null;
  const recordProps = { state, setState, files, onFileAdd, onFileDel, onBack };
  let current: ReactElement | null = null;
  switch (view) {
    case 'home':
      current = (
        <screens.home
          state={state}
          setState={setState}
          files={files}
          openModal={openModal}
          setView={setView}
          openDoc={openDoc}
          onDuplicate={onDuplicate}
          onFileAdd={onFileAdd}
          onFilesAdd={onFilesAdd}
          onRestored={onRestored}
          onFileDel={onFileDel}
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
          register={state.register}
          company={state.company}
          state={state}
          onChange={onRegisterChange}
          onBack={onBack}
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
            state={state}
            setState={setState}
            project={project}
            files={files}
            docId={docId}
            onBack={onBack}
            setView={setView}
            openModal={openModal}
            onFileAdd={onFileAdd}
            onFileDel={onFileDel}
          />
        );
      }
      break;
  }

  return (
    <RecordReadOnly.Provider value={readOnly}>
      <div className={printWhiteClass} style={{ fontFamily: theme.sans, background: theme.bg, minHeight: '100vh' }}>
        <style>{printStyleSheet}</style>
        <style>{focusRingStyleSheet}</style>
        <style>{pageTileStyleSheet}</style>
        {!state.company?.completed && (
          <ViewBoundary onHome={onBack} onBackup={onBackupNow}>
            <screens.setupWizard
              company={state.company}
              files={files}
              onFileAdd={onFileAdd}
              onDone={onSetupDone}
              onRestored={onRestored}
              onFilesAdd={onFilesAdd}
            />
          </ViewBoundary>
        )}
        <ViewBoundary key={`${view} ${docId}`} onHome={onBack} onBackup={onBackupNow}>
          {current}
        </ViewBoundary>
        <div
          className={noPrintClass}
          style={{ textAlign: 'center', padding: '26px 16px 18px', fontSize: 11, color: theme.sub }}
        >
          {productLine} v{appVersion}
        </div>
        <LongWorkPanel />
        {update !== null && <screens.updateDialog state={update} onClose={closeUpdate} onRetry={onCheckUpdates} />}
        {wizard !== null && (
          <ViewBoundary onHome={closeWizard} onBackup={onBackupNow}>
            <screens.projectWizard
              register={state.register}
              people={state.people}
              company={state.company}
              initial={wizard.editing}
              allowCancel={state.projects.length > 0}
              onCancel={closeWizard}
              onSave={onWizardSave}
            />
          </ViewBoundary>
        )}
      </div>
    </RecordReadOnly.Provider>
  );
}
