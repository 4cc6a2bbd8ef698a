// "Restore": picks a backup file and restores it after asking, through the one restore of the storage
// (its question, checks and messages). Used on the dashboard and in the first-run set-up.
import { useRef, type ChangeEvent } from 'react';
import type { AppState } from '../../records/records';
import type { FilesAdd } from '../../shell/screenProps';
import { useRecordReadOnly } from '../../shell/recordReadOnly';
import { Button } from '../../shell/kit';
import { confirmAndRestore } from '../../storage/backup';

export interface RestoreButtonProps {
  /** Receives the restored record, which replaces the whole record. */
  onRestored: (state: AppState) => void;
  onFilesAdd: FilesAdd;
  children?: string;
}

export function RestoreButton({ onRestored, onFilesAdd, children = 'Restore' }: RestoreButtonProps) {
  const input = useRef<HTMLInputElement>(null);
  const readOnly = useRecordReadOnly();
  const onPicked = async (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    // Cleared at once, so that picking the same backup again asks again.
    event.target.value = '';
    if (file) {
      await confirmAndRestore(file, onRestored, onFilesAdd);
    }
  };
  return (
    <>
      <input
        ref={input}
        type="file"
        accept="application/json"
        onChange={onPicked}
        style={{ display: 'none' }}
        data-restore-input
      />
      <Button kind="ghost" small disabled={readOnly} onClick={() => input.current?.click()}>
        {children}
      </Button>
    </>
  );
}
