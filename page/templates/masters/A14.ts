// Emergency Contact List
import { bodyRows, cells, companySignOff, headerRow, heading, master, paragraph, table } from '../masterBlocks';

const fixedBefore = bodyRows([
  cells(['National emergency (from mobile)', '112']),
  cells(['SAPS Flying Squad', '10111']),
  cells(['Ambulance (public)', '10177']),
]);

// The company's regional contacts are merged in between; the fixed rows after them continue the classes of
// the fixed rows before them.
const fixedAfter = bodyRows(
  [
    cells(['Netcare 911 (national)', '082 911']),
    cells(['ER24 (national)', '084 124']),
    cells(['Poison Information Helpline', '0861 555 777']),
  ],
  3,
);

export default master([
  heading(1, 'Internal emergency contacts — {{COMPANY_NAME}}'),
  table(
    [33, 33, 33],
    bodyRows([
      cells(['{{CEO_NAME}}', 'Director', '{{CEO_PHONE}}']),
      cells(['{{DIRECTOR2_NAME}}', 'Director', '{{DIRECTOR2_PHONE}}']),
      cells(['Office', '{{COMPANY_TOWN}}', '{{COMPANY_TEL}}']),
      cells(['Office (mobile)', '{{COMPANY_TOWN}}', '{{COMPANY_MOBILE}}']),
    ]),
    { head: [headerRow(['NAME', 'DESIGNATION', 'CONTACT NO'])] },
  ),
  heading(2, 'External emergency contacts — {{COMPANY_REGION}}'),
  table([50, 50], `${fixedBefore}\n{{REGIONAL_CONTACT_ROWS}}\n${fixedAfter}`, {
    head: [headerRow(['SERVICE', 'NUMBER'])],
  }),
  heading(3, 'Site-specific emergency information (per project)'),
  table(
    [50, 50],
    bodyRows([
      cells(['<em>{{SITE_NAME}}</em> — site emergency number', '<em>{{SITE_EMERGENCY_NO}}</em>']),
      cells(['Site emergency assembly point', '<em>{{ASSEMBLY_POINT}}</em>']),
      cells(['Nearest hospital / trauma unit to site', '<em>{{NEAREST_HOSPITAL}}</em>']),
      cells(['Client responsible person', '<em>{{CLIENT_CONTACT}}</em> <em>{{CLIENT_PHONE}}</em>']),
    ]),
    { head: [headerRow(['ITEM', 'DETAIL'])] },
  ),
  paragraph(
    'The survey team carries this list on every site visit and verifies the site emergency numbers and the ' +
      'assembly point at the site induction. The list is reviewed at least every twelve months and whenever a ' +
      'contact changes.',
  ),
  companySignOff(['Authorised by']),
]);
