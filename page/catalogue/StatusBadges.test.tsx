// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, render } from '@testing-library/react';
import type { AppState, RegisterEntry } from '../records/records';
import { BindStatusBadge, ExpiryBadge } from './StatusBadges';

afterEach(cleanup);

describe('status badges', () => {
  it('ExpiryBadge shows the level of a date and nothing for no date', () => {
    expect(render(<ExpiryBadge date="2026-03-04" today="2026-03-05" />).container.textContent).toBe('EXPIRED 1d AGO');
    expect(render(<ExpiryBadge date="" today="2026-03-05" />).container.innerHTML).toBe('');
  });

  it('BindStatusBadge shows the entry status and nothing for a non-bind entry', () => {
    const state = { companyDocs: [], people: [] } as unknown as AppState;
    const bind = { code: 'A06', kind: 'bind', source: 'company' } as RegisterEntry;
    const badge = render(<BindStatusBadge doc={bind} state={state} />).container.firstElementChild as HTMLElement;
    expect(badge.textContent).toBe('AWAITING UPLOAD');
    expect([badge.style.letterSpacing, badge.style.whiteSpace]).toEqual(['0.06em', 'nowrap']);
    expect(render(<BindStatusBadge doc={{ ...bind, kind: 'template' }} state={state} />).container.innerHTML).toBe('');
  });
});
