// Test-only page: the real root with a stand-in dashboard that shows one text field (the company name) and
// the number of images in the files map, and hands the root's props to the browser tests and benchmarks as
// window.__root. The storage, image and backup modules are reachable as window.__shell.
import { createRoot } from 'react-dom/client';
import { AppRoot } from '../../page/shell/AppRoot';
import type { DashboardProps } from '../../page/shell/screenProps';
import * as storage from '../../page/shell/storage';
import * as images from '../../page/shell/images';
import * as backup from '../../page/shell/backup';

declare global {
  interface Window {
    __root?: DashboardProps;
    __shell?: unknown;
    __typing?: number[];
  }
}

function StandInDashboard(props: DashboardProps) {
  window.__root = props;
  return (
    <div data-home="1" style={{ padding: 24 }}>
      <input
        data-field="name"
        value={props.state.company.name}
        onChange={(e) => {
          const name = e.target.value;
          props.setState((s) => ({ ...s, company: { ...s.company, name } }));
        }}
      />
      <span data-files={Object.keys(props.files).length}>{Object.keys(props.files).length} images</span>
    </div>
  );
}

window.__shell = { storage, images, backup };
createRoot(document.getElementById('root')!).render(
  <AppRoot screens={{ home: StandInDashboard, setupWizard: () => null }} />,
);
