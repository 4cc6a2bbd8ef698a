// @vitest-environment jsdom
import { act, render } from '@testing-library/react';
import type { CompanyProfile, ShownFiles } from '../records/records';
import { freshCompany } from '../records/company';
import { normaliseProject } from '../catalogue/safetyFiles';
import { ImageFiles, imagesLoaded } from '../storage/imageFiles';
import * as storage from '../storage/storage';
import {
  BlankSignatureLine,
  DocumentSheet,
  PageImageBlock,
  SheetTitleBlock,
  SignatureBlock,
  fieldRow,
  loadingImageText,
  missingImageText,
  pageImageOf,
  type ShownEntry,
} from './sheet';

const png = 'data:image/png;base64,AAAA';

function company(overrides: Partial<CompanyProfile> = {}): CompanyProfile {
  return { ...freshCompany(), name: 'Karoo Thermal Surveys', short: 'Karoo', prefix: 'ABC-SF', ...overrides };
}

function entry(overrides: Partial<ShownEntry> = {}): ShownEntry {
  return {
    id: 'A04',
    section: 'A',
    code: 'A04',
    title: 'SHE Policy Statement',
    rev: '01',
    revDate: '2026-03-05',
    kind: 'template',
    docNo: 'ABC-SF-A04',
    ...overrides,
  };
}

/** The third cell of the title block: DOC, REV, revision date, page label and the optional review row. */
function numberCells(container: HTMLElement): string[] {
  const block = container.firstElementChild as HTMLElement;
  return Array.from(block.children[2].children).map((cell) => cell.textContent ?? '');
}

describe('title block', () => {
  test('without a logo it names the company (short name, else name); with a logo it shows only the image', () => {
    const short = render(<SheetTitleBlock doc={entry()} pageLabel="CONTROLLED" company={company()} logoSrc="" />);
    expect(short.container.textContent).toContain('Karoo');
    expect(short.container.textContent).toContain('HEALTH & SAFETY FILE');
    const name = render(
      <SheetTitleBlock doc={entry()} pageLabel="CONTROLLED" company={company({ short: '' })} logoSrc="" />,
    );
    expect(name.container.textContent).toContain('Karoo Thermal Surveys');
    const logo = render(<SheetTitleBlock doc={entry()} pageLabel="CONTROLLED" company={company()} logoSrc={png} />);
    const img = logo.container.querySelector('img.brand-logo');
    expect(img?.getAttribute('alt')).toBe('Karoo Thermal Surveys');
    expect(logo.container.textContent).not.toContain('Karoo');
  });

  test('a logo source that is not an inline image counts as no logo', () => {
    const { container } = render(
      <SheetTitleBlock doc={entry()} pageLabel="X" company={company()} logoSrc="https://remote.invalid/logo.png" />,
    );
    expect(container.querySelector('img')).toBeNull();
    expect(container.textContent).toContain('Karoo');
  });

  test.each([
    [
      'a revision date and no review date',
      entry(),
      ['DOC ABC-SF-A04', 'REV 01', '05 March 2026', 'CONTROLLED', 'REVIEW DUE 05 March 2027'],
    ],
    [
      'a stored review date',
      entry({ reviewDate: '2026-09-01' }),
      ['DOC ABC-SF-A04', 'REV 01', '05 March 2026', 'CONTROLLED', 'REVIEW DUE 01 September 2026'],
    ],
    ['no dates and revision "—"', entry({ revDate: '', rev: '—' }), ['DOC ABC-SF-A04', 'REV —', '—', 'CONTROLLED']],
  ])('numbers with %s', (_name, doc, cells) => {
    const { container } = render(<SheetTitleBlock doc={doc} pageLabel="CONTROLLED" company={company()} logoSrc="" />);
    expect(numberCells(container)).toEqual(cells);
  });
});

describe('sheet footer', () => {
  const project = (projectNo: unknown) => normaliseProject({ id: 'p', fields: { projectNo } });
  test.each([
    ['ABC-SF', 'P-7', 'Uncontrolled copy when printed — verify revision against ABC-SF-REG', 'Project P-7'],
    ['', '', 'Uncontrolled copy when printed — verify revision against CO-SF-REG', 'Project —'],
    ['', undefined, 'Uncontrolled copy when printed — verify revision against CO-SF-REG', 'Project —'],
  ])('prefix %j and project number %j', (prefix, projectNo, left, right) => {
    const { container } = render(
      <DocumentSheet project={project(projectNo)} company={company({ prefix })}>
        x
      </DocumentSheet>,
    );
    const sheet = container.querySelector('section.sheet')!;
    const footer = sheet.querySelector('.sheet-footer')!;
    expect(Array.from(footer.children).map((c) => c.textContent)).toEqual([left, right]);
    // The footer closes the sheet, in one block with the sheet's last part.
    expect(sheet.lastElementChild!.classList.contains('sheet-end')).toBe(true);
    expect(sheet.lastElementChild!.lastElementChild).toBe(footer);
  });
});

