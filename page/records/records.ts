// The page's one state record and every record inside it. All records are plain JSON data; images live in the
// image store and records hold their file ids (the one exception is a saved edit's HTML).

export interface RegionalContact {
  service: string;
  number: string;
}

export interface CompanyProfile {
  completed: boolean;
  name: string;
  short: string;
  prefix: string;
  reg: string;
  vat: string;
  address: string;
  town: string;
  region: string;
  tel: string;
  mobile: string;
  email: string;
  web: string;
  ceoName: string;
  ceoTitle: string;
  ceoPhone: string;
  ceoEmail: string;
  dir2Name: string;
  dir2Title: string;
  dir2Phone: string;
  logoId: string;
  sigId: string;
  regionalContacts: RegionalContact[];
}

export interface CompanyDocument {
  id: string;
  code: string;
  label: string;
  pages: string[];
  issueDate: string;
  expiryDate: string;
}

export interface PersonCertificate {
  id: string;
  label: string;
  pages: string[];
  expiry: string;
}

export interface Person {
  id: string;
  name: string;
  idNumber: string;
  designation: string;
  phone: string;
  idPages: string[];
  medicalPages: string[];
  medicalExpiry: string;
  certs: PersonCertificate[];
}

export type RegisterKind = 'generated' | 'template' | 'bind' | 'client' | 'pending' | 'ragen' | 'msgen';
export type BindSource = 'company' | 'people-cert' | 'people-medical' | 'people-id';
export type SectionLetter = 'A' | 'B' | 'C' | 'D';

export interface RegisterEntry {
  id: string;
  section: string;
  code: string;
  title: string;
  rev: string;
  revDate: string;
  reviewDate?: string;
  kind: RegisterKind;
  source?: BindSource;
  always?: boolean;
  expiry?: boolean;
  conditional?: boolean;
  custom?: boolean;
}

export interface ProjectFields {
  projectNo: string;
  projectName: string;
  siteName: string;
  siteAddress: string;
  scope: string;
  startDate: string;
  endDate: string;
  fileDate: string;
  clientCompany: string;
  clientContact: string;
  clientDesignation: string;
  clientPhone: string;
  clientEmail: string;
  compiledByName: string;
  compiledByDesignation: string;
  leadName: string;
  leadDesignation: string;
  leadPhone: string;
  leadEmail: string;
  cameraModel: string;
  cameraCalDue: string;
  thermographerCert: string;
  secondaryInstruments: string;
  siteEmergencyNo: string;
  assemblyPoint: string;
  nearestHospital: string;
}

export interface Appointee {
  name: string;
  designation: string;
  /** Identity or passport number, not a record id. */
  id: string;
}

export interface RiskRow {
  id: string;
  activity: string;
  hazard: string;
  risk: string;
  persons: string;
  controls: string;
  l: number;
  s: number;
  rl: number;
  rs: number;
}

export interface RiskAssessment {
  assessor: string;
  date: string;
  rows: RiskRow[];
}

export interface MethodStep {
  id: string;
  step: string;
  detail: string;
  resp: string;
}

export type MethodStatementMode = 'generate' | 'upload';

export interface MethodStatement {
  mode: MethodStatementMode;
  pages: string[];
  overview: string;
  sequence: MethodStep[];
  plant: string;
  ppe: string;
  permits: string;
  supervision: string;
  emergency: string;
}

export interface DocOverride {
  html: string;
  date: string;
}

export interface ClientUpload {
  pages: string[];
}

export interface Project {
  id: string;
  createdAt: string;
  fields: ProjectFields;
  selectedDocIds: string[];
  appointees: Record<string, Appointee>;
  personnelIds: string[];
  ra: RiskAssessment;
  ms: MethodStatement;
  overrides: Record<string, DocOverride>;
  clientUploads: Record<string, ClientUpload>;
}

/**
 * The page's state record. Every record the page holds has been through `prepareStoredState` (a stored or restored
 * record) or was built by the page itself, so past that point its types hold as declared: `company` is laid over the
 * defaults with every text member a text and its contacts a list of contacts; `companyDocs`, `people`, `register` and
 * `projects` are lists of plain objects, each with every declared member of its declared type (lists of texts, maps of
 * objects; an optional member may be absent); `register` holds each id once and none empty; every safety file has its
 * complete `fields`, `ra` and `ms`; `activeProjectId` names a safety file of `projects` or is null. Code past
 * preparation reads the members as typed and checks shapes only where a value still comes from outside (a picked backup
 * before it is prepared, a pasted or typed value).
 */
export interface AppState {
  company: CompanyProfile;
  companyDocs: CompanyDocument[];
  people: Person[];
  register: RegisterEntry[];
  projects: Project[];
  activeProjectId: string | null;
  registerRev: string;
  /**
   * Per section letter, the highest number ever given to a line of the user's own, so that a code is never given
   * again after its line was removed (a printed file may list it). Older records lack it: the lines they hold
   * stand in for it.
   */
  ownCodesGiven?: Record<string, number>;
}

/** A plain map of images: file id to image data URL, every image in it at hand. */
export type FilesMap = Record<string, string>;

declare const lazyFilesMapBrand: unique symbol;

/**
 * The image map the screens draw from (`storage/imageFiles.ts`): it names every id the image store holds, but
 * reading an id is work, not a lookup. It gives the image once it has been read and undefined until then, and
 * the reading asks the store for it (to arrive with a later map); enumerating it reads every image. It is not
 * a `FilesMap`, so that nothing takes it for a map whose images are at hand.
 */
export interface LazyFilesMap {
  readonly [id: string]: string | undefined;
  readonly [lazyFilesMapBrand]: true;
}

/** The images a screen is given: the lazy map, or a plain one (tests and stand-ins). */
export type ShownFiles = LazyFilesMap | FilesMap;
