// The one frame of everything modal (the set-up wizard, the safety-file wizard, the help menu's dialogs): a
// screen-only layer over the whole window, drawn through the overlay (which makes the page behind inert and
// moves the focus), holding the dialog box. Each caller gives the layer's and the box's look.
import type { CSSProperties, ReactNode, Ref } from 'react';
import { Overlay } from './Overlay';
import { noPrintClass } from './printClasses';

export interface ModalFrameProps {
  /** The dialog's accessible name. */
  label: string;
  /** The layer behind the box: its colour, its z-order, how it places and scrolls the box. */
  layerStyle: CSSProperties;
  boxStyle: CSSProperties;
  /** Called for Escape while this is the newest overlay; without it Escape does nothing. */
  onEscape?: () => void;
  /** Called for a click on the layer outside the box. */
  onOutsideClick?: () => void;
  layerRef?: Ref<HTMLDivElement>;
  /** Marks the layer for tests and styles that look for it. */
  layerMark?: string;
  children?: ReactNode;
}

export function ModalFrame({
  label,
  layerStyle,
  boxStyle,
  onEscape,
  onOutsideClick,
  layerRef,
  layerMark,
  children,
}: ModalFrameProps) {
  return (
    <Overlay onEscape={onEscape}>
      <div
        ref={layerRef}
        className={noPrintClass}
        {...(layerMark ? { [`data-${layerMark}`]: '' } : {})}
        onClick={
          onOutsideClick &&
          ((event) => {
            if (event.target === event.currentTarget) onOutsideClick();
          })
        }
        style={{ position: 'fixed', inset: 0, ...layerStyle }}
      >
        <div role="dialog" aria-modal="true" aria-label={label} style={boxStyle}>
          {children}
        </div>
      </div>
    </Overlay>
  );
}
