import { createRoot } from 'react-dom/client';
import { AppRoot } from './shell/AppRoot';

createRoot(document.getElementById('root')!).render(<AppRoot />);
