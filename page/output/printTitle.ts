// The name a printed safety file is offered under. Both print dialogs, the browser's "Save as PDF" and the host's
// "Print to File", name the file after the page's title, so the title carries the name while the file prints.
import type { CompanyProfile, Project } from '../records/records';
import { docPrefix } from '../templates/merge';

/**
 * The company's document prefix (or the document number, when one entry prints alone) and the project's name
 * (else its number). Each dialog makes its own file name of it (the host's drops the characters a file name
 * cannot hold).
 */
export function printFileTitle(company: CompanyProfile, project: Project, docNo?: string): string {
  const f = project.fields;
  const name = f.projectName.trim() || f.projectNo.trim() || 'Safety file';
  return `${docNo ?? docPrefix(company)} ${name}`;
}

/** The characters file systems refuse in a name, control characters among them. */
// eslint-disable-next-line no-control-regex -- the control characters are meant
const refusedInNames = /[\\/:*?"<>|\u0000-\u001f]+/g;

/** A file name without the characters file systems refuse. */
function safeName(name: string): string {
  return name.replace(refusedInNames, '-').replace(/\s+/g, ' ').trim();
}

/** The proposed name of the PDF: the name the print dialogs offer, as a file name. */
export function pdfFileName(company: CompanyProfile, project: Project, docNo?: string): string {
  return safeName(printFileTitle(company, project, docNo)) + '.pdf';
}

/**
 * Resolves once a changed title has reached the window: WebKit hands it on with the next frame. A hidden page
 * draws no frames, so it waits at most a tenth of a second.
 */
function titleHandedOn(): Promise<void> {
  return new Promise((resolve) => {
    const timer = setTimeout(resolve, 100);
    requestAnimationFrame(() =>
      setTimeout(() => {
        clearTimeout(timer);
        resolve();
      }, 0),
    );
  });
}

/** Runs the print under the given page title and puts the page's own title back when it is done. */
export async function printUnderTitle(title: string, print: () => Promise<void>): Promise<void> {
  const own = document.title;
  document.title = title;
  try {
    await titleHandedOn();
    await print();
  } finally {
    document.title = own;
  }
}
