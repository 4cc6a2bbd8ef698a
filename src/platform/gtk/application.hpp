// The program over GTK 3 and WebKitGTK 4.1: start-up in a fixed order, the one window with its web view, the
// page served from the app's own origin, and the bridge to the host operations.
#pragma once

namespace pelverin::gtk {

/** The program's entry: never returns; the process ends with the event loop's exit status or a stop message. */
[[noreturn]] void runApplication();

}  // namespace pelverin::gtk
