// The help screen: the about card, a word on the "i" markers, and one card per topic of the user guide.
import type { CSSProperties } from 'react';
import { Button, Caption, panelFrame, theme } from '../shell/kit';
import { infoMarkerStyle } from '../shell/kit/labels';
import { appVersion, productLine } from '../shell/product';
import type { HelpScreenProps } from '../shell/screenProps';
import { helpTopics } from './helpTopics';

const card: CSSProperties = {
  ...panelFrame,
  padding: '16px 20px',
  marginBottom: 12,
};

/** The circled "i" as the info markers draw it, for show only. */
function InfoMarker() {
  return (
    <span aria-hidden="true" style={infoMarkerStyle}>
      i
    </span>
  );
}

export function HelpScreen({ onBack }: HelpScreenProps) {
  return (
    <div style={{ maxWidth: 860, margin: '0 auto', padding: '28px 24px', color: theme.ink }}>
      <div style={{ display: 'flex', alignItems: 'flex-end', justifyContent: 'space-between', marginBottom: 18 }}>
        <div>
          <Caption>User guide</Caption>
          <h1 style={{ margin: '4px 0 0', fontSize: 26, color: theme.navy }}>Help</h1>
        </div>
        <Button kind="ghost" onClick={onBack}>
          Done
        </Button>
      </div>
      <section data-about-card="" style={{ ...card, borderLeft: `4px solid ${theme.navy}` }}>
        <h2 style={{ margin: '0 0 6px', fontSize: 15, color: theme.navy }}>About</h2>
        <div style={{ fontSize: 14 }}>{productLine}</div>
        <div style={{ fontSize: 13, color: theme.sub, marginTop: 4 }}>
          Version <span style={{ fontFamily: theme.mono }}>{appVersion}</span>
        </div>
      </section>
      <p style={{ fontSize: 13, color: theme.sub, margin: '4px 0 14px' }}>
        Small <InfoMarker /> markers throughout the app give guidance on individual fields — hover or tap them.
      </p>
      {helpTopics.map((topic) => (
        <section key={topic.h} data-help-topic="" style={card}>
          <h2 style={{ margin: '0 0 8px', fontSize: 15, fontWeight: 700, color: theme.navy }}>{topic.h}</h2>
          {topic.body.map((paragraph, index) => (
            <p key={index} style={{ margin: index === 0 ? 0 : '8px 0 0', fontSize: 13.5, lineHeight: 1.6 }}>
              {paragraph}
            </p>
          ))}
        </section>
      ))}
    </div>
  );
}
