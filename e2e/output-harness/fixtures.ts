// Larger fixtures for the browser tests and the benchmark, built on the complete fixture safety file.
import type { AppState, FilesMap, Person } from '../../page/records/records';
import { registerCatalogue } from '../../page/catalogue/register';
import { daysFrom, fixtureFilePlaceholders, fixtureState } from '../../page/output/testing/fixture';

/** The fixture whose risk assessment runs to thirty rows: a sheet longer than one page. */
export function longFixture(today: string): { state: AppState; placeholders: FilesMap } {
  const state = fixtureState(today);
  lengthenRiskAssessment(state);
  return { state, placeholders: fixtureFilePlaceholders() };
}

/** Gives the fixture's risk assessment thirty rows, which run over more than one page. */
function lengthenRiskAssessment(state: AppState): void {
  const ra = state.projects[0].ra;
  const [first] = ra.rows;
  ra.rows = Array.from({ length: 30 }, (_, i) => ({
    ...first,
    id: `r-${i}`,
    activity: `Activity ${i + 1}`,
    controls: 'Barricade the work area; confirm the permit; keep safe distances from live parts; two-person rule.',
  }));
}

/**
 * A 55-document safety file with 400 bound page images: 8 company documents of 20 pages, 20 workers with an
 * identity page, two medical pages and two certificates of three pages each, and 60 client pages.
 */
export function benchFixture(today: string): { state: AppState; placeholders: FilesMap } {
  const state = fixtureState(today);
  const placeholders: FilesMap = { logo: 'page:logo', sig: 'page:signature' };
  const pages = (prefix: string, n: number) =>
    Array.from({ length: n }, (_, i) => {
      const id = `${prefix}-${i + 1}`;
      placeholders[id] = `page:${prefix} page ${i + 1}`;
      return id;
    });
  const companyCodes = registerCatalogue.filter((e) => e.kind === 'bind' && e.source === 'company').map((e) => e.code);
  state.companyDocs = companyCodes.map((code) => ({
    id: `doc-${code}`,
    code,
    label: `${code} company document`,
    pages: pages(`doc-${code}`, 20),
    issueDate: '',
    expiryDate: daysFrom(today, 400),
  }));
  state.people = Array.from({ length: 20 }, (_, w): Person => ({
    id: `w-${w}`,
    name: `Worker ${w + 1}`,
    idNumber: `90010150090${w}`,
    designation: 'Technician',
    phone: '',
    idPages: pages(`id-${w}`, 1),
    medicalPages: pages(`med-${w}`, 2),
    medicalExpiry: daysFrom(today, 200),
    certs: [0, 1].map((c) => ({
      id: `c-${w}-${c}`,
      label: `Certificate ${c + 1}`,
      pages: pages(`cert-${w}-${c}`, 3),
      expiry: daysFrom(today, 300),
    })),
  }));
  const project = state.projects[0];
  project.personnelIds = [];
  project.clientUploads = { A10: { pages: pages('client-A10', 30) }, A11: { pages: pages('client-A11', 30) } };
  project.selectedDocIds = registerCatalogue
    .filter((e) => e.kind !== 'client')
    .slice(0, 55)
    .map((e) => e.id);
  return { state, placeholders };
}

/**
 * Masters whose merged text, with the fixture's particulars, nearly fills a page: the last lines and the sign-off
 * table end just above the foot of the page, where a footer that is not kept with them falls onto a page of its
 * own.
 */
export const nearlyFullMasters = ['A14', 'B05', 'B12', 'B13', 'B15'];

/**
 * The fixture both engines print for comparison: the complete file (masters with sign-off tables, uploaded
 * JPEG pages, client pages, the generated documents) with thirty more workers on site, some under a designation
 * that fills its label's line, so that the work directory runs over its page, the masters that nearly fill a page, a standing risk assessment whose hazard
 * table runs over pages and a risk assessment of thirty rows.
 */
export function printFixture(today: string): { state: AppState; placeholders: FilesMap } {
  const state = fixtureState(today);
  const extra = Array.from({ length: 30 }, (_, w): Person => ({
    id: `site-${w}`,
    name: `Site Worker ${w + 1}`,
    idNumber: `85020250090${String(w).padStart(2, '0')}`,
    // A label whose capitals run just past its column's line, and a short one.
    designation: w % 3 === 0 ? 'Construction Work Manager' : 'Assistant',
    phone: '',
    idPages: [],
    medicalPages: [],
    medicalExpiry: daysFrom(today, 150 + w),
    certs: [],
  }));
  state.people.push(...extra);
  state.projects[0].personnelIds.push(...extra.map((p) => p.id));
  state.projects[0].selectedDocIds.push(...nearlyFullMasters, 'C06');
  lengthenRiskAssessment(state);
  return { state, placeholders: fixtureFilePlaceholders() };
}
