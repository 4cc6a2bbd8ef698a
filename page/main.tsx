// The page's entry. Start-up's reads of the stores begin first, before the rest of the page's code is run, so
// that they go on while the engine runs it and draws the loading text.
import './app/beginStartUp';
import { createRoot } from 'react-dom/client';
import { AppRoot } from './app/AppRoot';
import { installFocusReturn } from './shell/focusReturn';

installFocusReturn();

createRoot(document.getElementById('root')!).render(<AppRoot />);
