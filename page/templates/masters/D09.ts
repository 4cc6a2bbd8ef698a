// Tool List (declared on site entry)
import { registerMaster } from '../recordFrame';

export default registerMaster({
  purpose:
    'This list is completed before each site visit, declared at the site’s security point on entry and ' +
    'verified again on exit, so that no tool, instrument or item of equipment is left on site. One form is ' +
    'completed per visit.',
  corrections: 'long',
  fifth:
    'Complete the header block (project number, site, date and thermographer’s name) before departure for ' +
    'the site.',
  columns: [
    ['#', 5],
    ['ITEM DESCRIPTION', 44],
    ['ID NUMBER', 16],
    ['QUANTITY', 10],
    ['TAKEN IN (SIGN)', 12],
    ['TAKEN OUT (SIGN)', 12],
  ],
  rows: 22,
});
