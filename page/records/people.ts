// Personnel and company documents as read from storage: each member the type the screens draw, a record stored
// without an id given a new one (screens edit and remove them by id), members beyond these kept as stored.
import type { CompanyDocument, Person, PersonCertificate } from './records';
import { asText, readRecords, textsOf, type DropNote } from './coerce';
import { newId } from './ids';

export function companyDocumentFromStored(doc: Record<string, unknown>, path: string, note: DropNote): CompanyDocument {
  return {
    ...doc,
    id: asText(doc.id) || newId(),
    code: asText(doc.code),
    label: asText(doc.label),
    pages: textsOf(doc.pages, `${path}.pages`, note),
    issueDate: asText(doc.issueDate),
    expiryDate: asText(doc.expiryDate),
  };
}

/** A new member of the personnel under the id: every particular empty, no pages, no certificates. */
export function blankPerson(id: string): Person {
  return {
    id,
    name: '',
    idNumber: '',
    designation: '',
    phone: '',
    idPages: [],
    medicalPages: [],
    medicalExpiry: '',
    certs: [],
  };
}

function certificateFromStored(cert: Record<string, unknown>, path: string, note: DropNote): PersonCertificate {
  return {
    ...cert,
    id: asText(cert.id) || newId(),
    label: asText(cert.label),
    pages: textsOf(cert.pages, `${path}.pages`, note),
    expiry: asText(cert.expiry),
  };
}

export function personFromStored(person: Record<string, unknown>, path: string, note: DropNote): Person {
  return {
    ...person,
    id: asText(person.id) || newId(),
    name: asText(person.name),
    idNumber: asText(person.idNumber),
    designation: asText(person.designation),
    phone: asText(person.phone),
    idPages: textsOf(person.idPages, `${path}.idPages`, note),
    medicalPages: textsOf(person.medicalPages, `${path}.medicalPages`, note),
    medicalExpiry: asText(person.medicalExpiry),
    certs: readRecords(person.certs, `${path}.certs`, note, (cert, at) => certificateFromStored(cert, at, note)),
  };
}
