// The image handlers the screens use (an image added or deleted, a restore's images stored together) and the
// image map they draw from.
import { useCallback, useEffect, useRef, useState, type RefObject } from 'react';
import type { ShownFiles } from '../records/records';
import type { FileAdd, FileDel, FilesAdd } from '../shell/screenProps';
import { deleteFile, putFile, putFiles } from '../storage/storage';
import { savesNothingMessage } from '../storage/windowLock';
import { ImageFiles } from '../storage/imageFiles';

export interface ImageHandlers {
  /** The images the screens show. */
  files: ShownFiles;
  /** The image map: an empty one until start-up hands over the one read from the image store. */
  images: RefObject<ImageFiles>;
  onFileAdd: FileAdd;
  onFilesAdd: FilesAdd;
  onFileDel: FileDel;
  /** Takes the image map read at start-up; `readOnly` when another window holds the stores. */
  takeImages: (images: ImageFiles, readOnly: boolean) => void;
}

export function useImageHandlers(): ImageHandlers {
  const [files, setFiles] = useState<ShownFiles>({});
  const images = useRef<ImageFiles>(null as unknown as ImageFiles);
  images.current ??= new ImageFiles();
  /** Another window holds the stores: this one changes nothing stored, images included. */
  const readOnly = useRef(false);

  // The image map learns when the screens have been drawn with its newest images (printing waits for that).
  useEffect(() => images.current.shown(files), [files]);

  const takeImages = useCallback((read: ImageFiles, isReadOnly: boolean) => {
    images.current = read;
    read.onChange = setFiles;
    setFiles(read.files);
    readOnly.current = isReadOnly;
  }, []);

  const onFileAdd = useCallback(async (id: string, dataUrl: string) => {
    if (readOnly.current) throw new Error(savesNothingMessage);
    await putFile(id, dataUrl);
    images.current.added(id, dataUrl);
  }, []);

  // A restore's images may be far more than the image cache holds: they are stored together and the screens
  // read them from the store when they show them.
  const onFilesAdd: FilesAdd = useCallback(async (restored, onStored) => {
    if (readOnly.current) throw new Error(savesNothingMessage);
    await putFiles(restored, onStored);
    images.current.stored(restored.map(([id]) => id));
  }, []);

  const onFileDel = useCallback(async (id: string) => {
    if (readOnly.current) return;
    await deleteFile(id);
    images.current.removed(id);
  }, []);

  return { files, images, onFileAdd, onFilesAdd, onFileDel, takeImages };
}
