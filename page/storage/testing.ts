// For tests in jsdom: a picked file that can be read whole. jsdom's Blob and File lack `text()` and
// `arrayBuffer()`, which the browsers have and the restore reads with; Node's File has them.
import { File as NodeFile } from 'node:buffer';

/** A file of the given text, as the file field of a browser hands it over. */
export function pickedFile(text: string, name = 'backup.json'): File {
  return new NodeFile([text], name, { type: 'application/json' }) as unknown as File;
}
