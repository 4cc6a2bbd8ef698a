// The record of a contractor at full size, made with the page's own rules (see pageRules.ts): the company with
// its logo, signature and a document of every company-document type; the workers with their identity copies,
// medical and competency certificates, some lapsed and some about to lapse; the register with lines of the
// user's own; and safety files made as the wizard makes a new one, then filled as a user fills them. Dates are
// counted from the day the record is made. Images are only named here: every image id comes with a job that
// says what to draw (images.mjs).

const firstNames = [
  'Thabo',
  'Pieter',
  'Nomvula',
  'Johan',
  'Lerato',
  'Sipho',
  'Annelie',
  'Kagiso',
  'Riaan',
  'Zanele',
  'Mandla',
  'Elsabe',
  'Tshepo',
  'Marius',
  'Palesa',
  'Bongani',
  'Carla',
  'Neo',
  'Hendrik',
  'Ayanda',
];
const surnames = [
  'Mokoena',
  'van der Merwe',
  'Dlamini',
  'Botha',
  'Nkosi',
  'Pretorius',
  'Khumalo',
  'Steyn',
  'Mthembu',
  'du Plessis',
  'Ndlovu',
  'Venter',
];
const designations = [
  'Thermographer',
  'Electrician',
  'Site Supervisor',
  'Assistant',
  'Safety Officer',
  'Rigger',
  'Driver',
  'Technician',
  'Foreman',
  'General Worker',
];
const certificates = [
  'Working at Heights',
  'First Aid Level 1',
  'Fire Fighting',
  'Thermography Level 1',
  'Thermography Level 2',
  "Electrical Wireman's Licence",
  'Construction Induction',
  'Ladder Safety',
  'HIRA Risk Assessment',
  'Incident Investigation',
];
const activities = [
  'Site establishment',
  'Opening of MV panels',
  'Thermographic scan of switchgear',
  'Work on elevated cable trays',
  'Use of portable ladders',
  'Driving to and on site',
  'Manual handling of cases',
  'Working near live conductors',
  'Housekeeping and waste removal',
  'Night work under floodlights',
];

/** What a signature looks like in a saved edit before the image exists; replaced by its data URL on writing. */
export const signatureMark = '@@signature-data-url@@';

/**
 * Builds the record. Options: `workers` (200), `safetyFiles` (3), `companyDocs` (true: a document of every
 * type). Resolves with { state, jobs, counts }: the AppState, the image jobs ({ id, kind, title, lines,
 * keepPhoto }) and what was made, counted while making it.
 */
