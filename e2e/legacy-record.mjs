// A record as earlier versions stored it (the whole record as JSON in one local-storage entry) with its
// images, and the check that every member and image of it is still there. Shared by the browser test and the
// window test, which run the check in the page.

export const legacyKey = 'pvn-arde-state-v1';

/** A real one-pixel PNG, so that the logo draws. */
const pixel =
  'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==';
const page = (n) => `data:image/jpeg;base64,/9j/${'QUJD'.repeat(20)}${n}`;

export const legacyImages = {
  logo1: pixel,
  sig1: 'data:image/png;base64,iVBORw0KGgoSIG==',
  doc1a: page('doc1a'),
  doc1b: page('doc1b'),
  id1: page('id1'),
  med1: page('med1'),
  cert1: page('cert1'),
  ms1: page('ms1'),
  ms2: page('ms2'),
  client1: page('client1'),
};

export const legacyRecord = {
  company: {
    completed: true,
    name: 'Ardent Thermal (Pty) Ltd',
    short: 'ATL',
    prefix: 'ATL',
    logoId: 'logo1',
    sigId: 'sig1',
    regionalContacts: [{ service: 'Police', number: '10111' }],
  },
  companyDocs: [
    {
      id: 'cd1',
      code: 'COIDA',
      label: 'Letter of good standing',
      pages: ['doc1a', 'doc1b'],
      issueDate: '2026-01-10',
      expiryDate: '2027-01-10',
    },
  ],
  people: [
    {
      id: 'w1',
      name: 'Thandi Nkosi',
      idNumber: '8001015009087',
      designation: 'Thermographer',
      phone: '082 000 0000',
      idPages: ['id1'],
      medicalPages: ['med1'],
      medicalExpiry: '2026-11-30',
      certs: [{ id: 'c1', label: 'Level II thermography', pages: ['cert1'], expiry: '2028-05-01' }],
    },
  ],
  register: [
    { id: 'A04', rev: '03', revDate: '2025-01-01', title: '' },
    {
      id: 'X900',
      section: 'D',
      code: 'D-X900',
      title: 'Own site register',
      rev: '02',
      revDate: '2025-02-02',
      kind: 'template',
      custom: true,
    },
  ],
  projects: [
    {
      id: 'P1700000000001',
      createdAt: '2026-02-01',
      fields: { projectNo: 'J-101', projectName: 'Substation survey', siteName: 'Main substation' },
      selectedDocIds: ['A04', 'X900'],
      appointees: { A04: { name: 'Thandi Nkosi', designation: 'Supervisor', id: 'w1' } },
      personnelIds: ['w1'],
      ms: { mode: 'upload', pages: ['ms1', 'ms2'] },
      overrides: { A04: { html: '<p>Edited by hand: <b>kept</b></p>', date: '2026-02-03' } },
      clientUploads: { C03: { pages: ['client1'] } },
    },
    { id: 'P1700000000002', createdAt: '2026-02-05', fields: { projectName: 'Second job' } },
  ],
  activeProjectId: 'P1700000000001',
  registerRev: '07',
};

/**
 * Runs in the page: the differences between a record (and its images by id) and the legacy record above;
 * an empty list when every member and image came through. Takes its data as arguments so that it can be
 * sent into a page as text.
 */
export function differences(state, images, expected, expectedImages) {
  const out = [];
  const same = (what, a, b) => {
    if (JSON.stringify(a) !== JSON.stringify(b))
      out.push(`${what}: ${JSON.stringify(a)} instead of ${JSON.stringify(b)}`);
  };
  const c = state.company ?? {};
  for (const key of Object.keys(expected.company)) same(`company.${key}`, c[key], expected.company[key]);
  same('companyDocs', state.companyDocs, expected.companyDocs);
  same('people', state.people, expected.people);
  const a04 = (state.register ?? []).find((e) => e.id === 'A04');
  same('register A04 revision', a04?.rev, '03');
  const own = (state.register ?? []).find((e) => e.id === 'X900');
  same('own register line', own && { title: own.title, rev: own.rev, custom: own.custom }, {
    title: 'Own site register',
    rev: '02',
    custom: true,
  });
  same(
    'safety files',
    (state.projects ?? []).map((p) => p.id),
    expected.projects.map((p) => p.id),
  );
  const [p1, p2] = state.projects ?? [];
  const e1 = expected.projects[0];
  for (const key of ['createdAt', 'selectedDocIds', 'appointees', 'personnelIds', 'overrides', 'clientUploads']) {
    same(`first safety file ${key}`, p1?.[key], e1[key]);
  }
  for (const key of Object.keys(e1.fields)) same(`first safety file field ${key}`, p1?.fields?.[key], e1.fields[key]);
  same('method statement pages', p1?.ms?.pages, e1.ms.pages);
  same('method statement mode', p1?.ms?.mode, 'upload');
  same('second safety file name', p2?.fields?.projectName, 'Second job');
  same('active safety file', state.activeProjectId, expected.activeProjectId);
  for (const [id, image] of Object.entries(expectedImages))
    if (images[id] !== image) out.push(`image ${id} is missing or changed`);
  return out;
}
