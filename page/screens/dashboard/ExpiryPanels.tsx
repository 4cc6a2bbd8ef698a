// The two warning panels above the safety files: what has expired (red) and what expires soon (amber).
import type { AppState } from '../../records/records';
import { formatDate } from '../../records/dates';
import { theme } from '../../shell/kit';
import { collectExpiries, expiryWarningDays, type ExpiryItem } from '../../catalogue/expiry';

function dueText(item: ExpiryItem): string {
  const days = item.status.days ?? 0;
  if (item.status.level === 'expired') return 'expired ' + formatDate(item.date);
  return days === 0 ? 'expires today' : `${days} day(s) — ${formatDate(item.date)}`;
}

function Panel({
  heading,
  items,
  colour,
  ground,
}: {
  heading: string;
  items: ExpiryItem[];
  colour: string;
  ground: string;
}) {
  if (items.length === 0) return null;
  return (
    <section
      data-expiry-panel
      style={{
        border: `1px solid ${colour}`,
        background: ground,
        borderRadius: 3,
        padding: '10px 14px',
        marginBottom: 12,
        // A long panel of a large personnel register is laid out and drawn only once it scrolls near.
        contentVisibility: 'auto',
        containIntrinsicSize: `auto ${30 + items.length * 22}px`,
      }}
    >
      <div style={{ fontSize: 11, fontWeight: 700, letterSpacing: '0.08em', color: colour, marginBottom: 6 }}>
        {heading}
      </div>
      {items.map((item, k) => (
        <div
          key={k}
          style={{
            display: 'flex',
            justifyContent: 'space-between',
            gap: 12,
            fontSize: 13,
            padding: '3px 0',
            color: theme.ink,
          }}
        >
          <span>
            {item.scope}: <b>{item.label}</b>
          </span>
          <span style={{ color: colour, fontWeight: 600, whiteSpace: 'nowrap' }}>{dueText(item)}</span>
        </div>
      ))}
    </section>
  );
}

export function ExpiryPanels({ state, today }: { state: AppState; today?: string }) {
  const items = collectExpiries(state, today);
  if (items.length === 0) return null;
  return (
    <>
      <Panel
        heading="EXPIRED — action required before any file is issued"
        items={items.filter((item) => item.status.level === 'expired')}
        colour={theme.red}
        ground={theme.redSoft}
      />
      <Panel
        heading={`EXPIRING WITHIN ${expiryWarningDays} DAYS — arrange renewals now`}
        items={items.filter((item) => item.status.level === 'warning')}
        colour={theme.amber}
        ground={theme.amberSoft}
      />
    </>
  );
}
