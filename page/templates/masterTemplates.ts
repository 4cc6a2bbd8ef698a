/// <reference types="vite/client" />
// The built-in master documents, one file per register code under masters/ (masters/B03.ts holds the text
// of entry B03 as its default export). The files are gathered when the page is built, so adding a master
// document is adding its file. The texts never change at run time; a user's edit of a merged master
// belongs to one safety file and is stored there.

const files = import.meta.glob<string>('./masters/*.ts', { eager: true, import: 'default' });

/** The register code a master file is named by: "./masters/B03.ts" gives "B03". */
export function codeOfMasterFile(path: string): string {
  return path.replace(/^.*\//, '').replace(/\.ts$/, '');
}

function gather(): Readonly<Record<string, string>> {
  const store: Record<string, string> = Object.create(null);
  for (const path of Object.keys(files).sort()) store[codeOfMasterFile(path)] = files[path];
  return Object.freeze(store);
}

/**
 * Register code to master text, in register order (codes sort as the register runs). Only own members are
 * master texts: look a code up with masterTemplateOf, or check Object.hasOwn first.
 */
export const masterTemplates: Readonly<Record<string, string>> = gather();

/** The master text of a register code, or undefined when the code has none. */
export function masterTemplateOf(code: string): string | undefined {
  return Object.hasOwn(masterTemplates, code) ? masterTemplates[code] : undefined;
}
