// "Restore": picks a backup file and restores it after asking, through the one restore of the storage
// (its question, checks and messages). Used on the dashboard and in the first-run set-up. It is disabled while
// a backup or a restore runs.
import { useRef, type ChangeEvent } from 'react';
import type { FilesAdd, RestoreRecord } from '../../shell/screenProps';
import { useRecordReadOnly } from '../../shell/recordReadOnly';
import { Button } from '../../shell/kit';
import { confirmAndRestore } from '../../storage/backup';
import { useLongWork } from '../../shell/longWork';

export interface RestoreButtonProps {
  /** Receives the restored record, which replaces the whole record, and stores it. */
  onRestored: RestoreRecord;
  onFilesAdd: FilesAdd;
  children?: string;
}

export function RestoreButton({ onRestored, onFilesAdd, children = 'Restore' }: RestoreButtonProps) {
  const input = useRef<HTMLInputElement>(null);
  const readOnly = useRecordReadOnly();
  const busy = useLongWork() !== null;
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
      <Button kind="ghost" small disabled={readOnly || busy} onClick={() => input.current?.click()}>
        {children}
      </Button>
    </>
  );
}
