// The file dialog that a file field of the page opens (an upload, the backup to restore). The web view's own
// dialog writes GTK critical messages when it closes; this one is a plain GTK dialog over the window, made and
// destroyed like the host's other dialogs.
#pragma once
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace pelverin::gtk {

/** A "run-file-chooser" handler of the web view; data is the window the dialog belongs to. */
gboolean runPageFileChooser(WebKitWebView* view, WebKitFileChooserRequest* request, gpointer window);

}  // namespace pelverin::gtk
