// Fire Equipment Register
import { registerMaster } from '../recordFrame';

export default registerMaster({
  purpose:
    'This register lists all fire-fighting equipment kept by {{COMPANY_SHORT}} and taken to site, with its ' +
    'servicing and pressure checks. Extinguishers of the client remain the client’s responsibility and are ' +
    'not listed here. Equipment is serviced in accordance with SANS 1475.',
  corrections: 'short',
  columns: [
    ['#', 3],
    ['ID NUMBER', 10],
    ['TYPE (DCP / CO2 / WATER / WET CHEM)', 18],
    ['CAPACITY', 8],
    ['LOCATION', 14],
    ['LAST SERVICED', 10],
    ['NEXT SERVICE DUE', 10],
    ['PRESSURE CHECK', 10],
    ['CONDITION', 11],
  ],
  rows: 15,
  wideSignOff: true,
});
