// What the root hands each screen and dialog. Screens change the record only through `setState` (in its
// function form, deriving the next record from the current one) and images only through `onFileAdd` and
// `onFileDel` (and a restore's through `onFilesAdd`).
import type {
  AppState,
  CompanyProfile,
  ShownFiles,
  Person,
  Project,
  ProjectFields,
  Appointee,
  RegisterEntry,
} from '../records/records';

export type ViewKey = 'home' | 'company' | 'people' | 'register' | 'help' | 'builder' | 'output' | 'doc';

/** Takes a restored backup's record in place of the whole record and stores it; resolves with whether it is on disk. */
export type RestoreRecord = (state: AppState) => Promise<boolean>;

export type SetState = (next: AppState | ((current: AppState) => AppState)) => void;
/** Stores the image (image store, then `files`); fails with the store's error and changes nothing then. */
export type FileAdd = (id: string, dataUrl: string) => Promise<void>;
/**
 * Stores many images at once, each id with its image data URL (image store, then `files`, which reads them on
 * demand): either all of them or, failing with the store's error, none. `onStored` hears how many are written
 * so far, as the writes go.
 */
export type FilesAdd = (
  images: readonly (readonly [string, string])[],
  onStored?: (done: number) => void,
) => Promise<void>;
/** Deletes the image (image store, then `files`); the id leaves `files` even when the store's delete failed. */
export type FileDel = (id: string) => Promise<void>;

export interface DashboardProps {
  state: AppState;
  setState: SetState;
  files: ShownFiles;
  openModal: (project: Project | null) => void;
  setView: (view: ViewKey) => void;
  openDoc: (registerId: string) => void;
  onDuplicate: (project: Project) => Promise<void>;
  onFileAdd: FileAdd;
  /** Stores a restored backup's images. */
  onFilesAdd: FilesAdd;
  /** Takes a restored backup's record and stores it. */
  onRestored: RestoreRecord;
  /** Removes the images of an upload whose safety file was deleted while it ran. */
  onFileDel?: FileDel;
  onCheckUpdates: () => void;
}

/** The company, personnel and builder screens. */
export interface RecordScreenProps {
  state: AppState;
  setState: SetState;
  files: ShownFiles;
  onFileAdd: FileAdd;
  onFileDel: FileDel;
  onBack: () => void;
}

export interface RegisterEditorProps {
  register: RegisterEntry[];
  company: CompanyProfile;
  state: AppState;
  onChange: (register: RegisterEntry[]) => void;
  onBack: () => void;
}

export interface HelpScreenProps {
  onBack: () => void;
}

export interface OutputViewProps {
  state: AppState;
  project: Project;
  files: ShownFiles;
  onBack?: () => void;
  /** The id of one register entry to show alone, or null for the whole file. */
  only?: string | null;
  /** Whether the screen-only toolbar, expiry warning, instructions and back-to-top button show. */
  chrome?: boolean;
}

export interface DocumentViewProps {
  state: AppState;
  setState: SetState;
  project: Project;
  files: ShownFiles;
  docId: string;
  onBack: () => void;
  setView: (view: ViewKey) => void;
  openModal: (project: Project | null) => void;
  onFileAdd: FileAdd;
  onFileDel: FileDel;
}

export interface SetupWizardProps {
  company: CompanyProfile;
  files: ShownFiles;
  onFileAdd: FileAdd;
  onDone: (company: CompanyProfile) => void;
  /** Replaces the whole record with a restored backup (a new machine's first start). */
  onRestored?: RestoreRecord;
  /** Stores a restored backup's images; the restore is offered with it and `onRestored`. */
  onFilesAdd?: FilesAdd;
}

/** What the safety-file wizard hands over on save. */
export interface ProjectWizardResult {
  fields: ProjectFields;
  selectedDocIds: string[];
  appointees?: Record<string, Appointee>;
  personnelIds?: string[];
}

export interface ProjectWizardProps {
  register: RegisterEntry[];
  people: Person[];
  company: CompanyProfile;
  initial: Project | null;
  allowCancel: boolean;
  onCancel: () => void;
  onSave: (result: ProjectWizardResult) => void;
}

export type UpdateCheckResult =
  | { ok: true; version?: string; url?: string; notes: string; current: string; isNewer: boolean }
  | { ok: false; error: string };

/** The update dialog's state: the waiting form while a check runs, then the check's result. */
export type UpdateState = { checking: true } | UpdateCheckResult;

export interface UpdateResultDialogProps {
  state: UpdateState;
  onClose: () => void;
  onRetry: () => void;
}
