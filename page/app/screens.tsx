// The screen behind each view key and the three dialogs, as the root shows them. Tests and benchmarks hand the
// root stand-ins for some of them.
import type { ComponentType } from 'react';
import { OutputView } from '../output/OutputView';
import { Dashboard } from '../screens/dashboard/Dashboard';
import { ProjectWizard } from '../screens/dashboard/ProjectWizard';
import { RegisterEditor } from '../screens/dashboard/RegisterEditor';
import { SetupWizard } from '../screens/company/SetupWizard';
import { CompanyScreen } from '../screens/company/CompanyScreen';
import { PersonnelScreen } from '../screens/company/PersonnelScreen';
import { DocumentView } from '../screens/builder/DocumentView';
import { BuilderScreen } from '../screens/builder/BuilderScreen';
import { HelpScreen } from '../help/HelpScreen';
import { UpdateResultDialog } from '../help/UpdateResultDialog';
import { checkForUpdates } from '../help/updateCheck';
import type {
  DashboardProps,
  DocumentViewProps,
  HelpScreenProps,
  OutputViewProps,
  ProjectWizardProps,
  RecordScreenProps,
  RegisterEditorProps,
  SetupWizardProps,
  UpdateCheckResult,
  UpdateResultDialogProps,
} from '../shell/screenProps';

export interface Screens {
  home: ComponentType<DashboardProps>;
  company: ComponentType<RecordScreenProps>;
  people: ComponentType<RecordScreenProps>;
  register: ComponentType<RegisterEditorProps>;
  help: ComponentType<HelpScreenProps>;
  builder: ComponentType<RecordScreenProps>;
  output: ComponentType<OutputViewProps>;
  doc: ComponentType<DocumentViewProps>;
  setupWizard: ComponentType<SetupWizardProps>;
  projectWizard: ComponentType<ProjectWizardProps>;
  updateDialog: ComponentType<UpdateResultDialogProps>;
  /** The update check; always answers, a failure in its failure form. */
  checkForUpdates: () => Promise<UpdateCheckResult>;
}

export const defaultScreens: Screens = {
  home: Dashboard,
  company: CompanyScreen,
  people: PersonnelScreen,
  register: RegisterEditor,
  help: HelpScreen,
  builder: BuilderScreen,
  output: OutputView,
  doc: DocumentView,
  setupWizard: SetupWizard,
  projectWizard: ProjectWizard,
  updateDialog: UpdateResultDialog,
  checkForUpdates,
};
