// H&S Inspection Checklist
import { registerMaster } from '../recordFrame';

export default registerMaster({
  purpose:
    'This checklist records the formal health and safety inspection of the site at the frequency that the ' +
    'project’s health and safety plan sets. It differs from the planned job observation (D14): this ' +
    'inspection covers the whole site, the observation one task. Its findings feed the corrective actions ' +
    'and the management review.',
  corrections: 'short',
  columns: [
    ['#', 5],
    ['AREA / ITEM INSPECTED', 28],
    ['STANDARD APPLIED', 18],
    ['STATUS (C / N / NA)', 9],
    ['OBSERVATION', 26],
    ['ACTION', 13],
  ],
  rows: 18,
  wideSignOff: true,
});
