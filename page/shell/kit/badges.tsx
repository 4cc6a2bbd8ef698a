import type { CSSProperties } from 'react';
import { asText } from '../../records/coerce';
import { kindBadgeOf, theme, type StatusBadge } from './theme';

/** A small label that never wraps, in a badge's colours; the one form of every status and kind badge. */
export function Badge({
  badge,
  letterSpacing = '0.06em',
  style,
}: {
  badge: StatusBadge;
  letterSpacing?: string;
  style?: CSSProperties;
}) {
  return (
    <span
      style={{
        display: 'inline-block',
        fontSize: 9.5,
        fontWeight: 700,
        letterSpacing,
        color: badge.color,
        background: badge.bg,
        padding: '2px 7px',
        borderRadius: 2,
        whiteSpace: 'nowrap',
        ...style,
      }}
    >
      {badge.label}
    </span>
  );
}

/** The badge of a register entry's kind. */
export function KindBadge({ kind }: { kind?: string }) {
  return <Badge badge={kindBadgeOf(kind)} />;
}

/** "REV " and the revision. The box is at least as wide as "REV 01", so that a list of badges with revisions
 * of one or two characters ("—", "01") lines up. */
export function RevBadge({ rev }: { rev?: string }) {
  return (
    <span
      style={{
        display: 'inline-block',
        minWidth: '6ch',
        textAlign: 'center',
        whiteSpace: 'nowrap',
        flexShrink: 0,
        fontFamily: theme.mono,
        fontSize: 11,
        fontWeight: 600,
        color: theme.navy,
        background: theme.accentSoft,
        border: `1px solid ${theme.navy}33`,
        borderRadius: 2,
        padding: '2px 7px',
      }}
    >
      REV {asText(rev)}
    </span>
  );
}
