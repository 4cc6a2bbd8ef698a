import type { CSSProperties, HTMLAttributes } from 'react';
import { theme } from './theme';

/** The frame of a panel: a white ground on the page's grey, edged in the theme's line. */
export const panelFrame: CSSProperties = Object.freeze({
  background: theme.surface,
  border: `1px solid ${theme.line}`,
  borderRadius: 4,
});

type BoxProps = HTMLAttributes<HTMLElement> & {
  /** The element: a section where the panel is a part of the screen with a heading of its own. */
  as?: 'div' | 'section';
};

/** A white panel in the theme's line: cards, boxes of settings, the long-work panel. The caller's style is last. */
export function Panel({ as: Element = 'div', style, ...rest }: BoxProps) {
  return <Element {...rest} style={{ ...panelFrame, ...style }} />;
}

/**
 * The tones of a notice: `info` what to do next (a navy edge), `alert` what must be put right before issue (a
 * red edge on a pale red ground), `warning` what the user should know (amber).
 */
export type NoticeTone = 'info' | 'alert' | 'warning';

export const noticeStyles: Readonly<Record<NoticeTone, CSSProperties>> = Object.freeze({
  info: {
    ...panelFrame,
    borderLeft: `4px solid ${theme.navy}`,
    padding: '12px 16px',
    fontSize: 12.5,
    color: theme.ink,
  },
  alert: {
    background: theme.expiryNoticeGround,
    border: `1px solid ${theme.red}55`,
    borderLeft: `4px solid ${theme.red}`,
    borderRadius: 4,
    padding: '10px 16px',
    fontSize: 12.5,
    lineHeight: 1.6,
  },
  warning: {
    background: theme.amberSoft,
    border: `1px solid ${theme.amber}55`,
    borderRadius: 3,
    padding: '10px 14px',
    fontSize: 12.5,
    lineHeight: 1.55,
    color: theme.amberInk,
  },
});

/** A notice over a screen's content in one of the tones. The caller's style (its place) is last. */
export function Notice({ tone, style, ...rest }: HTMLAttributes<HTMLDivElement> & { tone: NoticeTone }) {
  return <div {...rest} style={{ ...noticeStyles[tone], ...style }} />;
}
