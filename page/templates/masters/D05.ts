// PPE Issue Register
import { registerMaster } from '../recordFrame';

export default registerMaster({
  purpose:
    'This register records every issue of personal protective equipment to {{COMPANY_SHORT}} personnel, each ' +
    'item signed for by the person receiving it. A replacement is recorded as a new entry that refers to the ' +
    'item it replaces. PPE that a client requires for a particular project is entered on a line of its own.',
  corrections: 'long',
  fifth: 'Arc-rated PPE expires: record its expiry date at issue and replace the item before that date.',
  columns: [
    ['#', 3],
    ['DATE ISSUED', 10],
    ['PERSON RECEIVING', 17],
    ['PPE ITEM', 18],
    ['SIZE / SPEC', 11],
    ['REASON (INITIAL / REPLACEMENT)', 15],
    ['EXPIRY (WHERE APPL.)', 11],
    ['SIGNATURE', 12],
  ],
  rows: 22,
  wideSignOff: true,
});
