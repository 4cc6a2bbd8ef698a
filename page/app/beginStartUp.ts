// Imported first by the page's entry: begins start-up as soon as the modules it needs have run.
import { beginStartUp } from './startUp';

beginStartUp();
