// The built-in user guide: one topic per card of the help screen, in the order shown.

export interface HelpTopic {
  /** The topic's heading. */
  h: string;
  /** The topic's paragraphs. */
  body: string[];
}

export const helpTopics: readonly HelpTopic[] = Object.freeze([
  {
    h: 'Risk assessment builder (C03)',
    body: [
      'The task-based risk assessment is built from the project’s actual activities. Insert common activities from the built-in library — site access, manual handling, work near live equipment, ladders, power tools, driving, noise and weather — and edit them to match the site, or add blank activities of your own.',
      'Ratings use a 5 × 5 matrix of likelihood times severity: LOW (1–4), MEDIUM (5–9), HIGH (10–15) and CRITICAL (16–25). Capture the residual rating after controls; it should be lower than the initial rating. Choose controls in the order of the hierarchy: eliminate, substitute, engineer, administrate, PPE.',
    ],
  },
  {
    h: 'Method statement (C04)',
    body: [
      'There are two modes. GENERATE builds a controlled method statement from your input — overview, numbered work sequence, plant, PPE, permits, supervision and emergency arrangements — and prints the site emergency details from the project. UPLOAD binds an existing signed method statement as page images instead.',
    ],
  },
  {
    h: 'Getting started',
    body: [
      'On first run the set-up wizard captures your company details, key people, logo and, optionally, the chief executive’s scanned signature. All of it can be changed later under the Company tab.',
      'The workflow has four steps: 1. Company — load the statutory documents (letter of good standing, insurance, tax clearance, company registration, calibration certificates). 2. Personnel — every worker with identity copy, medical certificate and competencies. 3. New safety file — project and client, document selection, attending personnel and appointees. 4. Generate the complete file, then print it or save it as PDF.',
    ],
  },
  {
    h: 'Uploading documents',
    body: [
      'Each document is uploaded as one or more JPG or PNG images, one image per page, in page order. Flat, well-lit, legible phone photographs are fine.',
      'A PDF certificate is first exported or printed page by page as images, or captured as full-page screenshots. Keeping to images makes the file print the same on every machine, without any other software.',
      'Images are scaled down automatically for storage; fine print stays legible at A4. Check the result in the complete file’s output.',
    ],
  },
  {
    h: 'Expiry tracking',
    body: [
      'Tracked items: the letter of good standing (yearly), insurance schedules, tax compliance, instrument calibration, every worker’s medical certificate (one year) and competency certificates.',
      'An item turns amber on the dashboard and in its row when it falls due within 31 days, and red once it has expired. The output screen warns you before a file with lapsed documents is printed.',
      'The reminders only work if you enter the expiry date every time you upload a dated document.',
    ],
  },
  {
    h: 'Client sign-off vs your appointees',
    body: [
      'The client acceptance rows of the health and safety plan, the risk assessments and the method statements carry the project’s client contact — never your own personnel. Appointment letters carry the appointee chosen in step 4 of the safety-file wizard.',
      'The dates of those client and appointee rows are left blank, to be written by hand at signing.',
    ],
  },
  {
    h: 'Document numbering & control',
    body: [
      'A document number is the prefix followed by the register code, for instance ABC-SF-A06. The prefix is set once at set-up; changing it renumbers every document in future files.',
      'The register screen is where revisions and dates are raised when a master changes, and where custom lines are added. The A13 organigram and the A14 emergency list are built from the company profile: review them after set-up.',
    ],
  },
  {
    h: 'Backup, restore & moving machines',
    body: [
      'All data lives in the web view’s storage on this computer. Backup on the dashboard (top right) makes one JSON file with the company profile, personnel, safety files and every uploaded image. Use it regularly.',
      'To move to another machine, or to recover after the storage was reset, use Restore there with the latest backup. Clearing the stored site data deletes everything, so keep backups off this machine.',
    ],
  },
  {
    h: 'Printing',
    body: [
      'On the output screen use the print button, choose “Save as PDF” as the printer, switch on background graphics and keep the default margins. Chrome and Edge give the most consistent output.',
    ],
  },
  {
    h: 'Working from the document list (v6.2)',
    body: [
      'Every row of a safety file’s document list opens that one document as it will print, with its own print button.',
      'Rows that wait for an upload carry an upload button, personnel rows lead to the personnel screen, and client-supplied documents (the s37(2) agreement, a permit to work) take their pages once received and then bind at their place in the index.',
      'Master documents can be edited in place from the single-document view. The edit holds for that safety file only, the page is marked MODIFIED with the date, and “Revert to master” restores the master. While an edit stands, changes to the project’s details no longer reach that document.',
    ],
  },
  {
    h: 'Previous safety files & duplicating (v6.2)',
    body: [
      'The safety-file selector on the dashboard lists every file made on this computer, newest first, with job and client. Select one to open it.',
      '“Duplicate for new job” starts a new file with the same document selection, appointees, personnel, risk assessment and method statement, but without client, site, dates, project number, manual edits and client uploads.',
    ],
  },
  {
    h: 'Document control & the register (v6.3)',
    body: [
      'Every document carries a revision, a revision date and a review-due date, printed in the title block of every controlled page. Unless set otherwise, review falls due one year after the revision date.',
      'The document-control page sets the revision and its date on every document in one step, for the annual review or a full re-issue; single documents can still be adjusted afterwards.',
      '“+ Add document” adds a controlled line at the end of its section. It is listed in the index at its section’s place and prints as a titled divider, behind which you insert the controlled document, or its evidence is uploaded as a company document.',
    ],
  },
] satisfies HelpTopic[]);
