// The changes the personnel screen makes to the record, each building the next record from the current one.
import type { AppState, Person, PersonCertificate } from '../../records/records';
import { newId } from '../../records/ids';
import { blankPerson } from '../../records/people';

export type PersonPatch = Partial<Omit<Person, 'id'>>;
export type CertificatePatch = Partial<Omit<PersonCertificate, 'id'>>;

export function findPerson(state: AppState, id: string): Person | undefined {
  return (state.people ?? []).find((p) => p.id === id);
}

export function findCertificate(state: AppState, personId: string, certId: string): PersonCertificate | undefined {
  return (findPerson(state, personId)?.certs ?? []).find((c) => c.id === certId);
}

export function addPerson(state: AppState): AppState {
  const people = state.people ?? [];
  const person = blankPerson(newId((id) => people.some((p) => p.id === id)));
  return { ...state, people: [...people, person] };
}

/** Changes members of the worker with this id; the record is unchanged when there is none. */
export function patchPerson(
  state: AppState,
  id: string,
  patch: PersonPatch | ((person: Person) => PersonPatch),
): AppState {
  const people = state.people ?? [];
  const person = people.find((p) => p.id === id);
  if (!person) return state;
  const changes = typeof patch === 'function' ? patch(person) : patch;
  return { ...state, people: people.map((p) => (p === person ? { ...p, ...changes } : p)) };
}

export function dropPerson(state: AppState, id: string): AppState {
  const people = state.people ?? [];
  if (!people.some((p) => p.id === id)) return state;
  return { ...state, people: people.filter((p) => p.id !== id) };
}

export function addCertificate(state: AppState, personId: string): AppState {
  return patchPerson(state, personId, (person) => {
    const certs = person.certs ?? [];
    const cert: PersonCertificate = {
      id: newId((id) => certs.some((c) => c.id === id)),
      label: '',
      pages: [],
      expiry: '',
    };
    return { certs: [...certs, cert] };
  });
}

/** Changes members of one certificate; the record is unchanged when the worker or the certificate is gone. */
export function patchCertificate(
  state: AppState,
  personId: string,
  certId: string,
  patch: CertificatePatch | ((cert: PersonCertificate) => CertificatePatch),
): AppState {
  const cert = findCertificate(state, personId, certId);
  if (!cert) return state;
  const changes = typeof patch === 'function' ? patch(cert) : patch;
  return patchPerson(state, personId, (person) => ({
    certs: (person.certs ?? []).map((c) => (c === cert ? { ...c, ...changes } : c)),
  }));
}

export function dropCertificate(state: AppState, personId: string, certId: string): AppState {
  if (!findCertificate(state, personId, certId)) return state;
  return patchPerson(state, personId, (person) => ({ certs: (person.certs ?? []).filter((c) => c.id !== certId) }));
}

/** Every image id a worker's record refers to: identity, medical and certificate pages. */
export function personImageIds(person: Person | undefined): string[] {
  if (!person) return [];
  return [
    ...(person.idPages ?? []),
    ...(person.medicalPages ?? []),
    ...(person.certs ?? []).flatMap((c) => c.pages ?? []),
  ];
}
