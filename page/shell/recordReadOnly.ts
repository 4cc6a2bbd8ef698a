// Whether this page shows the record read-only: another window or tab of the program holds the stores, so
// nothing typed here could be saved. The fields and the controls that change the record read it and take no
// input; navigating and reading stay possible.
import { createContext, useContext } from 'react';

export const RecordReadOnly = createContext(false);

/** True while the record is shown read-only. */
export function useRecordReadOnly(): boolean {
  return useContext(RecordReadOnly);
}
