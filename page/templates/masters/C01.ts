// Project Health & Safety Plan — CR 7(1)
import { companyRow, signerRow, signOffDate } from '../signOffRows';
import {
  blankRows,
  bodyRows,
  bulletList,
  cells,
  detailsTable,
  headerRow,
  heading,
  headingText,
  master,
  paragraph,
  signOffTable,
  table,
} from '../masterBlocks';

const amendmentRecord = table(
  [9, 15, 56, 19],
  bodyRows([
    cells([
      '01',
      signOffDate,
      'Consolidated reissue: updated to Construction Regulations 2014; scope-aligned to thermographic surveying; cross-referenced to {{DOC_PREFIX}} document set',
      '{{CEO_INITIAL}}',
    ]),
    ...blankRows(4, 3),
  ]),
  { head: [headerRow(['Rev', 'Date', 'Description of amendment', 'Approved'])] },
);

const distribution = table(
  [9, 49, 23, 18],
  bodyRows([
    cells(['1', 'Client responsible person (approval copy)', 'Protected PDF / print', '']),
    cells(['2', 'Site safety file (working copy)', 'Print', '']),
    cells(['3', '{{COMPANY_SHORT}} office (master)', 'Word master + PDF', signOffDate]),
  ]),
  { head: [headerRow(['Copy', 'Holder', 'Format', 'Date'])] },
);

const projectDetails = detailsTable([
  ['Project number / name', '<em>{{PROJECT_NO}}</em> — <em>{{PROJECT_NAME}}</em>'],
  ['Client', '<em>{{CLIENT_COMPANY}}</em>'],
  ['Client responsible person', '<em>{{CLIENT_CONTACT}}</em> — <em>{{CLIENT_DESIGNATION}}</em>'],
  ['Site / location', '<em>{{SITE_NAME}}</em>, <em>{{SITE_ADDRESS}}</em>'],
  [
    'Description of the works',
    'Thermal infrared scanning of electrical panels and mechanical plant — <em>{{SCOPE}}</em>',
  ],
  ['Start date / proposed end date', '<em>{{START_DATE}}</em> to <em>{{END_DATE}}</em>'],
  ['Estimated duration on site', '<em>{{DURATION}}</em> (typically 1–5 working days per survey visit)'],
  ['{{COMPANY_SHORT}} responsible person', '<em>{{CORLITH_SUPERVISOR}}</em>'],
  ['Plan compilation date', signOffDate],
]);

