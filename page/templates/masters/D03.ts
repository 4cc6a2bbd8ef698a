// Incident Investigation Report Form
import { bulletList, paragraph } from '../masterBlocks';
import { formMaster, labelTable } from '../recordFrame';

export default formMaster([
  {
    title: 'Purpose',
    blocks: [
      paragraph(
        'This form is completed by the Incident Investigator ({{DOC_PREFIX}}-B07) for every incident, and every ' +
          'significant near-miss, reported on {{DOC_PREFIX}}-D02. Its findings feed the risk assessments of ' +
          'Section C and the toolbox talks ({{DOC_PREFIX}}-C13). A notification under section 24 of the ' +
          'Occupational Health and Safety Act 85 of 1993 is lodged separately; this report does not replace it.',
      ),
    ],
  },
  {
    title: 'Investigation identification',
    blocks: [
      labelTable(['Investigation reference', 'Related D02 report no.', 'Date investigation opened', 'Investigator']),
      labelTable(['Date closed', 'Reviewed by (s16(1))', 'Signature', 'Date']),
    ],
  },
  {
    title: 'Incident summary (from D02)',
    blocks: [labelTable(['Date, time, location, persons involved, outcome. One paragraph.'])],
  },
  {
    title: 'Investigation methodology',
    blocks: [
      bulletList([
        'Site visit and inspection of the scene and of the equipment involved',
        'Separate interviews with the persons involved and the witnesses, in a neutral setting',
        'Review of the risk assessments, method statements, appointments, training records and inspection registers',
        'Analysis of the contributing factors and the root causes',
        'Corrective and preventive actions, agreed with those responsible',
      ]),
    ],
  },
  {
    title: 'Findings — sequence of events',
    blocks: [
      labelTable(['Reconstructed timeline. Time-stamped where possible. Distinguish observed facts from inferences.']),
    ],
  },
  {
    title: 'Root cause analysis',
    blocks: [
      labelTable([
        'Apply the 5-whys or equivalent method to reach root cause. State the method used. Root cause is NOT ' +
          'the person’s action — it is the systemic condition that made the incident likely.',
      ]),
    ],
  },
  {
    title: 'Contributing factors',
    blocks: [
      labelTable(['Human factors', 'Equipment factors', 'Process / procedure factors', 'Environmental factors']),
      labelTable(['Detail each identified factor.']),
    ],
  },
  {
    title: 'Corrective and preventive actions',
    blocks: [
      labelTable([
        'List each action with: description | responsibility | target completion date | verification method | ' +
          'actual completion date. Track to closure.',
      ]),
    ],
  },
  {
    title: 'Feedback to risk assessments',
    blocks: [
      labelTable(['Risk assessment(s) requiring revision', 'Revision reference', 'New residual rating (if changed)']),
    ],
  },
  {
    title: 'Feedback to toolbox talks',
    blocks: [
      labelTable([
        'Talk topic to be delivered / revised',
        'Talk reference ({{DOC_PREFIX}}-C13)',
        'Delivery date scheduled',
      ]),
    ],
  },
  {
    title: 'Closure statement',
    blocks: [
      paragraph(
        'I confirm that this investigation is complete, that its findings rest on the evidence recorded in this ' +
          'report, and that the corrective and preventive actions have been agreed with those responsible for ' +
          'them. I submit this report to the s16(1) designee for review.',
      ),
      labelTable(['Investigator name', 'Signature', 'Date']),
    ],
  },
]);
