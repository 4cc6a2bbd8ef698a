// The window tests' probe, compiled only into the separate test build (pelverin-probe): it reports page loads and
// the page's messages on standard output, runs a test script in the page, closes the window on request, and
// prints to a PDF file without the print dialog.
#pragma once
#include <webkit2/webkit2.h>

namespace pelverin::gtk::probe {

void attach(GtkWindow* window, WebKitWebView* view, WebKitUserContentManager* content);
/** True when the probe printed the operation itself. */
bool print(WebKitPrintOperation* operation);

}  // namespace pelverin::gtk::probe
