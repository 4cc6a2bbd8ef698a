// The check for a newer version and the dialog that shows its result.
import { useCallback, useRef, useState } from 'react';
import type { UpdateCheckResult, UpdateState } from '../shell/screenProps';

export interface UpdateCheck {
  /** What the dialog shows; null while it is closed. */
  update: UpdateState | null;
  onCheckUpdates: () => Promise<void>;
  closeUpdate: () => void;
}

export function useUpdateCheck(checkForUpdates: () => Promise<UpdateCheckResult>): UpdateCheck {
  const [update, setUpdate] = useState<UpdateState | null>(null);
  const updateCheck = useRef(0);

  const onCheckUpdates = useCallback(async () => {
    // Only the newest of overlapping checks shows its result.
    const check = ++updateCheck.current;
    setUpdate({ checking: true });
    const result = await checkForUpdates();
    if (check === updateCheck.current) setUpdate(result);
  }, [checkForUpdates]);

  const closeUpdate = useCallback(() => setUpdate(null), []);

  return { update, onCheckUpdates, closeUpdate };
}
