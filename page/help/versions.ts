// Comparing dotted version numbers ("6.3.10" is higher than "6.3.3"; "6.3" equals "6.3.0").

/** A part of a version as a number: decimal digits only; anything else ("3-beta", "") counts as 0. */
function partValue(part: string | undefined): number {
  return part !== undefined && /^\d+$/.test(part) ? Number(part) : 0;
}

function partsOf(version: string | null | undefined): string[] {
  return (typeof version === 'string' && version !== '' ? version : '0').split('.');
}

/** 1 when `a` is the higher version, -1 when it is the lower one, 0 when they are equal. */
export function compareVersions(a: string | null | undefined, b: string | null | undefined): -1 | 0 | 1 {
  const left = partsOf(a);
  const right = partsOf(b);
  for (let i = 0; i < Math.max(left.length, right.length); i++) {
    const x = partValue(left[i]);
    const y = partValue(right[i]);
    if (x !== y) return x > y ? 1 : -1;
  }
  return 0;
}

/** Whether a feed's version can be compared at all: a text with at least one numeric part. */
export function isUsableVersion(version: unknown): version is string {
  return typeof version === 'string' && version.split('.').some((part) => /^\d+$/.test(part));
}
