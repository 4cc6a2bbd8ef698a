#include "downloads_gtk.hpp"

#include <memory>
#include <string>

#include "core/storage_status.hpp"
#include "gobject_ptr.hpp"
#include "native_services_gtk.hpp"

namespace pelverin::gtk {

namespace {

using HeldSave = std::shared_ptr<BlobSave>;

HeldSave& heldSave(gpointer data) { return *static_cast<HeldSave*>(data); }

// The destination is a new temporary file beside the picked path; the download may write over it, since it is
// ours. A save that cannot begin (not claimed, or the folder cannot take a file) cancels the download.
gboolean onDecideDestination(WebKitDownload* download, gchar*, gpointer data) {
  GPtr<gchar> uri;
  try {
    uri = owned(g_filename_to_uri(heldSave(data)->begin().c_str(), nullptr, nullptr));
  } catch (const FileError&) {
  }
  if (!uri) {
    heldSave(data)->fail("the file name cannot be used");  // nothing when beginning failed already
    webkit_download_cancel(download);
    return TRUE;
  }
  webkit_download_set_allow_overwrite(download, TRUE);
  webkit_download_set_destination(download, uri.get());
  return TRUE;
}

void onFailed(WebKitDownload* download, GError* error, gpointer data) {
  // WebKit names a write that the disk or the folder refused only as a cancelled load: the target folder tells
  // the real cause. WebKit's message is empty for some failures (a blob the page no longer has).
  const std::string& path = heldSave(data)->path();
  WebKitURIResponse* response = webkit_download_get_response(download);
  const guint64 size = response ? webkit_uri_response_get_content_length(response) : 0;
  auto problem = folderWriteProblem(owned(g_path_get_dirname(path.c_str())).get(), size);
  heldSave(data)->fail(problem                                      ? *problem
                       : error && error->message && *error->message ? error->message
                                                                    : "the download failed");
}

// Emitted after "failed" too, where finishing does nothing; the download's last signal.
void onFinished(WebKitDownload* download, gpointer data) {
  heldSave(data)->finish();
  g_object_unref(download);  // the reference onStarted took
}

// Every download starts here: one that claims a grant writes into its save, every other is cancelled.
void onStarted(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  auto& saves = *static_cast<BlobSaves*>(data);
  WebKitURIRequest* request = webkit_download_get_request(download);
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  auto save = uri ? saves.claim(uri) : nullptr;
  if (!save) {
    webkit_download_cancel(download);
    return;
  }
  // Held by the download until it is finalised; the download itself is held until its last signal.
  auto* held = new HeldSave(std::move(save));
  g_object_ref(download);
  g_object_set_data_full(G_OBJECT(download), "pelverin-save", held,
                         [](gpointer d) { delete static_cast<HeldSave*>(d); });
  g_signal_connect(download, "decide-destination", G_CALLBACK(onDecideDestination), held);
  g_signal_connect(download, "failed", G_CALLBACK(onFailed), held);
  g_signal_connect(download, "finished", G_CALLBACK(onFinished), held);
}

}  // namespace

void guardDownloads(WebKitWebContext* context, BlobSaves& saves) {
  g_signal_connect(context, "download-started", G_CALLBACK(onStarted), &saves);
}

// The page follows a link to the blob, as a download: the navigation policy lets that one through, since the
// grant waits for it. The URL holds letters, digits and dashes only.
void GtkNativeServices::download(const std::string& url) {
  runInPage("(() => { const a = document.createElement('a'); a.href = '" + url +
            "'; a.download = ''; a.style.display = 'none'; document.body.appendChild(a); a.click(); a.remove(); })();");
}

}  // namespace pelverin::gtk
