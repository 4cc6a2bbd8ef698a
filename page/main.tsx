import { createRoot } from 'react-dom/client';
import { productLine, appVersion } from './shell/product';

// Until the application shell lands, the page shows only its name and version.
function Placeholder() {
  return (
    <main style={{ fontFamily: 'system-ui, sans-serif', padding: 24 }}>
      <h1>{productLine}</h1>
      <p>Version {appVersion}</p>
    </main>
  );
}

createRoot(document.getElementById('root')!).render(<Placeholder />);
