// The page's colours and fonts, and the badge record that every badge of the page draws from. Plain data: the
// rules of the catalogue import it without pulling React in.
import type { RegisterKind } from '../../records/records';

export const theme = Object.freeze({
  ink: '#1B2530',
  sub: '#5B6B7A',
  bg: '#EDF0F3',
  line: '#D3DAE0',
  navy: '#1F3057',
  red: '#C00000',
  accentSoft: '#E8ECF4',
  amber: '#A9741B',
  amberSoft: '#F6EEDD',
  green: '#0E6E5C',
  greenSoft: '#E4F0ED',
  mono: 'ui-monospace, SFMono-Regular, Menlo, Consolas, monospace',
  sans: "'Segoe UI', system-ui, -apple-system, sans-serif",
} as const);

export type Theme = typeof theme;

/** A badge's words and colours. */
export interface StatusBadge {
  label: string;
  color: string;
  bg: string;
}

/** The badge of each register kind. */
export const kindBadges: Readonly<Record<RegisterKind, StatusBadge>> = Object.freeze({
  generated: { label: 'GENERATED', color: '#0E6E5C', bg: '#E4F0ED' },
  template: { label: 'MASTER DOCUMENT', color: theme.navy, bg: theme.accentSoft },
  bind: { label: 'UPLOADED DOCUMENT', color: '#6B5B95', bg: '#EFEAF6' },
  client: { label: 'CLIENT-SUPPLIED', color: theme.amber, bg: theme.amberSoft },
  pending: { label: 'SOURCE AWAITED', color: theme.red, bg: '#F9E3E0' },
  ragen: { label: 'RA BUILDER', color: '#0E6E5C', bg: '#E4F0ED' },
  msgen: { label: 'MS BUILDER / UPLOAD', color: '#0E6E5C', bg: '#E4F0ED' },
});

/** The badge of a kind; a kind outside the table (a stored record may hold anything) shows as a master document. */
export function kindBadgeOf(kind: unknown): StatusBadge {
  if (typeof kind === 'string' && Object.hasOwn(kindBadges, kind)) return kindBadges[kind as RegisterKind];
  return kindBadges.template;
}
