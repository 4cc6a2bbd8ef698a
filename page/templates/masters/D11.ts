// Vehicle Pre-Use Checklist
import { registerMaster } from '../recordFrame';

export default registerMaster({
  purpose:
    'This checklist is completed by the driver before the first use of any vehicle each day. A defect that ' +
    'affects roadworthiness withdraws the vehicle from use until it has been corrected. One checklist is ' +
    'completed per vehicle per day.',
  corrections: 'long',
  fifth:
    'Check the fifteen standard items: tyres and pressure; brakes; lights (head, tail, indicator, brake); ' +
    'windscreen and wipers; mirrors; horn; fuel level; oil level (weekly); coolant (weekly); triangle and ' +
    'jack; first aid kit; licence disc; vehicle registration certificate; fire extinguisher where applicable; ' +
    'load restraints.',
  columns: [
    ['ITEM CHECKED', 44],
    ['CONDITION', 15],
    ['COMMENTS', 40],
  ],
  rows: 20,
});
