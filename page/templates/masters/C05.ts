// Safe Working Procedure — General
import { companyRow } from '../signOffRows';
import { bulletList, heading, master, paragraph, signOffTable } from '../masterBlocks';

export default master([
  heading(1, 'Purpose'),
  paragraph(
    'This procedure sets out the mandatory sequence of steps common to every thermographic survey carried out by ' +
      '{{COMPANY_NAME}}. Where a method statement ({{DOC_PREFIX}}-C04) is more prescriptive than this procedure, ' +
      'the method statement prevails. A deviation from this procedure is permitted only when the supervisor has ' +
      'authorised it, and is recorded on a planned job observation ({{DOC_PREFIX}}-D14).',
  ),
  heading(2, 'Scope'),
  paragraph(
    'This procedure applies to all {{COMPANY_SHORT}} survey staff working on client sites. The survey is ' +
      'non-contact: {{COMPANY_SHORT}} staff make no physical intervention on the client’s plant and perform no ' +
      'isolations. Any isolation, switching or removal of covers is done by the client under its own permit-to-work ' +
      'and lockout procedures.',
  ),
  heading(3, 'Pre-project preparation'),
  bulletList([
    'Agree the scope of the survey and the required load conditions with the client in writing before the visit.',
    'Confirm that the appointments of the persons attending are current and that their appointment letters are in the file.',
    'Verify the calibration of the camera ({{DOC_PREFIX}}-D10) and the condition of secondary instruments such as clamp meters and contact thermometers.',
    'Obtain the client’s PPE requirements and the arc-flash category of the equipment to be surveyed, and pack the PPE to match.',
    'Confirm that the agreement under section 37(2) of the Occupational Health and Safety Act 85 of 1993 has been signed by both parties.',
  ]),
  heading(4, 'Site arrival and induction'),
  bulletList([
    'Report to site security and declare every item on the tool list ({{DOC_PREFIX}}-D09).',
    'Attend the client’s site induction before entering any work area.',
    'Establish the emergency arrangements of the site (alarm, assembly point, emergency number, first aid) and record them on {{DOC_PREFIX}}-A03.',
    'Meet the client’s engineering representative, confirm the survey route and obtain every permit that the route requires ({{DOC_PREFIX}}-A11).',
  ]),
  heading(5, 'Pre-task toolbox talk'),
  paragraph(
    'A toolbox talk is held before the first survey work on site and at the start of each later site day. It ' +
      'covers the day’s survey route, the hazards of the equipment to be surveyed, the arc-flash category and PPE, ' +
      'the non-contact rule, the emergency arrangements and any change since the previous day. Attendance is ' +
      'recorded on {{DOC_PREFIX}}-D07.',
  ),
  heading(6, 'Survey execution — the non-contact rule'),
  paragraph('During the survey, the thermographer does not:'),
  bulletList([
    'remove, open or replace panel covers, doors or guards, which only the client’s competent person handles;',
    'touch energised equipment, or bring any tool or instrument into contact with it;',
    'operate, switch or change the loading of any equipment, or ask for it to be loaded beyond its normal operation;',
    'disturb a defect that has been found, whether by touching it, cleaning it or attempting to correct it.',
  ]),
  paragraph(
    'Scanning is done through infrared windows where they are installed. Where they are not, scanning is done only ' +
      'during the cover-off period that the client has arranged, with the client’s competent person present, from ' +
      'outside the arc-flash boundary.',
  ),
  heading(7, 'Measurement quality — the four things that matter'),
  bulletList([
    'Load. Record the load on each circuit at the time of the scan; where it is below 40 % of nominal, the report says so, because a low load hides faults.',
    'Emissivity. Set the emissivity for the surface being measured and state it in the report beside every temperature given.',
    'Reference. Compare like with like: a temperature difference (ΔT) between similar components under similar load is preferred to an absolute value.',
    'Environment. Record the ambient temperature, wind and direct sun, and check every hot spot for reflections before it is reported.',
  ]),
  heading(8, 'Findings and reporting'),
  paragraph(
    'Each finding is ranked by severity, and the report keeps apart the observation (what the image shows), the ' +
      'interpretation (what it is likely to mean) and the prognosis (what may follow if it is not corrected). A ' +
      'critical anomaly is reported verbally to the client’s responsible person before the thermographer leaves ' +
      'site, and in writing within 24 hours.',
  ),
  heading(9, 'Site departure'),
  bulletList([
    'Remove all equipment and restore the survey area to the condition in which it was found.',
    'Confirm that every critical anomaly has been flagged to the client’s responsible person.',
    'Sign out at security against the tool list, so that nothing is left on site.',
  ]),
  heading(10, 'Reporting and close-out'),
  bulletList([
    'Prepare the survey report to the company’s reporting standard and to ISO 18434-2:2019.',
    'Have a second competent reviewer check every critical or contested finding before the report is issued.',
    'Issue the report to the client contact recorded on {{DOC_PREFIX}}-A03 and obtain the acknowledgement of receipt ({{DOC_PREFIX}}-A02).',
  ]),
  heading(11, 'Stop-work authority'),
  paragraph(
    'Every employee has the authority, and the duty, to stop work that he or she believes to be unsafe, without ' +
      'fear of reprisal. The matter is escalated at once to the supervisor and, where it cannot be resolved on ' +
      'site, to the {{CEO_TITLE}}. Work resumes only when the hazard has been controlled.',
  ),
  heading(12, 'Authorisation'),
  signOffTable([companyRow('Compiled by'), companyRow('Approved by (OHS Act s16(1))')]),
]);
