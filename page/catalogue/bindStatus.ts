// The on-file state of a register entry whose pages are uploaded once and bound into every safety file.
// Company documents are matched by code; personnel entries look at the whole personnel register, not at the
// workers chosen for one safety file.
import { todayIso } from '../records/dates';
import type { AppState, RegisterEntry } from '../records/records';
import { theme, type StatusBadge } from '../shell/kit/theme';
import { expiryStatus, mostUrgent } from './expiry';

const awaiting = (label: string): StatusBadge => ({ label, color: theme.amber, bg: theme.amberSoft });
const expired = (label: string): StatusBadge => ({ label, color: theme.onDark, bg: theme.red });
const expiring = (label: string): StatusBadge => ({ label, color: theme.warnInk, bg: theme.warnSoft });
const onFile = (): StatusBadge => ({ label: 'ON FILE', color: theme.green, bg: theme.greenSoft });

/** The parts of the record a bind entry's status reads. */
export type BindSources = Pick<AppState, 'companyDocs' | 'people'>;

/** The bind status of an entry, or null for an entry that has none (every kind but bind). */
export function bindStatus(entry: RegisterEntry, state: BindSources, today: string = todayIso): StatusBadge | null {
  if (entry.kind !== 'bind') return null;
  const source = entry.source;

  if (source === 'company') {
    const docs = state.companyDocs.filter((doc) => doc.code === entry.code);
    if (docs.length === 0) return awaiting('AWAITING UPLOAD');
    const first = mostUrgent(docs.map((doc) => expiryStatus(doc.expiryDate, today)));
    if (first.level === 'expired') return expired('ON FILE — EXPIRED');
    if (first.level === 'warning') return expiring('ON FILE — EXPIRING');
    return onFile();
  }

  // Every other source reads the personnel register; one of no known source reports only an empty register.
  const people = state.people;
  if (people.length === 0) return awaiting('NO PERSONNEL LOADED');

  if (source === 'people-medical') {
    const first = mostUrgent(
      people.filter((p) => p.medicalExpiry !== '').map((p) => expiryStatus(p.medicalExpiry, today)),
    );
    if (first.level === 'expired') return expired('MEDICAL EXPIRED');
    if (first.level === 'warning') return expiring('MEDICAL EXPIRING');
    const missing = people.filter((p) => p.medicalPages.length === 0).length;
    return missing > 0 ? awaiting(`${missing} MEDICAL(S) MISSING`) : onFile();
  }
  if (source === 'people-id') {
    const missing = people.filter((p) => p.idPages.length === 0).length;
    return missing > 0 ? awaiting(`${missing} ID(S) MISSING`) : onFile();
  }
  if (source === 'people-cert') {
    const anyPage = people.some((p) => p.certs.some((cert) => cert.pages.length > 0));
    return anyPage ? onFile() : awaiting('AWAITING UPLOAD');
  }
  return null;
}
