// @vitest-environment jsdom
import { render } from '@testing-library/react';
import type { Project, RegisterEntry } from '../records/records';
import { freshCompany } from '../records/company';
import { todayIso } from '../records/dates';
import { prepareStoredState } from '../storage/prepareState';
import { BoundDocumentPages, ClientSuppliedPages, boundSections } from './uploadedPages';
import { daysFrom, fixtureState } from './testing/fixture';
import type { ShownEntry } from './sheet';

const state = fixtureState(todayIso);
const project = state.projects[0];
const entry = (code: string, source: RegisterEntry['source']) =>
  ({
    id: code,
    code,
    section: code[0],
    title: `Title ${code}`,
    rev: '—',
    revDate: '',
    kind: 'bind',
    source,
    docNo: `KTS-SF-${code}`,
  }) as ShownEntry;
const headings = (code: string, source: RegisterEntry['source'], p?: Project) =>
  boundSections(entry(code, source), state, p).map((s) => s.heading);

describe('bound sections', () => {
  test('company documents with pages bind whatever the workers; documents without pages do not', () => {
    const sections = boundSections(entry('A06', 'company'), state, project);
    expect(sections).toEqual([
      {
        heading: 'COIDA Letter of Good Standing',
        sub: expect.stringMatching(/^Valid until \d{2} \w+ \d{4}$/),
        pages: ['coida-1', 'coida-2'],
        expiry: daysFrom(todayIso, -1),
      },
    ]);
    expect(boundSections(entry('A06', 'company'), state, { ...project, personnelIds: ['nobody'] })).toHaveLength(1);
  });

  test('personnel documents follow the safety file’s workers, or every worker when it names none', () => {
    expect(headings('B18', 'people-id', project)).toEqual(['Sipho Mokoena', 'Johan Pretorius']);
    expect(headings('B18', 'people-id', { ...project, personnelIds: [] })).toEqual([
      'Sipho Mokoena',
      'Johan Pretorius',
      'Not On Site',
    ]);
    expect(headings('B17', 'people-medical', project)).toEqual(['Sipho Mokoena']);
    expect(headings('B16', 'people-cert', project)).toEqual([
      'Sipho Mokoena — Working at height',
      'Sipho Mokoena — Competency certificate',
    ]);
    const ids = boundSections(entry('B18', 'people-id'), state, project).map((s) => s.sub);
    expect(ids).toEqual(['ID 9001015009088', '']);
    expect(headings('D99', undefined, project)).toEqual([]);
  });

  test('a stored record whose workers and documents lack members binds nothing once prepared', () => {
    const broken = prepareStoredState({ register: [], people: [{ id: 'x', certs: 'none' }, null] });
    expect(boundSections(entry('B16', 'people-cert'), broken)).toEqual([]);
    expect(boundSections(entry('A06', 'company'), prepareStoredState({ register: [] }))).toEqual([]);
  });
});

const notes = (container: HTMLElement) =>
  Array.from(container.querySelectorAll('section.sheet')).map((sheet) => {
    const heading = sheet.firstElementChild!.children[1];
    return heading && !heading.classList.contains('cert-page') ? heading.lastElementChild!.textContent : null;
  });

describe('uploaded page sheets', () => {
  const files = { 'p-1': 'data:image/jpeg;base64,AAAA', 'p-3': 'https://remote.invalid/p.jpg' };
  test('client pages: the heading and page count on the first sheet only; a missing or remote image prints the notice', () => {
    const { container } = render(
      <ClientSuppliedPages
        doc={entry('A10', undefined)}
        project={project}
        company={freshCompany()}
        pages={['p-1', 'p-2', 'p-3']}
        files={files}
        logoSrc=""
      />,
    );
    expect(notes(container)).toEqual([
      'Received from the client · page 1 of 3 · verify signatures and validity before issue',
      null,
      null,
    ]);
    const images = Array.from(container.querySelectorAll('.cert-page')).map(
      (block) => block.querySelector('img')?.getAttribute('alt') ?? block.textContent,
    );
    expect(images).toEqual([
      'Title A10 — page 1',
      'Image unavailable — re-upload this page',
      'Image unavailable — re-upload this page',
    ]);
  });

  test('a one-page client document shows no page count', () => {
    const { container } = render(
      <ClientSuppliedPages
        doc={entry('A10', undefined)}
        project={project}
        company={freshCompany()}
        pages={['p-1']}
        files={files}
        logoSrc=""
      />,
    );
    expect(notes(container)).toEqual(['Received from the client · verify signatures and validity before issue']);
  });

  test('bound pages: an expired document’s note is red; one that expires soon has the normal note', () => {
    const s = fixtureState(todayIso);
    s.companyDocs = [
      { id: 'a', code: 'A06', label: 'Old', pages: ['x'], issueDate: '', expiryDate: daysFrom(todayIso, -1) },
      { id: 'b', code: 'A06', label: 'New', pages: ['y', 'z'], issueDate: '', expiryDate: daysFrom(todayIso, 10) },
    ];
    const { container } = render(
      <BoundDocumentPages
        doc={entry('A06', 'company')}
        project={project}
        company={s.company}
        state={s}
        files={{}}
        logoSrc=""
      />,
    );
    const texts = notes(container);
    expect(texts[0]).toMatch(/^Valid until .+ — EXPIRED: replace before issue$/);
    expect(texts[1]).toMatch(/^Valid until .+ · page 1 of 2 · verify validity before issue$/);
    expect(texts[2]).toBeNull();
    const sheetNotes = container.querySelectorAll('section.sheet');
    expect((sheetNotes[0].firstElementChild!.children[1].lastElementChild as HTMLElement).style.color).toBe(
      'rgb(192, 0, 0)',
    );
  });
});
