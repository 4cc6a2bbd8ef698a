// Company Organigram
import { bodyRows, companySignOff, detailsTable, heading, master, paragraph, table } from '../masterBlocks';

/** One box of the chart: a one-column table whose single cell holds a bold line over a plain line. */
function box(title: string, line: string): string {
  return table([100], bodyRows([`<td><p><strong>${title}</strong></p><p>${line}</p></td>`]));
}

const connector = '<p><strong>│</strong></p>';

export default master([
  heading(1, 'Company structure'),
  box('{{CEO_TITLE_UPPER}} — OHS Act s16(1)', '{{CEO_NAME}}'),
  connector,
  box('{{DIRECTOR2_TITLE_UPPER}}', '{{DIRECTOR2_NAME}}'),
  connector,
  table(
    [33, 33, 33],
    bodyRows([
      [
        box('OFFICE PERSONNEL', 'Administration &amp; reporting'),
        box('THERMOGRAPHERS', 'Certified survey personnel'),
        box('ELECTRICAL ARTISANS', 'Electricians / support'),
      ]
        .map((inner) => `<td>\n${inner}\n</td>`)
        .join(''),
    ]),
  ),
  heading(2, 'Project site structure'),
  paragraph(
    'Responsibility on site for each project follows the written appointments in Section B of this safety file.',
  ),
  detailsTable([
    ['Project', '<em>{{PROJECT_NO}}</em> — <em>{{PROJECT_NAME}}</em>'],
    ['Construction Manager — CR 8(1)', '<em>{{CM_NAME}}</em>'],
    ['Construction Work Supervisor — CR 8(7)', '<em>{{SUPERVISOR_NAME}}</em>'],
    ['Thermographer on site', '<em>{{CORLITH_SUPERVISOR}}</em>'],
    ['Client responsible person', '<em>{{CLIENT_CONTACT}}</em> — <em>{{CLIENT_DESIGNATION}}</em>'],
  ]),
  heading(3, 'Authorisation'),
  companySignOff(['Authorised by (OHS Act s16(1))']),
]);
