// Tools, Equipment & Machinery Register
import { registerMaster } from '../recordFrame';

export default registerMaster({
  purpose:
    'This register lists all tools, instruments and access equipment owned by {{COMPANY_SHORT}}, with the ' +
    'identification, condition, inspection status and calibration status of each item. Only items listed ' +
    'here may be used on {{COMPANY_SHORT}} surveys; an item that is not listed, or whose inspection or ' +
    'calibration has lapsed, stays off site.',
  corrections: 'long',
  fifth:
    'Enter the TYPE as one of these codes: T camera or thermal instrument, H hand tool, P portable electric ' +
    'tool, L ladder or access equipment, V vehicle-mounted equipment.',
  columns: [
    ['#', 3],
    ['ID NUMBER', 10],
    ['DESCRIPTION / MODEL', 22],
    ['SERIAL NUMBER', 12],
    ['TYPE', 9],
    ['CONDITION', 8],
    ['LAST INSPECTED', 10],
    ['CALIBRATION DUE', 10],
    ['LOCATION', 11],
  ],
  rows: 20,
  wideSignOff: true,
});
