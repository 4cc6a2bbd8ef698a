// The widgets every screen that takes page images uses: the button that opens the image picker, and the row
// of page tiles of one page list. They never change the record: the screen owns what a pick or a remove does.
import { memo, useCallback, useRef, useSyncExternalStore, type ChangeEvent } from 'react';
import { useRecordReadOnly } from '../../shell/recordReadOnly';
import { Button, theme } from '../../shell/kit';
import type { ShownFiles } from '../../records/records';
import { sameTiles, subscribeTile, tileImage } from '../../storage/imageFiles';
import { tileHeight, tileWidth } from '../../storage/previews';

export interface ImagePickButtonProps {
  label: string;
  /** The button's name when the label alone does not say for what ("Upload pages for ID copy"). */
  ariaLabel?: string;
  /** Whether more than one file may be chosen (default true). */
  multiple?: boolean;
  /** Called with the chosen files in picker order, only when at least one was chosen; awaited. */
  onFiles: (files: File[]) => unknown;
  /** The small button size (default true). */
  small?: boolean;
}

/**
 * A button that opens the system's image picker. The input is cleared as soon as a choice arrives, so the same
 * file chosen again is reported again. "image/*" only guides the picker: another file the user still chooses
 * is handed on, and the image intake refuses it.
 */
export function ImagePickButton({ label, ariaLabel, multiple = true, onFiles, small = true }: ImagePickButtonProps) {
  const input = useRef<HTMLInputElement>(null);
  const readOnly = useRecordReadOnly();
  const onChange = async (event: ChangeEvent<HTMLInputElement>) => {
    const chosen = Array.from(event.target.files ?? []);
    event.target.value = '';
    if (chosen.length > 0) await onFiles(chosen);
  };
  return (
    <>
      <input
        ref={input}
        type="file"
        accept="image/*"
        multiple={multiple}
        onChange={onChange}
        style={{ display: 'none' }}
      />
      <Button
        kind="ghost"
        small={small}
        ariaLabel={ariaLabel}
        disabled={readOnly}
        onClick={() => input.current?.click()}
      >
        {label}
      </Button>
    </>
  );
}

export interface PageThumbnailsProps {
  pages?: readonly string[];
  files: ShownFiles;
  /** Called with the id of the page whose remove button was pressed. */
  onRemove?: (id: string) => void;
  /** What the pages are of, for the remove buttons' names ("Remove page 2 of ID copy"). */
  of?: string;
}

/**
 * One tile per page, in list order, numbered from 1; nothing at all for an empty or missing list. A tile draws
 * the page's small preview (its number while the preview is read or made), decoded off the page's thread and
 * only when it comes near the window. Drawn again only when its props change (a screen of many tiles passes
 * the same `onRemove` from one render to the next, so that a key typed elsewhere leaves its tiles alone), and
 * not for a new map over the same images (`sameTiles`).
 */
export const PageThumbnails = memo(function PageThumbnails({ pages, files, onRemove, of }: PageThumbnailsProps) {
  // A record shown read-only keeps its pages: the tiles have no remove button then.
  const removable = useRecordReadOnly() ? undefined : onRemove;
  if (!Array.isArray(pages) || pages.length === 0) return null;
  return (
    <div style={{ display: 'flex', flexWrap: 'wrap', gap: 8, marginTop: 8 }}>
      {pages.map((id, index) => (
        <PageTile key={`${index}:${id}`} id={id} n={index + 1} files={files} onRemove={removable} of={of} />
      ))}
    </div>
  );
}, samePageThumbnails);

function samePageThumbnails(a: PageThumbnailsProps, b: PageThumbnailsProps): boolean {
  return a.pages === b.pages && a.onRemove === b.onRemove && a.of === b.of && sameTiles(a.files, b.files);
}

/** What a tile shows for the id; it draws again by itself when its preview arrives. */
function useTileImage(files: ShownFiles, id: string): string | undefined {
  const subscribe = useCallback((listener: () => void) => subscribeTile(files, id, listener), [files, id]);
  return useSyncExternalStore(subscribe, () => tileImage(files, id));
}

function PageTile({
  id,
  n,
  files,
  onRemove,
  of,
}: {
  id: string;
  n: number;
  files: ShownFiles;
  onRemove?: (id: string) => void;
  of?: string;
}) {
  const src = useTileImage(files, id);
  return (
    <div data-page-tile="" className="page-tile">
      {src ? (
        <img
          src={src}
          alt={`page ${n}`}
          width={tileWidth}
          height={tileHeight}
          decoding="async"
          loading="lazy"
          className="page-tile-picture"
        />
      ) : (
        <div className="page-tile-number">page {n}</div>
      )}
      {onRemove && (
        <button
          type="button"
          title="Remove page"
          aria-label={of ? `Remove page ${n} of ${of}` : `Remove page ${n}`}
          onClick={() => onRemove(id)}
          className="page-tile-remove"
        >
          ×
        </button>
      )}
      <div className="page-tile-strip">p{n}</div>
    </div>
  );
}

/**
 * How a page tile looks, as one style sheet: a screen may hold 1,000 tiles, and styles written on each of their
 * elements cost the engine every property of every element as the screen opens. The picture and the remove
 * button share the tile's first grid cell, and the picture and the strip round their own outer corners (the
 * tile's radius less its border): no box of the tile is positioned or clips, so that none is a layer of its own
 * in this engine, which pays for every layer of a page in each frame it draws.
 */
export const pageTileStyleSheet = `
.page-tile { display: grid; grid-template-columns: ${tileWidth}px; width: ${tileWidth}px;
  border: 1px solid ${theme.line}; border-radius: 3px; background: ${theme.surface}; }
.page-tile-picture, .page-tile-number, .page-tile-remove { grid-area: 1 / 1; }
.page-tile-picture { display: block; width: ${tileWidth}px; height: ${tileHeight}px; object-fit: contain;
  border-radius: 2px 2px 0 0; }
.page-tile-number { width: ${tileWidth}px; height: ${tileHeight}px; display: flex; align-items: center;
  justify-content: center; font-size: 11px; color: ${theme.sub}; }
.page-tile-remove { justify-self: end; align-self: start; margin: 2px 2px 0 0; width: 18px; height: 18px;
  padding: 0; border: none; border-radius: 50%; background: ${theme.imageCaptionGround}; color: ${theme.onDark};
  font-size: 12px; line-height: 18px; text-align: center; cursor: pointer; }
.page-tile-strip { font-size: 10px; text-align: center; padding: 2px 0; border-radius: 0 0 2px 2px;
  background: ${theme.tileStrip}; color: ${theme.sub}; }
`;
