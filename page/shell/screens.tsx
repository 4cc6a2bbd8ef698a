/* eslint-disable @typescript-eslint/no-explicit-any */
// The screen behind each view key and the three dialogs, as the root shows them. A screen that this build
// does not have yet shows one plain line naming it.
import type { ComponentType } from 'react';
import { theme } from './kit';
import { OutputView } from '../output/OutputView';
import type {
  DashboardProps, DocumentViewProps, HelpScreenProps, OutputViewProps, ProjectWizardProps, RecordScreenProps,
  RegisterEditorProps, SetupWizardProps, UpdateCheckResult, UpdateResultDialogProps,
} from './screenProps';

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

function notBuilt(name: string): ComponentType<any> {
  function NotBuilt() {
    return (
      <p data-screen-missing={name} style={{ margin: 0, padding: '40px 24px', fontSize: 14, color: theme.sub }}>
        {name}: this screen is not part of this build yet.
      </p>
    );
  }
  NotBuilt.displayName = `NotBuilt(${name})`;
  return NotBuilt;
}

export const defaultScreens: Screens = {
  home: notBuilt('Dashboard'),
  company: notBuilt('Company profile'),
  people: notBuilt('Personnel register'),
  register: notBuilt('Document control'),
  help: notBuilt('Help'),
  builder: notBuilt('Risk assessment and method statement builder'),
  output: OutputView,
  doc: notBuilt('Document view'),
  setupWizard: notBuilt('First-run company set-up'),
  projectWizard: notBuilt('Safety-file wizard'),
  updateDialog: notBuilt('Update check'),
  checkForUpdates: async () => ({ ok: false, error: 'The update check is not part of this build yet.' }),
};
