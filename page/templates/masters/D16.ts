// First Aid Box Inspection Register
import { registerMaster } from '../recordFrame';

export default registerMaster({
  purpose:
    'This register is completed by the First Aider ({{DOC_PREFIX}}-B15). The contents of each first aid box ' +
    'are inspected against the Annexure to General Safety Regulation 3 at intervals of no more than 30 days, ' +
    'and replenished. Each inspection of each box is one entry.',
  corrections: 'short',
  fifth:
    'The contents list of the GSR 3 Annexure is reproduced as a printed inclusion or attached to the ' + 'inspection.',
  columns: [
    ['#', 4],
    ['DATE', 10],
    ['BOX LOCATION / ID', 20],
    ['CONTENTS COMPLETE? Y / N', 15],
    ['ITEMS REPLENISHED', 21],
    ['EXPIRY CHECK PERFORMED? Y / N', 15],
    ['SIGNED', 13],
  ],
  rows: 20,
  wideSignOff: true,
});
