// PPE Attendance / Inspection Register
import { registerMaster } from '../recordFrame';

export default registerMaster({
  purpose:
    'This register confirms, for each work period on site or for each week, whichever is finer, that every ' +
    'person attending has been issued with personal protective equipment in good condition and is wearing it ' +
    'correctly at the start of the work period. A defect noted here is corrected before the person starts work.',
  corrections: 'short',
  columns: [
    ['#', 4],
    ['DATE', 10],
    ['PROJECT / SITE', 20],
    ['PERSON', 20],
    ['PPE ITEMS PRESENT &amp; CORRECT? Y / N', 20],
    ['DEFECTS NOTED', 17],
    ['SIGNATURE', 7],
  ],
  rows: 22,
  wideSignOff: true,
});
