// Client File Verification Checklist
import { registerMaster } from '../recordFrame';

export default registerMaster({
  purpose:
    'This checklist is placed at the front of the safety file for the client’s SHE representative to complete ' +
    'on receipt, as evidence that the file has been verified. It mirrors the index ({{DOC_PREFIX}}-A01) and ' +
    'adds a signature line for each section of the file.',
  corrections: 'short',
  fifth: 'The client completes this form at verification; {{COMPANY_SHORT}} does not complete it in advance.',
  columns: [
    ['#', 4],
    ['{{DOC_PREFIX}} DOC NO', 12],
    ['DOCUMENT TITLE', 34],
    ['PRESENT? Y / N', 9],
    ['REV VERIFIED', 9],
    ['CLIENT INITIALS', 12],
    ['NOTE', 15],
  ],
  rows: 30,
  wideSignOff: true,
});
