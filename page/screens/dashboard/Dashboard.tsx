// The home view: the company header with navigation and data actions, the expiry warnings, the selector of
// every safety file kept here, the active file's card and its document list (or the empty state).
import type { AppState, Project, RegisterEntry } from '../../records/records';
import type { DashboardProps } from '../../shell/screenProps';
import { Button, Caption, Panel, Select, theme } from '../../shell/kit';
import { storedImage } from '../../storage/storedImage';
import { registerControlNo } from '../../templates/merge';
import { defaultRegisterRev } from '../../catalogue/registerMigrate';
import { exportBackup } from '../../storage/backup';
import { guarded } from '../../shell/messages';
import { deleteProjectQuestion } from '../../shell/questions';
import { HelpMenu } from '../../help/HelpMenu';
import { ExpiryPanels } from './ExpiryPanels';
import { DocumentList } from './DocumentList';
import { RestoreButton } from '../shared/RestoreButton';
import { BackupButton } from '../shared/BackupButton';
import { attachClientPages, attachCompanyPages } from '../shared/attachPages';
import {
  activeProjectOf,
  projectOptionText,
  projectSummaryLine,
  projectsNewestFirst,
  withoutProject,
} from './projectList';
import { screenColumn } from '../shared/screenStyles';

function Header({
  state,
  files,
  setView,
  onCheckUpdates,
  onNewFile,
  onBackup,
  onRestored,
  onFilesAdd,
}: {
  state: AppState;
  files: DashboardProps['files'];
  setView: DashboardProps['setView'];
  onCheckUpdates: DashboardProps['onCheckUpdates'];
  onNewFile: () => void;
  onBackup: () => void;
  onRestored: DashboardProps['onRestored'];
  onFilesAdd: DashboardProps['onFilesAdd'];
}) {
  const company = state.company;
  const logo = storedImage(files, company.logoId);
  return (
    <header
      style={{
        display: 'flex',
        justifyContent: 'space-between',
        alignItems: 'center',
        gap: 16,
        flexWrap: 'wrap',
        marginBottom: 20,
      }}
    >
      <div style={{ display: 'flex', alignItems: 'center', gap: 12, minWidth: 0 }}>
        {logo !== '' && (
          <img className="brand-logo" src={logo} alt={company.name} style={{ height: 42, width: 'auto' }} />
        )}
        <div>
          <Caption>
            {company.name}
            {company.reg ? ' · ' + company.reg : ''}
          </Caption>
          <div style={{ display: 'flex', alignItems: 'baseline', gap: 6, whiteSpace: 'nowrap' }}>
            <span style={{ fontSize: 26, fontWeight: 800, color: theme.navy }}>Pelverin</span>
            <span style={{ fontSize: 26, fontWeight: 800, color: theme.red }}>·</span>
            <span data-register-control style={{ fontSize: 13, color: theme.sub, fontFamily: theme.mono }}>
              {registerControlNo(company) + ' Rev ' + defaultRegisterRev}
            </span>
          </div>
        </div>
      </div>
      <nav
        style={{
          display: 'flex',
          gap: 6,
          alignItems: 'center',
          flexWrap: 'wrap',
          justifyContent: 'flex-end',
          flex: '1 1 auto',
        }}
      >
        <Button kind="ghost" small onClick={() => setView('company')}>
          Company
        </Button>
        <Button kind="ghost" small onClick={() => setView('people')}>
          Personnel
        </Button>
        <Button kind="ghost" small onClick={() => setView('register')}>
          Register
        </Button>
        <HelpMenu onHelp={() => setView('help')} onCheckUpdates={onCheckUpdates} />
        <BackupButton onBackup={onBackup} small />
        <RestoreButton onRestored={onRestored} onFilesAdd={onFilesAdd} />
        <Button kind="primary" small onClick={onNewFile}>
          + New safety file
        </Button>
      </nav>
    </header>
  );
}

function Selector({
  state,
  active,
  onChoose,
}: {
  state: AppState;
  active: Project | null;
  onChoose: (id: string) => void;
}) {
  const projects = projectsNewestFirst(state.projects);
  return (
    <section style={{ marginBottom: 16 }}>
      <Caption style={{ marginBottom: 6 }}>Safety files ({projects.length})</Caption>
      <Select
        value={active ? active.id : ''}
        title="All safety files compiled on this computer — select one to open it"
        keepsRecord
        onChange={(id) => {
          if (id) onChoose(id);
        }}
        style={{ width: '100%', padding: '8px 10px', fontSize: 14 }}
      >
        {/* While no file is active the list shows a blank choice instead of pretending one is open. */}
        {!active && <option value="" />}
        {projects.map((project) => (
          <option key={project.id} value={project.id}>
            {projectOptionText(project)}
          </option>
        ))}
      </Select>
      <div style={{ fontSize: 12, color: theme.sub, marginTop: 4 }}>
        Select a previous file to open, reissue or duplicate it.
      </div>
    </section>
  );
}

