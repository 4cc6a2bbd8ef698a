// The questions asked before the six guarded actions. Each is asked through `ask` (messages.ts); the action
// runs only when the user answers OK.
import { formatDate } from '../records/dates';

export const removeCompanyDocumentQuestion = 'Remove this document and its pages?';

export function removeWorkerQuestion(name: string): string {
  return 'Remove ' + (name || 'this worker') + ' and all their documents?';
}

/** `reviewDate` is the review date the re-issue stores: one year after `revDate`. */
export function reissueRegisterQuestion(rev: string, revDate: string, reviewDate: string): string {
  return (
    'Re-issue the ENTIRE register: set every document to REV ' +
    rev.trim() +
    ', revision date ' +
    formatDate(revDate) +
    ', review due ' +
    formatDate(reviewDate) +
    '?\n\nIndividual documents can still be adjusted afterwards.'
  );
}

export const revertEditQuestion =
  'Discard the manual edits on this document and revert to the master? The document will re-populate from the current project details.';

export const restoreBackupQuestion = 'Restoring replaces ALL current data with the backup. Continue?';

export const deleteProjectQuestion = 'Delete this project? Uploaded company/personnel documents are kept.';
