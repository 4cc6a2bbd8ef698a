// While the host makes a PDF, each page image is drawn as a marker of the same size (see hostPdf.tsx): this
// context maps an image's file id to the marker that takes its place, or is null when the real images show.
import { createContext } from 'react';
import type { PdfMarker } from './pdfMarkers';

export const PageImageMarks = createContext<ReadonlyMap<string, PdfMarker> | null>(null);
