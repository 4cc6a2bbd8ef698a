// Planned Job Observation Form
import { blankRows, bodyRows, headerRow, paragraph, table } from '../masterBlocks';
import { formMaster, labelTable } from '../recordFrame';

export default formMaster([
  {
    title: 'Purpose',
    blocks: [
      paragraph(
        'A planned job observation (PJO) is a scheduled check, led by the supervisor, that a task is carried ' +
          'out as its risk assessment and method statement require. It is planned in advance and is not a ' +
          'reaction to incidents; its finding may be positive or negative. Complete one form per observation.',
      ),
    ],
  },
  {
    title: 'Observation identification',
    blocks: [
      labelTable(['PJO reference', 'Date', 'Time', 'Duration observed']),
      labelTable(['Project number', 'Site', 'Task observed']),
      labelTable(['Observer (name)', 'Role', 'Person(s) observed']),
    ],
  },
  {
    title: 'Reference documents applicable to the task observed',
    blocks: [
      labelTable([
        'Risk assessment ({{DOC_PREFIX}}-C reference)',
        'Method statement (C04 or applicable)',
        'Procedure (C05 or applicable)',
      ]),
    ],
  },
  {
    title: 'Observation record',
    blocks: [
      paragraph(
        'Mark each item C for compliant, N for non-compliant or NA for not applicable, and add a note for every ' +
          'item marked N or NA.',
      ),
      table([5, 49, 13, 32], bodyRows(blankRows(4, 12)), {
        head: [headerRow(['#', 'OBSERVATION ITEM', 'C / N / NA', 'NOTE'])],
      }),
    ],
  },
  {
    title: 'Immediate action (if any N recorded)',
    blocks: [
      labelTable(['Action taken during or at the end of the observation. If work was stopped, state so and why.']),
    ],
  },
  {
    title: 'Follow-up actions',
    blocks: [
      labelTable(['Action', 'Responsibility', 'Target date', 'Verified date']),
      labelTable(['Action', 'Responsibility', 'Target date', 'Verified date']),
    ],
  },
  {
    title: 'Sign-off',
    blocks: [labelTable(['Observer signature', 'Person observed — acknowledged', 'Supervisor review'])],
  },
]);
