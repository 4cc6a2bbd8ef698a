// The layout pieces the screens share: the centred page column (dashboard, company, personnel) and the header.
import type { CSSProperties } from 'react';
import { panelFrame, theme } from '../../shell/kit';

export const screenColumn: CSSProperties = {
  maxWidth: 1020,
  margin: '0 auto',
  padding: '24px 20px 48px',
  fontFamily: theme.sans,
  color: theme.ink,
  boxSizing: 'border-box',
};

export const screenHeader: CSSProperties = {
  display: 'flex',
  justifyContent: 'space-between',
  alignItems: 'flex-end',
  gap: 16,
  flexWrap: 'wrap',
  marginBottom: 18,
};

export const screenTitle: CSSProperties = { fontSize: 26, fontWeight: 800, color: theme.navy, marginTop: 2 };

export const card: CSSProperties = {
  ...panelFrame,
  padding: 16,
  boxSizing: 'border-box',
};

export const framedBox: CSSProperties = {
  border: `1px solid ${theme.line}`,
  borderRadius: 4,
  padding: 12,
  boxSizing: 'border-box',
};

export const emptyBox: CSSProperties = {
  border: `1px dashed ${theme.line}`,
  borderRadius: 4,
  padding: '22px 18px',
  textAlign: 'center',
  color: theme.sub,
  fontSize: 13.5,
  lineHeight: 1.55,
};

export const navyCaption: CSSProperties = { color: theme.navy };

export const smallLabel: CSSProperties = { fontSize: 11.5, color: theme.sub, marginBottom: 4 };
