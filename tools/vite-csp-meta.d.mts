import type { Plugin } from 'vite';
export function metaPolicyText(policy: string): string;
export function cspMeta(): Plugin;
