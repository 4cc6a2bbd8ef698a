// Incident / Near-Miss Register
import { registerMaster } from '../recordFrame';

export default registerMaster({
  purpose:
    'This register records, on the day it occurs, every incident and near-miss involving {{COMPANY_SHORT}} ' +
    'personnel, equipment or activities. It is the front-line record of the safety file: the report form ' +
    '({{DOC_PREFIX}}-D02) and the investigation report ({{DOC_PREFIX}}-D03) of each event are attached to its ' +
    'entry here. The column REPORTABLE marks an event that reaches the threshold of section 24 of the ' +
    'Occupational Health and Safety Act 85 of 1993 and must therefore be notified to the Department of ' +
    'Employment and Labour (DEL).',
  corrections: 'long',
  columns: [
    ['#', 3],
    ['DATE', 6],
    ['TIME', 5],
    ['LOCATION / PROJECT', 13],
    ['PERSON(S) INVOLVED', 13],
    ['TYPE (I / NM)', 5],
    ['BRIEF DESCRIPTION', 29],
    ['REPORTABLE', 5],
    ['INVESTIGATOR', 9],
    ['STATUS', 6],
  ],
  rows: 22,
  wideSignOff: true,
});
