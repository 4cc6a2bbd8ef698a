export function pageDefines(env?: Record<string, string | undefined>): Record<string, string>;