function ProjectCard({
  project,
  state,
  openModal,
  setView,
  onDuplicate,
  onDelete,
}: {
  project: Project;
  state: AppState;
  openModal: DashboardProps['openModal'];
  setView: DashboardProps['setView'];
  onDuplicate: DashboardProps['onDuplicate'];
  onDelete: () => void;
}) {
  const f = project.fields;
  return (
    <Panel as="section" data-project-card style={{ borderRadius: 3, padding: '16px 18px' }}>
      <div style={{ fontFamily: theme.mono, fontSize: 12, color: theme.sub }}>
        {f?.projectNo || 'No project number'}
      </div>
      <div style={{ fontSize: 22, fontWeight: 700, margin: '2px 0 4px' }}>{f?.projectName || 'Untitled project'}</div>
      <div style={{ fontSize: 13, color: theme.sub }}>{projectSummaryLine(project, state.people)}</div>
      <div style={{ display: 'flex', gap: 8, flexWrap: 'wrap', marginTop: 14 }}>
        <Button kind="ghost" small onClick={() => openModal(project)}>
          Edit details &amp; selection
        </Button>
        <Button kind="ghost" small onClick={() => setView('builder')}>
          Risk assessment &amp; method statement
        </Button>
        <Button
          kind="ghost"
          small
          title="Start a new safety file from this one. Keeps the document selection, appointees, personnel and RA/MS; clears the client, site, dates and any manual document edits."
          onClick={() => void onDuplicate(project)}
        >
          Duplicate for new job
        </Button>
        <Button kind="danger" small onClick={onDelete}>
          Delete
        </Button>
        <Button kind="primary" small style={{ marginLeft: 'auto' }} onClick={() => setView('output')}>
          Generate complete file →
        </Button>
      </div>
    </Panel>
  );
}

function EmptyState({ onNewFile }: { onNewFile: () => void }) {
  return (
    <section
      data-empty-state
      style={{ border: `2px dashed ${theme.line}`, borderRadius: 4, padding: '40px 24px', textAlign: 'center' }}
    >
      <div style={{ fontSize: 18, fontWeight: 700, marginBottom: 6 }}>No safety files yet</div>
      <div style={{ fontSize: 13, color: theme.sub, marginBottom: 16 }}>
        Load company documents and personnel first, then create your first project.
      </div>
      <Button kind="primary" onClick={onNewFile}>
        + New safety file
      </Button>
    </section>
  );
}

export function Dashboard({
  state,
  setState,
  files,
  openModal,
  setView,
  openDoc,
  onDuplicate,
  onFileAdd,
  onFilesAdd,
  onRestored,
  onFileDel,
  onCheckUpdates,
}: DashboardProps) {
  const active = activeProjectOf(state);
  const hasProjects = state.projects.length > 0;
  const attach = { setState, onFileAdd, onFileDel, files };

  const deleteProject = (project: Project) =>
    guarded(deleteProjectQuestion, () => setState((current) => withoutProject(current, project.id)), {
      cancelByDefault: true,
    });

  const onCompanyPages = (entry: RegisterEntry, picked: File[]) => attachCompanyPages(entry, picked, attach);
  const onClientPages = (entry: RegisterEntry, picked: File[]) =>
    attachClientPages(entry, active ? active.id : null, picked, attach);

  return (
    <div style={screenColumn}>
      <Header
        state={state}
        files={files}
        setView={setView}
        onCheckUpdates={onCheckUpdates}
        onNewFile={() => openModal(null)}
        onBackup={() => void exportBackup(state)}
        onRestored={onRestored}
        onFilesAdd={onFilesAdd}
      />
      <ExpiryPanels state={state} />
      {hasProjects && (
        <Selector
          state={state}
          active={active}
          onChoose={(id) => setState((current) => ({ ...current, activeProjectId: id }))}
        />
      )}
      {active ? (
        <>
          <ProjectCard
            project={active}
            state={state}
            openModal={openModal}
            setView={setView}
            onDuplicate={onDuplicate}
            onDelete={() => void deleteProject(active)}
          />
          <DocumentList
            state={state}
            project={active}
            openDoc={openDoc}
            setView={setView}
            onCompanyPages={onCompanyPages}
            onClientPages={onClientPages}
          />
        </>
      ) : (
        <EmptyState onNewFile={() => openModal(null)} />
      )}
    </div>
  );
}
