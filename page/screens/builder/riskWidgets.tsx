// The rating drop-down and the score badge of the risk-assessment builder.
import { Select, theme } from '../../shell/kit';
import { ratingValue, riskBand, riskScore } from '../../catalogue/riskDefaults';

const ratings = [1, 2, 3, 4, 5] as const;

/** The rating as one of 1 to 5, or null when it is missing or not such a number. */
export function shownRating(value: unknown): number | null {
  const n = ratingValue(value);
  return Number.isInteger(n) && n >= 1 && n <= 5 ? n : null;
}

/**
 * A likelihood or severity picker: the label over a drop-down of 1 to 5, stored as a number. A missing rating
 * shows a blank choice rather than pretending to be one of the numbers.
 */
export function RatingPicker({
  value,
  onChange,
  label,
}: {
  value: unknown;
  onChange: (value: number) => void;
  label: string;
}) {
  const shown = shownRating(value);
  return (
    <label style={{ display: 'inline-flex', flexDirection: 'column', alignItems: 'center', gap: 2 }}>
      <span style={{ fontSize: 9.5, color: theme.sub, fontWeight: 700, letterSpacing: '0.08em' }}>{label}</span>
      <Select
        ariaLabel={label}
        value={shown === null ? '' : String(shown)}
        onChange={(chosen) => {
          if (chosen !== '') onChange(Number(chosen));
        }}
        style={{ padding: '3px 4px' }}
      >
        {shown === null && <option value="" />}
        {ratings.map((n) => (
          <option key={n} value={String(n)}>
            {n}
          </option>
        ))}
      </Select>
    </label>
  );
}

/** The score l × s and its band, in the band's colours; a missing rating counts as 0. */
export function RiskBadge({ l, s }: { l: unknown; s: unknown }) {
  const score = riskScore(l, s);
  const band = riskBand(score);
  return (
    <span
      data-risk-badge=""
      style={{
        display: 'inline-block',
        padding: '3px 8px',
        borderRadius: 3,
        fontSize: 11,
        fontWeight: 700,
        letterSpacing: '0.05em',
        background: band.bg,
        color: band.fg,
        whiteSpace: 'nowrap',
      }}
    >
      {score} · {band.label}
    </span>
  );
}
