// Saving the record: nothing before start-up hands over the writer, then the prepared record at once and every
// later change coalesced; a flush when the page is hidden, left or closed by the host window; failures told in
// the user's words.
import { useCallback, useEffect, useMemo, useRef, useState, type RefObject } from 'react';
import type { AppState } from '../records/records';
import type { RecordWriter } from '../storage/recordStore';
import type { ImageFiles } from '../storage/imageFiles';
import { saveFaultMessage, storageFault, unreadableStorageMessage } from '../storage/storageFault';
import { StateSaver, saveFailedMessage } from '../storage/saver';
import { exportBackupFromMemory } from '../storage/backup';
import { ask, say } from '../shell/messages';
import { useCloseFlush } from '../shell/closeFlush';
import { afterPaint } from '../shell/afterPaint';

export const storedDataUntouchedMessage =
  'The data stored on this computer could not be read. It is left untouched, and the program has started ' +
  'without it: changes made now are not saved on this computer. Make a backup of what is here now?';

export interface RecordSaving {
  /** Says once that the stored data could not be read, and offers a backup of what is held in memory. */
  tellUntouched: (error: unknown) => Promise<void>;
  /** Takes the writer start-up made; null writes nothing. */
  startWriting: (writer: RecordWriter | null) => void;
  /**
   * Writes a restored record at once, durably, with every change before it; resolves with whether it is on
   * disk (the root shows it as well).
   */
  storeNow: (state: AppState) => Promise<boolean>;
}

/** `stateRef` and `images` hold the newest record and image map, for the backup offered after a fault. */
export function useRecordSaving(
  state: AppState,
  stateRef: RefObject<AppState>,
  images: RefObject<ImageFiles>,
): RecordSaving {
  const writer = useRef<RecordWriter | null>(null);
  const [writing, setWriting] = useState(false);

  // The stored data could not be read (or kept aside): say so once, naming a full disk or a read-only folder,
  // and offer a backup of what is held in memory (the stores themselves may not open).
  const toldUntouched = useRef(false);
  const tellUntouched = useCallback(
    async (error: unknown) => {
      if (toldUntouched.current) return;
      toldUntouched.current = true;
      const fault = await storageFault(error);
      const question = fault ? unreadableStorageMessage(fault) : storedDataUntouchedMessage;
      if (await ask(question)) await exportBackupFromMemory(stateRef.current, () => images.current.held());
    },
    [stateRef, images],
  );

  // A write that failed, told once per run of failures (the saver calls this once per run).
  const tellSaveFailed = useCallback(async (error: unknown) => {
    const fault = await storageFault(error);
    say(fault ? saveFaultMessage(fault) : saveFailedMessage);
  }, []);

  const saver = useMemo(
    () =>
      new StateSaver({
        write: (next, durable) => writer.current?.saveState(next, durable) ?? Promise.resolve(false),
        onFailure: () => {
          if (writer.current?.asidePending) void tellUntouched(writer.current.lastError);
          else void tellSaveFailed(writer.current?.lastError);
        },
      }),
    [tellUntouched, tellSaveFailed],
  );
  useCloseFlush(saver);
  const firstWriteDone = useRef(false);

  const startWriting = useCallback((next: RecordWriter | null) => {
    writer.current = next;
    setWriting(next !== null);
  }, []);

  // The first write, until it has begun: it waits for the first painted frame.
  const firstWrite = useRef<{ cancel: () => void } | null>(null);

  // Nothing is written before the stored record has been read; the first write stores the prepared record as
  // soon as the screen it opens on has been painted (comparing a large record with what is stored takes some
  // 100 ms, which the user would otherwise wait for before seeing anything), every later change is written
  // coalesced. The first write takes the newest record, a change made meanwhile included.
  useEffect(() => {
    if (!writing) return;
    if (!firstWriteDone.current) {
      firstWriteDone.current = true;
      const cancel = afterPaint(() => {
        firstWrite.current = null;
        void saver.writeNow(stateRef.current);
      });
      firstWrite.current = { cancel };
    } else {
      saver.schedule(state);
    }
  }, [state, writing, saver, stateRef]);

  useEffect(() => {
    const flushWhenHidden = () => {
      if (document.visibilityState === 'hidden') saver.flush();
    };
    const flush = () => saver.flush();
    // The newest record when the root goes (the ref is the root's, always holding its newest record).
    const newest = () => stateRef.current;
    document.addEventListener('visibilitychange', flushWhenHidden);
    window.addEventListener('pagehide', flush);
    window.addEventListener('beforeunload', flush);
    return () => {
      document.removeEventListener('visibilitychange', flushWhenHidden);
      window.removeEventListener('pagehide', flush);
      window.removeEventListener('beforeunload', flush);
      // A first write still waiting for its frame is made now.
      const waiting = firstWrite.current;
      firstWrite.current = null;
      waiting?.cancel();
      void (waiting ? saver.writeNow(newest()) : saver.flush()).finally(() => writer.current?.close());
      saver.dispose();
    };
  }, [saver, stateRef]);

  // The record's own effect schedules the same record again once it is shown: its parts are written by then,
  // so that write changes nothing.
  const storeNow = useCallback((next: AppState) => saver.writeNow(next, true), [saver]);

  return { tellUntouched, startWriting, storeNow };
}