export default master([
  heading(1, 'Introduction and purpose'),
  paragraph(
    'This is the site-specific health and safety plan of {{COMPANY_NAME}}, drawn up under regulation 7(1) of the ' +
      'Construction Regulations, 2014 in answer to the client’s health and safety requirements (CR 5(1)(b)) for ' +
      'the project described in Section 3. It is submitted to the client for approval before work starts. Where ' +
      'the client’s requirements are stricter than this plan, the client’s requirements prevail. This revision ' +
      'consolidates and supersedes three earlier plan documents of the company.',
  ),
  headingText('1.1 Amendment record'),
  amendmentRecord,
  headingText('1.2 Distribution'),
  distribution,
  heading(2, 'Scope of service'),
  paragraph(
    'The service is a non-invasive, non-contact thermographic examination, with a calibrated thermal imaging ' +
      'camera, of electrical reticulation, plant and machinery, furnaces, kilns and driers, and refrigeration ' +
      'plant. The examination is carried out on live equipment under normal operating load, and the images are ' +
      'interpreted in accordance with ISO 18434-2:2019. The work is carried out as the method statement ' +
      '{{DOC_PREFIX}}-C04 describes and under the controls of the risk assessment {{DOC_PREFIX}}-C03.',
  ),
  heading(3, 'Project details'),
  projectDetails,
  heading(4, 'Objectives and targets'),
  paragraph(
    'The objective of {{COMPANY_NAME}} is a Disabling Injury Frequency Rate (DIFR) of zero on every project. Four ' +
      'principles guide the work: every incident is preventable; no task is so urgent that it cannot be done ' +
      'safely; every person has the authority to stop unsafe work; and health and safety is managed as part of ' +
      'the work, not beside it. This plan binds every subcontractor, visitor and consultant who attends site with ' +
      '{{COMPANY_SHORT}}.',
  ),
  heading(5, 'Legal framework and reference documents'),
  bulletList([
    'Occupational Health and Safety Act 85 of 1993, with the Construction Regulations 2014, Electrical Machinery Regulations 2011, General Safety Regulations 1986, General Administrative Regulations 2003 and Environmental Regulations for Workplaces 1987.',
    'Compensation for Occupational Injuries and Diseases Act 130 of 1993 (COIDA).',
    'National Road Traffic Act 93 of 1996.',
    'SANS 10400 and SANS 1475.',
    'ISO 18434-2:2019.',
    'The client’s health and safety requirements and the master document register {{DOC_PREFIX}}-REG.',
  ]),
  paragraph(
    'A reference copy of the Act is kept in the file as {{DOC_PREFIX}}-A12. All references in earlier ' +
      '{{COMPANY_SHORT}} documents to the Construction Regulations 2003 and to SABS standard numbers are ' +
      'withdrawn and replaced by the references above.',
  ),
  heading(6, 'Management structure, appointments and competence'),
  paragraph(
    'Responsibility for health and safety follows the organigram ({{DOC_PREFIX}}-A13) and the appointments of ' +
      'Section B. On every survey project the following appointments are made: the designation of the chief ' +
      'executive (B01, OHS Act s16(1)), the Construction Manager (B03, CR 8(1)), the Construction Work Supervisor ' +
      '(B04, CR 8(7)), ' +
      'the Risk Assessor (B06, CR 9(1)), the Incident Investigator (B07, GAR 9), the Hand Tools Inspector (B09, ' +
      's8(2)), the Fire &amp; Emergency Controller (B13, CR 29), the Housekeeping appointee (B14, CR 27) and the ' +
      'First Aider (B15, GSR 3). The Construction H&amp;S Officer (B05), Ladder Inspector (B08), Portable Electric ' +
      'Tool Inspector (B10), Safety Harness Inspector (B11) and Fall Protection Planner (B12) are appointed where ' +
      'the scope of the project calls for them. Competence is evidenced by the competency certificates (B16), the ' +
      'training records (B19), the certificates of medical fitness (B17) and copies of identity documents (B18).',
  ),
  heading(7, 'Health and safety administration'),
  headingText('7.1 Notification of construction work — CR 4'),
  paragraph(
    'Each project is assessed against the criteria of Construction Regulation 4(1). Where the work is notifiable, ' +
      'the notification is lodged with the Department of Employment and Labour before work starts, and a copy is ' +
      'filed in the {{DOC_PREFIX}}-A07 slot of this file.',
  ),
  headingText('7.2 COIDA registration'),
  paragraph(
    '{{COMPANY_NAME}} is registered with the Compensation Fund. The Letter of Good Standing is bound in the file as ' +
      '{{DOC_PREFIX}}-A06, and its validity is verified at each issue of the file.',
  ),
  headingText('7.3 Policies and organogram'),
  paragraph(
    'The health and safety policy ({{DOC_PREFIX}}-A04) and the quality policy ({{DOC_PREFIX}}-A05) are signed by ' +
      'the {{CEO_TITLE}} and displayed or made available on site. The organigram ({{DOC_PREFIX}}-A13) shows the ' +
      'lines of responsibility for the project.',
  ),
  headingText('7.4 Health and safety representatives and committee'),
  paragraph(
    'Section 17 of the Act requires health and safety representatives where more than twenty employees are ' +
      'employed, and section 19 a health and safety committee where two or more representatives have been ' +
      'designated. {{COMPANY_SHORT}} survey teams consist of one to three persons, so neither threshold is reached; ' +
      'the Construction Work Supervisor carries the functions of a representative on site.',
  ),
  headingText('7.5 Communication'),
  paragraph(
    'A pre-task toolbox talk is held before work starts and recorded on {{DOC_PREFIX}}-D07. The supervisor passes ' +
      'on to the team every incident, amendment of this plan and instruction of the client, and keeps the ' +
      'client’s responsible person informed of the progress of the work and of any health and safety matter that ' +
      'arises.',
  ),
  headingText('7.6 Training, induction and medical fitness'),
  paragraph(
    'Every person attends the client’s site induction before starting work. Competency certificates are filed ' +
      'under B16. Certificates of medical fitness in the form of Annexure 3 of the Construction Regulations (CR ' +
      '7(8)), which include fitness for work at height, are filed under B17.',
  ),
  headingText('7.7 Record keeping and registers'),
  paragraph(
    'The registers of Section D are kept for the project: D01, D02, D03, D04, D05, D06, D07, D08, D09, D10, D11, ' +
      'D12, D13, D14, D15, D16 and D17. The statutory accident report D04 is bound unchanged in the form in which ' +
      'it was submitted.',
  ),
  heading(8, 'Risk management'),
  paragraph(
    'Risk assessments are carried out by the Risk Assessor (B06) under Construction Regulation 9. The baseline ' +
      'risk assessment ({{DOC_PREFIX}}-C02) and the task risk assessment ({{DOC_PREFIX}}-C03) rate each hazard by ' +
      'the company’s 5×5 method of likelihood × severity; a residual risk rated HIGH may be accepted only with the ' +
      'written authorisation of management. The assessments are read with the method statement ' +
      '({{DOC_PREFIX}}-C04) and the safe work procedures (C05, C09). They are reviewed whenever the scope, site, ' +
      'equipment or methods change, after every incident, and in any case at intervals of no more than twelve ' +
      'months. Work at height is governed by the fall protection plan {{DOC_PREFIX}}-C10, a separate document.',
  ),
  heading(9, 'Site operations'),
  headingText('9.1 Site security and access'),
  paragraph(
    'Personnel comply with the client’s security requirements. Every tool and instrument is declared at security ' +
      'on the tool list (D09) on entry and checked against it on exit. Personnel enter only the areas that the ' +
      'survey requires, under the client’s access control, and are escorted wherever the client requires it.',
  ),
  headingText('9.2 Personal protective equipment'),
  paragraph(
    'The minimum PPE on site is safety footwear, long-sleeved work clothing and safety glasses, with any further ' +
      'items the client requires. Hearing protection is worn in noise zones. Arc-rated PPE of the category the ' +
      'client states is worn as the method statement requires (§4 of {{DOC_PREFIX}}-C04). The issue of PPE is ' +
      'recorded in D05.',
  ),
  headingText('9.3 Noise'),
  paragraph(
    'Noise zones are demarcated by the client, and hearing protection is worn within them as risk assessment line ' +
      'TH-08 requires.',
  ),
  headingText('9.4 Signage'),
  paragraph(
    'All safety signs of the site are obeyed. {{COMPANY_SHORT}} erects only the temporary demarcation agreed with ' +
      'the client, and removes it when the work is finished.',
  ),
  headingText('9.5 Housekeeping — CR 27'),
  paragraph(
    'Work areas and access routes are kept clear of equipment, cases and leads. The B14 appointee completes the ' +
      'housekeeping checklist D12 at the end of each work period.',
  ),
  headingText('9.6 Plant, equipment and instrumentation'),
  bulletList([
    'Thermal imaging cameras are calibrated, with certificates in D10. They are not intrinsically safe and are taken into an EX area only under the client’s permit regime (RA line TH-12).',
    'Hand tools are inspected by the B09 appointee and listed in D08, and declared on the tool list D09.',
    'Portable electric tools are protected as EMR 10 requires and inspected by the B10 appointee.',
    'Ladders and access equipment comply with GSR 13A and are inspected by the B08 appointee.',
    'No construction plant is used; it lies outside the scope of the work.',
  ]),
  headingText('9.7 Transport and driving'),
  paragraph(
    'Vehicles used to reach site are roadworthy and licensed as the National Road Traffic Act 93 of 1996 requires, ' +
      'and are driven by licensed drivers. The driver completes the pre-use checklist D11 each day before first ' +
      'use. No person rides on the load bed of a vehicle (RA line TH-01).',
  ),
  headingText('9.8 Electrical safety and panel access'),
  paragraph(
    'Access to electrical panels follows the sequence of work of the method statement ({{DOC_PREFIX}}-C04 §2): ' +
      'covers are opened and replaced only by the client’s competent person, the survey is non-contact, the ' +
      'arc-flash boundaries are observed and infrared windows are used where they are installed. ' +
      '{{COMPANY_SHORT}} carries out no isolations; the client’s lockout procedure is read with C09.',
  ),
  heading(10, 'Emergency preparedness'),
  paragraph(
    'The emergency arrangements of the site are confirmed at induction by the Fire &amp; Emergency Controller ' +
      '(B13). In a fire, personnel raise the alarm, fight the fire only if it is small and they are trained, and ' +
      'evacuate to the assembly point. Fire extinguishers carried by {{COMPANY_SHORT}} are serviced as SANS 1475 ' +
      'requires and recorded in D15. First aid is given by the First Aider (B15) from a kit inspected as D16 ' +
      'records. The emergency contact list is {{DOC_PREFIX}}-A14, and the values of the site (emergency number, ' +
      'assembly point, nearest hospital) are recorded in the work directory {{DOC_PREFIX}}-A03.',
  ),
  heading(11, 'Incident management'),
  paragraph(
    'Every incident and near-miss is reported at once to the supervisor, entered in the register D01 and reported ' +
      'on the form D02. The Incident Investigator (B07) investigates it and records the findings on D03. An ' +
      'incident that section 24 of the Act makes reportable is notified to the Department of Employment and Labour, ' +
      'and the scene is left undisturbed as section 24(3) requires. Claims under COIDA are lodged on the WCl2 (D04) ' +
      'within seven days.',
  ),
  heading(12, 'Subcontractors and suppliers'),
  paragraph(
    'Work is subcontracted only after the subcontractor has been evaluated for health and safety competence and ' +
      'appointed in writing (B20). Hired equipment is obtained only from approved suppliers and is inspected before ' +
      'use.',
  ),
  heading(13, 'Environmental matters and waste'),
  paragraph(
    'Working hours, noise and dust are agreed with the client, and the work is arranged to disturb the client’s ' +
      'operations as little as possible. Waste is handled as the waste management statement {{DOC_PREFIX}}-C14 ' +
      'describes.',
  ),
  heading(14, 'Implementation, monitoring and review'),
  paragraph(
    'The supervisor carries out daily control checks of the work. Site inspections are recorded on D13 and planned ' +
      'job observations on D14. The person designated under section 16(1) of the Act reviews the plan and its ' +
      'results, and every amendment is recorded in the amendment record of §1.1.',
  ),
  heading(15, 'Site rules'),
  bulletList([
    'LEARN the hazards of the site and of the task; THINK before you start; ACT only when it is safe.',
    'OBEY every site rule, safety sign, permit condition and instruction of the client.',
    'WEAR the PPE that the task and the client require, correctly and at all times.',
    'CONDUCT yourself safely: no horseplay, no alcohol or drugs, no running on site.',
    'OPERATE only equipment you are trained and authorised to use, and INSPECT it before use.',
    'ADVISE your supervisor of any hazard and REPORT every incident and near-miss at once.',
    'SUPPORT your colleagues in working safely, and stop any work that is unsafe.',
  ]),
  heading(16, 'Health and safety file arrangements'),
  paragraph(
    'The health and safety file is compiled as the register {{DOC_PREFIX}}-REG sets out, kept on site as CR ' +
      '7(1)(c)(vi) requires, and handed over to the client as CR 7(1)(e) requires, against the acknowledgement of ' +
      'receipt {{DOC_PREFIX}}-A02. The client’s documents A10 and A11 are inserted on receipt.',
  ),
  heading(17, 'Approval and acceptance'),
  paragraph(
    'This plan is submitted to the client for approval as CR 7(1)(a) requires. Work starts only when the client ' +
      'has approved it.',
  ),
  signOffTable([
    companyRow('Compiled by', '{{CEO_TITLE}} — s16(1)'),
    companyRow('Approved — {{COMPANY_NAME}}', '{{CEO_TITLE}} — s16(1)'),
    signerRow('Approved — Client'),
  ]),
]);
