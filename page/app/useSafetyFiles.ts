// Making, editing and duplicating safety files: the safety-file wizard, a new file appended and made active,
// and a duplicate that owns copies of its images.
import { useCallback, useState, type RefObject } from 'react';
import type { AppState, Project } from '../records/records';
import type { ProjectWizardResult, SetState } from '../shell/screenProps';
import type { ImageHandlers } from './useImageHandlers';
import { newProjectId } from '../records/projects';
import { duplicateProject, normaliseProject } from '../catalogue/safetyFiles';
import { todayIso } from '../records/dates';
import { say } from '../shell/messages';
import { failureReason } from '../shell/hostApi';

export const duplicateFailedPrefix = 'The safety file could not be duplicated: ';

interface WizardState {
  editing: Project | null;
}

export interface SafetyFiles {
  /** The open wizard and the safety file it edits (null for a new one); null while it is closed. */
  wizard: WizardState | null;
  openModal: (project: Project | null) => void;
  closeWizard: () => void;
  onDuplicate: (source: Project) => Promise<void>;
  onWizardSave: (result: ProjectWizardResult) => void;
}

/** `stateRef` holds the newest record, for handlers that continue after a wait. */
export function useSafetyFiles(
  stateRef: RefObject<AppState>,
  setRecord: SetState,
  { images, onFileAdd, onFileDel }: Pick<ImageHandlers, 'images' | 'onFileAdd' | 'onFileDel'>,
): SafetyFiles {
  const [wizard, setWizard] = useState<WizardState | null>(null);

  const openModal = useCallback((project: Project | null) => setWizard({ editing: project }), []);
  const closeWizard = useCallback(() => setWizard(null), []);

  const onDuplicate = useCallback(
    async (source: Project) => {
      const { project, copiedPages } = duplicateProject(source, stateRef.current.projects, Date.now(), todayIso, (id) =>
        images.current.has(id),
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
        projects: [...current.projects, project],
        activeProjectId: project.id,
      }));
      setWizard({ editing: project });
    },
    [stateRef, setRecord, images, onFileAdd, onFileDel],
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
          projects: current.projects.map((p) => (p.id === editing.id ? { ...p, ...values } : p)),
        }));
      } else {
        const project = normaliseProject({
          id: newProjectId(stateRef.current.projects),
          ...values,
          createdAt: todayIso,
        });
        setRecord((current) => ({
          ...current,
          projects: [...current.projects, project],
          activeProjectId: project.id,
        }));
      }
      setWizard(null);
    },
    [wizard, stateRef, setRecord],
  );

  return { wizard, openModal, closeWizard, onDuplicate, onWizardSave };
}
