// The panel that shows a running backup or restore: its title and its step ("Storing images… 120 of 1,480"),
// over the whole window from the first step until the work has ended. It is modal, so that nothing is typed
// into a record that a restore is about to replace, and it offers no way to close it: the work ends it.
import { ModalFrame, centredLayer } from './ModalFrame';
import { stepText, useLongWork } from './longWork';
import { panelFrame, theme } from './kit';

export function LongWorkPanel() {
  const work = useLongWork();
  if (work === null || work.step === null) return null;
  return (
    <ModalFrame
      label={work.title}
      layerMark="long-work"
      layerStyle={centredLayer(theme.scrimLight)}
      boxStyle={{
        width: 380,
        maxWidth: '100%',
        boxSizing: 'border-box',
        ...panelFrame,
        padding: '18px 22px',
        fontFamily: theme.sans,
        color: theme.ink,
      }}
    >
      <div style={{ fontSize: 15, fontWeight: 700, color: theme.navy, marginBottom: 8 }}>{work.title}</div>
      <div role="status" aria-live="polite" data-long-work-step style={{ fontSize: 13, color: theme.sub }}>
        {stepText(work.step)}
      </div>
    </ModalFrame>
  );
}
