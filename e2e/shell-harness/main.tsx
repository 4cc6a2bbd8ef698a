// Test-only page: the real root with a stand-in dashboard that shows one text field (the company name) and
// the number of images in the files map, and hands the root's props to the browser tests and benchmarks as
// window.__root, and the moments the script started and the home view was first shown (window.__startedAt,
// window.__homeAt) to the start-up benchmark. The storage, image, record-store and backup modules are reachable
// as window.__shell.
import { useEffect } from 'react';
import { createRoot } from 'react-dom/client';
import { AppRoot } from '../../page/app/AppRoot';
import type { DashboardProps } from '../../page/shell/screenProps';
import * as storage from '../../page/storage/storage';
import * as images from '../../page/storage/images';
import * as backup from '../../page/storage/backup';
import * as record from '../../page/storage/recordStore';
import * as imageFiles from '../../page/storage/imageFiles';

declare global {
  interface Window {
    __root?: DashboardProps;
    __shell?: unknown;
    __startedAt?: number;
    __homeAt?: number;
  }
}

window.__startedAt = performance.now();

function StandInDashboard(props: DashboardProps) {
  window.__root = props;
  useEffect(() => {
    window.__homeAt ??= performance.now();
  }, []);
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

window.__shell = { storage, images, backup, record, imageFiles };
createRoot(document.getElementById('root')!).render(
  <AppRoot screens={{ home: StandInDashboard, setupWizard: () => null }} />,
);
