/*
 * Answers the page's request for files with a GTK dialog that is shown without blocking. The
 * handler returns at once, and the dialog's response later passes the chosen paths, or a cancel,
 * to the request. The signal connection holds a reference to the request, so it stays valid until
 * the dialog is gone.
 */
#include "page_file_chooser.hpp"

#include <vector>

namespace pelverin::gtk {

gboolean runPageFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer window) {
  const bool multiple = webkit_file_chooser_request_get_select_multiple(request);
  GtkWidget* dialog = gtk_file_chooser_dialog_new(multiple ? "Open Files" : "Open File", GTK_WINDOW(window),
                                                  GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL,
                                                  "_Open", GTK_RESPONSE_ACCEPT, nullptr);
  auto* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
  gtk_file_chooser_set_select_multiple(chooser, multiple);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  if (GtkFileFilter* filter = webkit_file_chooser_request_get_mime_types_filter(request))
    gtk_file_chooser_add_filter(chooser, GTK_FILE_FILTER(g_object_ref(filter)));
  g_signal_connect_data(
      dialog, "response",
      G_CALLBACK(+[](GtkDialog* d, int response, gpointer data) {
        auto* request = static_cast<WebKitFileChooserRequest*>(data);
        GSList* names = response == GTK_RESPONSE_ACCEPT ? gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(d)) : nullptr;
        if (names) {
          std::vector<const gchar*> files;
          for (GSList* n = names; n; n = n->next) files.push_back(static_cast<const gchar*>(n->data));
          // WebKit expects a null-terminated array. The entries borrow the list's strings, so the
          // list is freed only after the call.
          files.push_back(nullptr);
          webkit_file_chooser_request_select_files(request, files.data());
          g_slist_free_full(names, g_free);
        } else {
          // Closing the dialog also lands here, so the request gets its answer then too.
          webkit_file_chooser_request_cancel(request);
        }
        gtk_widget_destroy(GTK_WIDGET(d));
      }),
      g_object_ref(request), [](gpointer data, GClosure*) { g_object_unref(data); }, G_CONNECT_DEFAULT);
  gtk_widget_show(dialog);
  // TRUE tells WebKit that the request is handled, which keeps its own dialog away.
  return TRUE;
}

}  // namespace pelverin::gtk
