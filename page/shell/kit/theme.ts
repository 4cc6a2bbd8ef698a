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
  /** ground of what has expired or is missing (the register's awaited badge, the expired list) */
  redSoft: '#F9E3E0',
  /** ground of the output view's notice of expired or expiring documents */
  expiryNoticeGround: '#FDF2F0',
  accentSoft: '#E8ECF4',
  amber: '#A9741B',
  amberSoft: '#F6EEDD',
  /** text of the amber notes over the document view */
  amberInk: '#5a3e0c',
  green: '#0E6E5C',
  greenSoft: '#E4F0ED',
  /** text and ground of a warning badge (expiring soon, modified, a medium risk) */
  warnInk: '#6b4a00',
  warnSoft: '#F5DFA9',
  /** text and ground of the uploaded-document badge */
  violet: '#6B5B95',
  violetSoft: '#EFEAF6',
  /** ground of a high risk band; a low band stands on riskLowSoft in the green ink */
  riskHigh: '#E07B39',
  riskLowSoft: '#DCEFE7',
  /** text of a button that removes something */
  danger: '#9B3B2E',
  /** ground of panels, cards, fields and dialogs on screen */
  surface: '#fff',
  /** ground of a document being edited in place */
  editingGround: '#FFFDF5',
  /** ground of the strip under a page image's tile */
  tileStrip: '#F2F4F6',
  /** text on a navy or red ground, and the softer line under a dialog's title */
  onDark: '#fff',
  onDarkSub: 'rgba(255,255,255,0.7)',
  /** ground of the caption laid over a page image */
  imageCaptionGround: 'rgba(15,25,35,0.65)',
  /** the layer under a dialog, and the lighter one under the long-work panel */
  scrim: 'rgba(15,25,35,0.55)',
  scrimLight: 'rgba(15,25,35,0.35)',
  /** shadows, deepest first: a dialog, a raised box (a tooltip, the new-file wizard), a pop-up (a menu, the
   * date picker), a sheet on screen or a floating box, the set-up card */
  shadowDialog: 'rgba(15,25,35,0.4)',
  shadowRaised: 'rgba(15,25,35,0.35)',
  shadowPopup: 'rgba(15,25,35,0.18)',
  shadowLow: 'rgba(15,25,35,0.14)',
  shadowFaint: 'rgba(15,25,35,0.10)',
  /** the printed sheets: the paper (also the ground page images are flattened onto), the tables' cell rules,
   * their striped rows, and the row of a document still awaited on the front sheet's index */
  paper: '#fff',
  sheetRule: '#C4CCD3',
  sheetStripe: '#F6F8FA',
  sheetAwaitedRow: '#FBF7EE',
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
  generated: { label: 'GENERATED', color: theme.green, bg: theme.greenSoft },
  template: { label: 'MASTER DOCUMENT', color: theme.navy, bg: theme.accentSoft },
  bind: { label: 'UPLOADED DOCUMENT', color: theme.violet, bg: theme.violetSoft },
  client: { label: 'CLIENT-SUPPLIED', color: theme.amber, bg: theme.amberSoft },
  pending: { label: 'SOURCE AWAITED', color: theme.red, bg: theme.redSoft },
  ragen: { label: 'RA BUILDER', color: theme.green, bg: theme.greenSoft },
  msgen: { label: 'MS BUILDER / UPLOAD', color: theme.green, bg: theme.greenSoft },
});

/** The badge of a kind; a kind outside the table (a stored record may hold anything) shows as a master document. */
export function kindBadgeOf(kind: unknown): StatusBadge {
  if (typeof kind === 'string' && Object.hasOwn(kindBadges, kind)) return kindBadges[kind as RegisterKind];
  return kindBadges.template;
}
