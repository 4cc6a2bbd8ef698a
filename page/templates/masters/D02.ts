// Incident / Near-Miss Report Form
import { paragraph } from '../masterBlocks';
import { formMaster, labelTable } from '../recordFrame';

export default formMaster([
  {
    title: 'Purpose',
    blocks: [
      paragraph(
        'This form is completed by any {{COMPANY_SHORT}} employee who is involved in, or witnesses, an incident ' +
          'or a near-miss. Complete one form per incident and attach photographs, sketches and witness ' +
          'statements. Submit the form to the Incident Investigator ({{DOC_PREFIX}}-B07) within 24 hours of the ' +
          'event; the entry in the incident register ({{DOC_PREFIX}}-D01) is made from this form.',
      ),
    ],
  },
  {
    title: 'Incident identification',
    blocks: [
      labelTable(['Report number', 'Date of incident', 'Time of incident', 'Date reported']),
      labelTable(['Project number', 'Client', 'Site / location']),
      labelTable(['Reported by (name)', 'ID / staff no', 'Role', 'Signature']),
    ],
  },
  {
    title: 'Classification',
    blocks: [
      labelTable([
        'Type (mark one): Injury | Property damage | Near-miss | Dangerous occurrence',
        's24 reportable? Y / N',
        'WCl2 required? Y / N',
      ]),
    ],
  },
  {
    title: 'Persons affected',
    blocks: [
      labelTable([
        'Name(s) / role / injury sustained / medical treatment given at scene / referred to (hospital / clinic / GP / none)',
      ]),
    ],
  },
  {
    title: 'Description of what happened',
    blocks: [
      labelTable([
        'Describe in sequence — before / during / after. Include what the person was doing, the equipment ' +
          'involved, load conditions, environmental conditions, PPE worn. Facts only in this section; ' +
          'interpretation goes in Section 7.',
      ]),
    ],
  },
  {
    title: 'Witnesses',
    blocks: [
      labelTable(['Witness 1 — name', 'Contact', 'Statement attached? Y / N']),
      labelTable(['Witness 2 — name', 'Contact', 'Statement attached? Y / N']),
    ],
  },
  {
    title: 'Immediate contributing factors identified',
    blocks: [
      labelTable([
        'Observable factors at the time — condition of equipment, method deviation, environmental factor, ' +
          'procedural gap. Do NOT assign root cause here; the {{DOC_PREFIX}}-D03 investigation determines root cause.',
      ]),
    ],
  },
  {
    title: 'Immediate action taken',
    blocks: [
      labelTable([
        'Actions taken between incident and completion of this form — first aid, scene preservation, ' +
          'isolation, client notification, evacuation, work stoppage.',
      ]),
    ],
  },
  {
    title: 'Scene preservation',
    blocks: [
      labelTable(['Scene preserved? Y / N', 'If N, reason', 'Photographs taken? Y / N', 'Sketch attached? Y / N']),
    ],
  },
  {
    title: 'Notifications',
    blocks: [
      labelTable([
        '{{COMPANY_SHORT}} supervisor — name &amp; time',
        'Client responsible person — name &amp; time',
        'DEL Provincial Office (if s24) — reference',
      ]),
    ],
  },
  {
    title: 'Investigation status',
    blocks: [
      paragraph(
        'The full investigation is carried out by the Incident Investigator ({{DOC_PREFIX}}-B07) on the ' +
          'investigation report form {{DOC_PREFIX}}-D03. This report remains open until that investigation ' +
          'is closed.',
      ),
      labelTable(['Received by Investigator (name)', 'Date received', 'Signature']),
    ],
  },
]);
