// The page's own record rules, bundled for node by rules.mjs so that the reference record is made exactly as
// the screens make their records: the wizard's new safety file, company documents, workers and their
// certificates, register lines, uploads bound into a safety file, appointees and risk rows.
export { todayIso, rollDate, parseIsoDate } from '../../page/records/dates';
export { newId } from '../../page/records/ids';
export { freshCompany } from '../../page/records/company';
export { normaliseProject } from '../../page/catalogue/safetyFiles';
export { registerCatalogue, appointmentDocIds } from '../../page/catalogue/register';
export { companyDocTypes } from '../../page/catalogue/companyDocTypes';
export { blankRiskRow } from '../../page/catalogue/riskDefaults';
export { initialDraft, pickAppointee, wizardResult } from '../../page/screens/dashboard/wizardState';
export { bindCompanyPages, bindClientPages } from '../../page/screens/shared/attachPages';
export { addLine, withRegister } from '../../page/screens/dashboard/registerEdits';
export { addCompanyDocument, patchCompanyDocument } from '../../page/screens/company/companyEdits';
export { addPerson, patchPerson, addCertificate, patchCertificate } from '../../page/screens/company/personnelEdits';
export { editEntry } from '../../page/screens/dashboard/registerEdits';
export { ownCodesGiven, defaultRegisterRev } from '../../page/catalogue/registerMigrate';
export { savePauseMs, saveMaxDelayMs } from '../../page/storage/saver';
