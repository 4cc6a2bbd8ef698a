import { describe, expect, it } from 'vitest';
import { compareVersions, isUsableVersion } from './versions';

describe('compareVersions', () => {
  it.each([
    ['6.3.10', '6.3.3', 1],
    ['6.3.3', '6.3.10', -1],
    ['6.3', '6.3.0', 0],
    ['6.4', '6.3.9', 1],
    ['6.3.3', '6.3.3', 0],
    ['7', '6.99.99', 1],
    ['6.3-beta', '6.0', 0],
    ['', '0', 0],
    [undefined, '0.0.1', -1],
    ['6..1', '6.0.1', 0],
    ['010', '9', 1],
  ] as const)('%s against %s gives %d', (a, b, expected) => {
    expect(compareVersions(a, b)).toBe(expected);
  });
});

describe('isUsableVersion', () => {
  it.each([
    ['6.3.4', true],
    ['6.4-beta', true],
    ['', false],
    ['latest', false],
    [6.4, false],
    [null, false],
  ] as const)('%s → %s', (version, expected) => {
    expect(isUsableVersion(version)).toBe(expected);
  });
});
