// While the host makes a PDF, each page image is drawn as a marker of the same size (see hostPdf.tsx): this
// context maps an image's source to the marker that takes its place, or is null when the real images show.
import { createContext } from 'react';

export const PageImageMarks = createContext<ReadonlyMap<string, string> | null>(null);
