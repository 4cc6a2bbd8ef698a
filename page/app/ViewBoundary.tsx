// The guard around each view: a screen that fails while it is drawn (a record of a shape it cannot show, a
// fault of ours) leaves a plain message with a way out instead of a blank window. The record itself is not
// touched, so a backup made from here holds everything.
import { Component, type CSSProperties, type ErrorInfo, type ReactNode } from 'react';
import { Button, panelFrame, theme } from '../shell/kit';
import { BackupButton } from '../screens/shared/BackupButton';

export const viewFailedTitle = 'This screen could not be shown.';
export const viewFailedText =
  'Something unexpected went wrong while it was being drawn. Your records are still here: go back to the ' +
  'dashboard, or make a backup of everything first.';

const noticeBox: CSSProperties = {
  maxWidth: 640,
  margin: '0 auto',
  padding: '24px 28px',
  ...panelFrame,
  color: theme.ink,
  fontFamily: theme.sans,
};

interface ViewBoundaryProps {
  children: ReactNode;
  onHome: () => void;
  onBackup: () => void;
}

export class ViewBoundary extends Component<ViewBoundaryProps, { failed: boolean }> {
  override state = { failed: false };

  static getDerivedStateFromError(): { failed: boolean } {
    return { failed: true };
  }

  override componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error('A screen could not be shown:', error, info.componentStack);
  }

  override render() {
    if (!this.state.failed) return this.props.children;
    // Padding rather than margin above the box: a margin would run through the root and show the page's white.
    return (
      <div style={{ padding: '60px 16px 0' }}>
        <div role="alert" data-view-failed="" style={noticeBox}>
          <h1 style={{ margin: '0 0 10px', fontSize: 20, color: theme.navy }}>{viewFailedTitle}</h1>
          <p style={{ margin: '0 0 18px', fontSize: 13.5, lineHeight: 1.6, color: theme.sub }}>{viewFailedText}</p>
          <div style={{ display: 'flex', gap: 10 }}>
            <Button
              onClick={() => {
                this.setState({ failed: false });
                this.props.onHome();
              }}
            >
              Back to dashboard
            </Button>
            <BackupButton onBackup={this.props.onBackup} />
          </div>
        </div>
      </div>
    );
  }
}