describe('signature lines', () => {
  test.each([
    ['signed with a stored signature', true, png, true],
    ['signed without a stored signature', true, '', false],
    ['a signature but not signed', false, png, false],
    ['signed with a remote source', true, 'https://remote.invalid/s.png', false],
  ])('%s', (_name, signed, sigSrc, shown) => {
    const { container } = render(<SignatureBlock label="Approved by" name="J. Smit" signed={signed} sigSrc={sigSrc} />);
    expect(container.querySelector('img') !== null).toBe(shown);
    expect(container.textContent).toBe('Approved by — J. Smit');
  });

  test('a date prints in the box; no name leaves the label alone', () => {
    const { container } = render(<SignatureBlock label="Date" signed={false} date="—" sigSrc="" />);
    expect(container.textContent).toBe('—Date');
    expect(render(<BlankSignatureLine label="Designation" />).container.textContent).toBe('Designation');
  });
});

test('a field row shows an empty value as "—"', () => {
  expect(render(fieldRow('Client', '')).container.textContent).toBe('Client—');
  expect(render(fieldRow('Client', 'Eastgrid')).container.textContent).toBe('ClientEastgrid');
});

describe('a page image read on demand', () => {
  /** An image map over a store holding `a`, whose one read answers when the test says. */
  function pendingStore() {
    let answer: (values: Map<string, unknown>) => void = () => {};
    const read = vi.spyOn(storage, 'getFiles').mockImplementation(() => new Promise((resolve) => (answer = resolve)));
    const images = new ImageFiles(['a']);
    const Page = ({ files }: { files: ShownFiles }) => (
      <PageImageBlock {...pageImageOf(files, 'a')} alt="page 1" first />
    );
    const view = render(<Page files={images.files} />);
    images.onChange = (files) => {
      view.rerender(<Page files={files} />);
      images.shown(files);
    };
    const answered = async (values: Map<string, unknown>) => {
      await vi.waitFor(() => expect(read).toHaveBeenCalledWith(['a']));
      await act(async () => answer(values));
    };
    return { view, images, answer: answered };
  }
  const text = (container: HTMLElement) => container.querySelector('.cert-page')!.textContent;

  afterEach(() => vi.restoreAllMocks());

  test('shows that it is loading until the read answers, then the image', async () => {
    const { view, images, answer } = pendingStore();
    expect(text(view.container)).toBe(loadingImageText);
    await answer(new Map([['a', png]]));
    await act(() => imagesLoaded(images.files));
    expect(view.container.querySelector('.cert-page img')?.getAttribute('src')).toBe(png);
    expect(text(view.container)).not.toContain(missingImageText);
  });

  test.each([
    ['answers nothing', new Map<string, unknown>()],
    ['answers something that is no image', new Map<string, unknown>([['a', 'not an image']])],
  ])('says the image is unavailable once the read %s', async (_name, values) => {
    const { view, images, answer } = pendingStore();
    expect(text(view.container)).toBe(loadingImageText);
    await answer(values);
    await act(() => imagesLoaded(images.files));
    expect(text(view.container)).toBe(missingImageText);
  });

  test('says the image is unavailable when the store fails to read it', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(storage, 'getFiles').mockRejectedValue(new Error('store closed'));
    const images = new ImageFiles(['a']);
    const shown: ShownFiles[] = [];
    images.onChange = (files) => {
      shown.push(files);
      images.shown(files);
    };
    void images.files.a;
    await imagesLoaded(images.files);
    const { container } = render(<PageImageBlock {...pageImageOf(images.files, 'a')} alt="page 1" first />);
    expect(text(container)).toBe(missingImageText);
  });

  test('a plain map holds what it has: an id it lacks is unavailable at once', () => {
    const { container } = render(<PageImageBlock {...pageImageOf({ b: png }, 'a')} alt="page 1" first />);
    expect(text(container)).toBe(missingImageText);
  });
});
