// "Backup": starts a backup of everything (the root's or the screen's own). It is disabled while a backup or a
// restore runs; the backup itself refuses to start beside one as well.
import { Button } from '../../shell/kit';
import { useLongWork } from '../../shell/longWork';

export function BackupButton({ onBackup, small }: { onBackup: () => void; small?: boolean }) {
  const busy = useLongWork() !== null;
  return (
    <Button kind="ghost" small={small} disabled={busy} onClick={onBackup}>
      Backup
    </Button>
  );
}
