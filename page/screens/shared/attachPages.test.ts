import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { CompanyDocument, RegisterEntry } from '../../records/records';
import { findCompanyDocType } from '../../catalogue/companyDocTypes';
import {
  attachClientPages,
  attachCompanyPages,
  bindClientPages,
  bindCompanyPages,
  expiryReminderMessage,
} from './attachPages';
import { recordHolder, testProject, testState } from '../dashboard/testing';

// The upload step stands in for the image intake: each call hands back the ids the test queued for it.
const upload = vi.hoisted(() => ({ results: [] as Array<Promise<string[]> | string[]> }));
vi.mock('./uploadPages', () => ({
  uploadPages: vi.fn(async () => upload.results.shift() ?? []),
}));

const alert = vi.fn();
beforeEach(() => {
  upload.results = [];
  vi.stubGlobal('window', { alert });
});
afterEach(() => {
  vi.unstubAllGlobals();
  alert.mockReset();
});

const state = testState([testProject('P1'), testProject('P2')]);
const entry = (id: string): RegisterEntry => state.register.find((e) => e.id === id)!;
const doc = (id: string, code: string, extra: Partial<CompanyDocument> = {}): CompanyDocument => ({
  id,
  code,
  label: code,
  pages: ['old'],
  issueDate: '',
  expiryDate: '',
  ...extra,
});
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('binding company pages', () => {
  it('appends to the first document of the code in stored order', () => {
    const docs = [doc('d1', 'A09'), doc('d2', 'A06'), doc('d3', 'A06')];
    const bound = bindCompanyPages({ ...state, companyDocs: docs }, entry('A06'), ['n1', 'n2']);
    expect(bound.state.companyDocs.map((d) => d.pages)).toEqual([['old'], ['old', 'n1', 'n2'], ['old']]);
  });

  it('creates a document labelled by its type, or by the entry title for a code without one', () => {
    const typed = bindCompanyPages(state, entry('A06'), ['n1']).state.companyDocs;
    expect(typed).toEqual([
      {
        id: expect.any(String),
        code: 'A06',
        label: findCompanyDocType('A06')!.label,
        pages: ['n1'],
        issueDate: '',
        expiryDate: '',
      },
    ]);
    const untyped = bindCompanyPages(state, { ...entry('A06'), code: 'A13', title: 'Own line' }, ['n1']).state
      .companyDocs;
    expect(untyped[0].label).toBe('Own line');
  });

  it.each([
    ['a new document of a type with expiry', [], 'A06', true],
    ['a document whose expiry date is not set', [doc('d1', 'A06')], 'A06', true],
    ['a document whose expiry date is set', [doc('d1', 'A06', { expiryDate: '2027-01-01' })], 'A06', false],
    ['a type without expiry', [], 'A09', false],
  ])('reminds to set the expiry date for %s: %s', (_name, companyDocs, code, reminder) => {
    expect(bindCompanyPages({ ...state, companyDocs }, entry(code), ['n1']).reminder).toBe(reminder);
  });
});

describe('binding client pages', () => {
  it('appends to the entry upload of that safety file and keeps everything else', () => {
    const withUploads = testState([
      testProject('P1', { clientUploads: { A10: { pages: ['a'] }, A11: { pages: ['b'] } } }),
      testProject('P2', { clientUploads: { A10: { pages: ['c'] } } }),
    ]);
    const next = bindClientPages(withUploads, 'P1', 'A10', ['n1', 'n2'])!;
    expect(next.projects[0].clientUploads).toEqual({ A10: { pages: ['a', 'n1', 'n2'] }, A11: { pages: ['b'] } });
    expect(next.projects[1]).toBe(withUploads.projects[1]);
    expect(bindClientPages(withUploads, 'P2', 'A11', ['n3'])!.projects[1].clientUploads.A11).toEqual({ pages: ['n3'] });
  });

  it('has nothing to bind into once the safety file or the entry is gone', () => {
    expect(bindClientPages(state, 'gone', 'A10', ['n1'])).toBeNull();
    expect(bindClientPages(state, 'P1', 'removed-line', ['n1'])).toBeNull();
  });
});

describe('attach operations', () => {
  const ctx = (holder: ReturnType<typeof recordHolder>, onFileDel = vi.fn(async () => {})) => ({
    setState: vi.fn(holder.setState),
    onFileAdd: vi.fn(async () => {}),
    onFileDel,
  });

  it('change nothing when no file was stored', async () => {
    const holder = recordHolder(state);
    const c = ctx(holder);
    upload.results.push([]);
    await attachCompanyPages(entry('A06'), [], c);
    upload.results.push([]);
    await attachClientPages(entry('A10'), 'P1', [], c);
    expect(c.setState).not.toHaveBeenCalled();
  });

  it('bind into the record as it stands when the upload ends, so edits made meanwhile survive', async () => {
    const holder = recordHolder(state);
    let finish!: (ids: string[]) => void;
    upload.results.push(new Promise((resolve) => (finish = resolve)), ['second']);
    const first = attachClientPages(entry('A10'), 'P1', [], ctx(holder));
    await attachClientPages(entry('A10'), 'P1', [], ctx(holder));
    holder.setState((s) => ({ ...s, company: { ...s.company, name: 'Renamed meanwhile' } }));
    finish(['first']);
    await first;
    expect(holder.state.company.name).toBe('Renamed meanwhile');
    expect(holder.state.projects[0].clientUploads.A10.pages).toEqual(['second', 'first']);
  });

  it('delete the new images again when the safety file was deleted during the upload', async () => {
    const holder = recordHolder(state);
    const onFileDel = vi.fn(async () => {});
    let finish!: (ids: string[]) => void;
    upload.results.push(new Promise((resolve) => (finish = resolve)));
    const running = attachClientPages(entry('A10'), 'P1', [], ctx(holder, onFileDel));
    holder.setState((s) => ({ ...s, projects: s.projects.filter((p) => p.id !== 'P1') }));
    finish(['n1', 'n2']);
    await running;
    await settle();
    expect(onFileDel.mock.calls).toEqual([['n1'], ['n2']]);
    expect(holder.state.projects.map((p) => p.id)).toEqual(['P2']);
  });

  it('show the expiry reminder only after binding pages that need an expiry date', async () => {
    const holder = recordHolder(state);
    upload.results.push(['n1'], ['n2']);
    await attachCompanyPages(entry('A09'), [], ctx(holder));
    await settle();
    expect(alert).not.toHaveBeenCalled();
    await attachCompanyPages(entry('A06'), [], ctx(holder));
    await settle();
    expect(alert).toHaveBeenCalledWith(expiryReminderMessage);
    expect(holder.state.companyDocs.map((d) => [d.code, d.pages])).toEqual([
      ['A09', ['n1']],
      ['A06', ['n2']],
    ]);
  });
});
