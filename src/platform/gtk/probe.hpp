// The window tests' probe, compiled only into the separate test build (pelverin-probe): it reports page loads and
// the page's messages on standard output, runs a test script in the page (and one at the start of each load),
// closes the window on request, and prints to a PDF file without the print dialog, also on request. Started with
// --automation, it lets a WebDriver server (WebKitWebDriver) drive the window's own web view.
#pragma once
#include <webkit2/webkit2.h>

#include "core/configuration.hpp"

namespace pelverin::gtk::probe {

/** Reads the test build's command line; --automation is its one option. */
void readArguments(int argc, char** argv);
/** True when started with --automation: the window's web view is then made controlled by automation. */
bool automationRequested();
/** With --automation, lets the context be automated and hands each automation session the window's view. */
void allowAutomation(WebKitWebContext* context, const PackageInfo& package);

void attach(GtkWindow* window, WebKitWebView* view, WebKitUserContentManager* content);
/** Reports what a print dialog with these settings would start with: printer, file format and file. */
void reportPrintDialog(GtkPrintSettings* settings);
/** True when the probe printed the operation itself. */
bool print(WebKitPrintOperation* operation);

}  // namespace pelverin::gtk::probe
