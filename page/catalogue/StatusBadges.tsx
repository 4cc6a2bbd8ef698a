import { todayIso } from '../records/dates';
import type { RegisterEntry } from '../records/records';
import { Badge } from '../shell/kit/badges';
import { expiryBadge } from './expiry';
import { bindStatus, type BindSources } from './bindStatus';

/** A date's expiry level as a badge; nothing for an empty or unreadable date. */
export function ExpiryBadge({ date, today = todayIso }: { date?: string; today?: string }) {
  const badge = expiryBadge(date, today);
  return badge ? <Badge badge={badge} letterSpacing="0.05em" /> : null;
}

/** A bind entry's on-file state as a badge; nothing for an entry without one. */
export function BindStatusBadge({
  doc,
  state,
  today = todayIso,
}: {
  doc: RegisterEntry;
  state: BindSources;
  today?: string;
}) {
  const badge = bindStatus(doc, state, today);
  return badge ? <Badge badge={badge} /> : null;
}
