// Housekeeping Checklist
import { registerMaster } from '../recordFrame';

export default registerMaster({
  purpose:
    'This checklist is completed by the housekeeping appointee ({{DOC_PREFIX}}-B14) at the end of each work ' +
    'period, or at the frequency that the site health and safety plan sets. A deficiency is corrected before ' +
    'departure or, where that is not possible, escalated to the Construction Work Supervisor.',
  corrections: 'short',
  fifth:
    'Check the eight standard items: work areas clear of {{COMPANY_SHORT}} equipment; walkways unobstructed; ' +
    'leads coiled; cases stored; waste removed; access to fire equipment unobstructed; emergency egress ' +
    'unobstructed; site restored to its condition on entry.',
  columns: [
    ['#', 5],
    ['ITEM', 42],
    ['CONDITION (OK / DEFECT)', 16],
    ['ACTION TAKEN', 26],
    ['SIGNED', 10],
  ],
  rows: 18,
});
