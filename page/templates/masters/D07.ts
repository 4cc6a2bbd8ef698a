// Toolbox Talk Attendance Register
import { registerMaster } from '../recordFrame';

export default registerMaster({
  purpose:
    'This register records every toolbox talk given under the {{COMPANY_SHORT}} occupational health and safety ' +
    'management system. The presenter completes the page header before the talk and each attendee signs ' +
    'against a printed name. Completed pages are filed in Section D of this file per site or per week, ' +
    'whichever is finer.',
  corrections: 'long',
  fifth:
    'The page header holds six fields, all completed by the presenter: the talk reference (from ' +
    '{{DOC_PREFIX}}-C13), the talk title, the date, the time, the location and the presenter’s name.',
  columns: [
    ['#', 5],
    ['PRINTED NAME', 34],
    ['ID / STAFF NO', 19],
    ['COMPANY', 24],
    ['SIGNATURE', 17],
  ],
  rows: 20,
});
