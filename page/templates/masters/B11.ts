// Appointment: Safety Harness Inspector — CR 10
import { appointmentLetter } from '../letterFrame';

export default appointmentLetter({
  legalReference: 'Construction Regulations 2014, regulation 10 (fall protection), read with OHS Act s8(2)',
  purpose:
    'Regulation 10 of the Construction Regulations 2014 requires that the fall arrest equipment used under the ' +
    'fall protection plan be suitable for its purpose, properly maintained and regularly inspected. This ' +
    'appointment names the competent person responsible for safety harnesses, lanyards and related fall ' +
    'arrest equipment.',
  duties: [
    'Inspect fall arrest equipment before each use and at regular intervals;',
    'Check the webbing, stitching, buckles, D-rings, energy absorbers and labels, and each item’s service life against the manufacturer’s data;',
    'Record the inspections under each item’s unique number, and withdraw any item after an arrested fall or when a defect is found;',
    'Ensure that the equipment is stored where it is protected from UV light, chemicals and damage;',
    'Confirm and record that users carry out their own pre-use checks.',
  ],
  competence: 'The appointee is competent by training in fall arrest equipment inspection.',
  applicability: 'Invoked where the fall protection plan ({{DOC_PREFIX}}-C10) applies.',
});