export function buildRecord(rules, { workers = 200, safetyFiles = 3, companyDocs = true, keptPhotos = 4 } = {}) {
  const { todayIso, parseIsoDate, rollDate, newId } = rules;
  const today = parseIsoDate(todayIso);
  const inDays = (days) => rollDate(today.year, today.month - 1, today.day - 1 + days);
  const jobs = [];
  const taken = new Set();
  const counts = {
    pages: 0,
    photos: 0,
    brand: 0,
    expired: 0,
    expiring: 0,
    workers: 0,
    certificates: 0,
    companyDocs: 0,
    safetyFiles: 0,
    riskRows: 0,
    savedEdits: 0,
    clientUploads: 0,
    ownLines: 0,
    appointees: 0,
  };
  const image = (kind, title, lines = []) => {
    const id = newId((candidate) => taken.has(candidate));
    taken.add(id);
    const job = { id, kind, title, lines };
    if (kind === 'photo') {
      job.keepPhoto = counts.photos < keptPhotos;
      counts.photos++;
    } else if (kind === 'page') counts.pages++;
    else counts.brand++;
    jobs.push(job);
    return id;
  };
  const pages = (n, title, lines) =>
    Array.from({ length: n }, (_, i) => image('page', `${title} — page ${i + 1} of ${n}`, lines));
  // An expiry date that has passed (`lapsed`), falls due within the month (`soon`) or lies well ahead.
  const expiry = (state) => {
    if (state === 'lapsed') counts.expired++;
    if (state === 'soon') counts.expiring++;
    return state === 'lapsed' ? inDays(-12) : state === 'soon' ? inDays(16) : inDays(240);
  };

  let state = {
    company: {
      ...rules.freshCompany(),
      completed: true,
      name: 'Karoo Thermal Surveys (Pty) Ltd',
      short: 'Karoo Thermal Surveys',
      prefix: 'KTS-SF',
      reg: '2011/104477/07',
      vat: '4470261839',
      address: '14 Voortrekker Street, Industria',
      town: 'Bloemfontein',
      region: 'Free State',
      tel: '+27 51 430 1100',
      mobile: '+27 82 555 0101',
      email: 'office@karoothermal.example',
      web: 'karoothermal.example',
      ceoName: 'Johan Pretorius',
      ceoTitle: 'Managing Director',
      ceoPhone: '+27 82 555 0102',
      ceoEmail: 'johan@karoothermal.example',
      dir2Name: 'Lerato Nkosi',
      dir2Title: 'Technical Director',
      dir2Phone: '+27 83 555 0103',
      logoId: image('logo', 'logo'),
      sigId: image('signature', 'signature'),
    },
    companyDocs: [],
    people: [],
    register: rules.registerCatalogue.map((entry) => ({ ...entry })),
    projects: [],
    activeProjectId: null,
    registerRev: rules.defaultRegisterRev,
  };
  state.company.regionalContacts = state.company.regionalContacts.map((row, i) => ({
    ...row,
    number: `+27 51 40${i} 2${i}00`,
  }));

  // Company documents: one of every type, as the company screen adds them, with their pages and dates.
  if (companyDocs) {
    rules.companyDocTypes.forEach((type, t) => {
      state = rules.addCompanyDocument(state, type.code);
      const doc = state.companyDocs[state.companyDocs.length - 1];
      const count = type.code === 'OTHER' ? 3 : 20;
      const label = type.code === 'OTHER' ? 'BBBEE Certificate' : doc.label;
      const lapse = ['lapsed', 'soon', 'ahead'][t % 3];
      state = rules.patchCompanyDocument(state, doc.id, {
        label,
        pages: pages(count, label, [state.company.name, `Reference ${type.code}-${2026 - t}`]),
        issueDate: inDays(-200 - t),
        expiryDate: type.expiry ? expiry(lapse) : '',
      });
      counts.companyDocs++;
    });
  }

  // Workers, as the personnel screen adds them; every tenth medical certificate is a phone photo.
  for (let i = 0; i < workers; i++) {
    state = rules.addPerson(state);
    const person = state.people[state.people.length - 1];
    const name = `${firstNames[i % firstNames.length]} ${surnames[Math.floor(i / firstNames.length) % surnames.length]}${i >= 240 ? ' ' + i : ''}`;
    const idNumber = `${String(70 + (i % 30)).padStart(2, '0')}${String(1 + (i % 12)).padStart(2, '0')}${String(1 + (i % 28)).padStart(2, '0')}${String(5000 + i).padStart(4, '0')}08${i % 10}`;
    const lines = [name, `ID ${idNumber}`];
    state = rules.patchPerson(state, person.id, {
      name,
      idNumber,
      designation: designations[i % designations.length],
      phone: `+27 7${i % 10} 555 ${String(1000 + i)}`,
      idPages: [image('page', `IDENTITY DOCUMENT — front`, lines), image('page', `IDENTITY DOCUMENT — back`, lines)],
      medicalPages: [
        i % 10 === 5 ? image('photo', 'CERTIFICATE OF FITNESS', lines) : image('page', 'CERTIFICATE OF FITNESS', lines),
      ],
      medicalExpiry: expiry(i % 10 === 0 ? 'lapsed' : i % 10 === 1 ? 'soon' : 'ahead'),
    });
    for (let c = 0; c < 2; c++) {
      state = rules.addCertificate(state, person.id);
      const cert = state.people[state.people.length - 1].certs[c];
      const label = certificates[(i + c * 3) % certificates.length];
      const lapse = i % 12 === 2 + c ? 'lapsed' : i % 12 === 4 + c ? 'soon' : 'ahead';
      state = rules.patchCertificate(state, person.id, cert.id, {
        label,
        pages: [image('page', `CERTIFICATE OF COMPETENCE — ${label}`, lines)],
        expiry: c === 1 && i % 4 === 0 ? '' : expiry(lapse),
      });
      counts.certificates++;
    }
    counts.workers++;
  }

  // Three lines of the user's own in every section, added and titled as document control does it.
  let stamp = Date.now();
  for (const section of ['A', 'B', 'C', 'D']) {
    for (let n = 0; n < 3; n++) {
      const given = rules.ownCodesGiven(state.ownCodesGiven, state.register)[section] ?? 0;
      const { register, entry } = rules.addLine(state.register, section, stamp++, todayIso, given);
      state = rules.withRegister(
        state,
        rules.editEntry(register, entry.id, 'title', `Own procedure ${section}${n + 1} — thermal survey work`),
      );
      counts.ownLines++;
    }
  }

  // Safety files as the wizard makes a new one, then filled in the builder, the document view and the dashboard.
  const signature = `<img src="${signatureMark}" alt="signature" style="height:60px">`;
  for (let p = 0; p < safetyFiles; p++) {
    const draft = rules.initialDraft(null, state.register, state.people);
    draft.fields = {
      ...draft.fields,
      projectNo: `KTS-2026-0${14 + p}`,
      projectName: `Thermographic survey of MV switchgear — substation ${p + 1}`,
      siteName: `Sasolburg plant ${p + 1}`,
      siteAddress: `${p + 3} Refinery Road, Sasolburg`,
      scope:
        'Infrared survey of MV and LV switchgear, transformers and distribution boards, with a report of findings.',
      startDate: inDays(10 + p * 30),
      endDate: inDays(40 + p * 30),
      clientCompany: `Vaal Refining Company ${p + 1} (Pty) Ltd`,
      clientContact: 'Ayanda Khumalo',
      clientDesignation: 'SHE Manager',
      clientPhone: '+27 16 960 1000',
      clientEmail: 'ayanda.khumalo@vaalrefining.example',
      compiledByName: 'Annelie Steyn',
      compiledByDesignation: 'SHE Practitioner',
      leadName: 'Riaan Botha',
      leadDesignation: 'Site Supervisor',
      leadPhone: '+27 82 555 0110',
      leadEmail: 'riaan@karoothermal.example',
      cameraModel: `FLIR E96 · S/N 6390${p}`,
      cameraCalDue: p === 0 ? inDays(20) : inDays(300),
      thermographerCert: 'Level 2 — cert no. 22871',
      secondaryInstruments: 'clamp meter, laser distance meter',
      siteEmergencyNo: '+27 16 960 2222',
      assemblyPoint: 'Main gate',
      nearestHospital: 'Metsimaholo Hospital, Sasolburg',
    };
    // The first file has every worker on site (the wizard ticks them all); the others a crew, the rest unticked.
    if (p > 0) draft.personnelIds = draft.personnelIds.slice(p * 5, p * 5 + 25);
    // A "where applicable" document ticked, as a user ticks one for this job.
    draft.selected = [...draft.selected, p % 2 ? 'C06' : 'B08'];
    const crew = draft.personnelIds.length ? draft.personnelIds : state.people.map((person) => person.id);
    rules.appointmentDocIds.forEach((docId, k) => {
      if (!draft.selected.includes(docId)) return;
      if (crew.length)
        draft.appointees = rules.pickAppointee(draft.appointees, docId, crew[k % crew.length], state.people);
      else
        draft.appointees = {
          ...draft.appointees,
          [docId]: { name: 'Riaan Botha', designation: 'Site Supervisor', id: '' },
        };
      counts.appointees++;
    });
    const result = rules.wizardResult(draft);
    let time = Date.now();
    while (state.projects.some((project) => project.id === `P${time}`)) time++;
    let project = rules.normaliseProject({
      id: `P${time}`,
      fields: result.fields,
      selectedDocIds: result.selectedDocIds,
      appointees: result.appointees ?? {},
      personnelIds: result.personnelIds ?? [],
      createdAt: todayIso,
    });
    project.ra = {
      ...project.ra,
      assessor: 'Annelie Steyn',
      rows: Array.from({ length: 30 }, (_, r) => ({
        ...rules.blankRiskRow((id) => taken.has(id)),
        activity: `${activities[r % activities.length]} (${r + 1})`,
        hazard: 'Contact with live parts when panels are opened',
        risk: 'Electric shock, arc-flash burns',
        controls:
          'Panels opened by the client’s authorised person only; arc-rated PPE; barricade; approach distances kept.',
        l: 1 + (r % 5),
        s: 1 + ((r * 3) % 5),
        rl: 1 + (r % 2),
        rs: 1 + (r % 3),
      })),
    };
    counts.riskRows += project.ra.rows.length;
    project.ms = { ...project.ms, mode: 'upload', pages: pages(5, 'METHOD STATEMENT', [project.fields.projectName]) };
    // Saved edits of twenty master documents of the file; letters that carry the signature keep it inline.
    const edited = state.register
      .filter((e) => e.kind === 'template' && !e.custom && project.selectedDocIds.includes(e.id))
      .slice(0, 20);
    for (const entry of edited) {
      const signs = entry.id.startsWith('B') || entry.id === 'A04';
      const body = Array.from(
        { length: 24 },
        (_, k) =>
          `<p>${entry.title}, clause ${k + 1}: the contractor shall ensure that work on site ${project.fields.siteName} is done as set out here, by competent persons only.</p>`,
      ).join('');
      project.overrides[entry.id] = { html: `<h2>${entry.title}</h2>${body}${signs ? signature : ''}`, date: todayIso };
      counts.savedEdits++;
    }
    state = { ...state, projects: [...state.projects, project], activeProjectId: project.id };
    // Client documents uploaded from the dashboard: ten uploads of ten pages each, over the client entries.
    const clientEntries = state.register.filter((e) => e.kind === 'client');
    for (let u = 0; u < 10; u++) {
      const entry = clientEntries[u % clientEntries.length];
      state = rules.bindClientPages(
        state,
        project.id,
        entry.id,
        pages(10, `${entry.title} (client copy ${u + 1})`, [project.fields.clientCompany]),
      );
      counts.clientUploads++;
    }
    counts.safetyFiles++;
  }
  if (state.projects.length) state.activeProjectId = state.projects[0].id;
  return { state, jobs, counts };
}
