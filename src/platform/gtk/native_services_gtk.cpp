#include "native_services_gtk.hpp"

#include <gio/gio.h>

#include <cstring>
#include <memory>
#include <stdexcept>

#include "gobject_ptr.hpp"
#include "main_thread.hpp"

namespace pelverin::gtk {

namespace {

// A label that GTK itself has ("_Cancel", "_Save", …) in the user's language, from GTK's own translations.
const char* gtkLabel(const char* msgid) { return g_dgettext("gtk30", msgid); }

// Connects a one-shot "response" handler that gets the response id and then destroys the dialog.
void onResponse(GtkWidget* dialog, std::function<void(GtkDialog*, int)> handler) {
  auto* held = new std::function<void(GtkDialog*, int)>(std::move(handler));
  g_signal_connect_data(
      dialog, "response", G_CALLBACK(+[](GtkDialog* d, int response, gpointer data) {
        (*static_cast<std::function<void(GtkDialog*, int)>*>(data))(d, response);
        gtk_widget_destroy(GTK_WIDGET(d));
      }),
      held, [](gpointer data, GClosure*) { delete static_cast<std::function<void(GtkDialog*, int)>*>(data); },
      G_CONNECT_DEFAULT);
}

// "*.json" that also matches "*.JSON": GTK 3's patterns are case-sensitive.
std::string caseInsensitivePattern(const std::string& extension) {
  std::string pattern = "*.";
  for (char c : extension) {
    char lower = g_ascii_tolower(c), upper = g_ascii_toupper(c);
    if (lower == upper) {
      if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') pattern += '\\';
      pattern += c;
    } else {
      pattern += std::string("[") + lower + upper + "]";
    }
  }
  return pattern;
}

void addFilters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  if (filters.empty()) {
    GtkFileFilter* all = gtk_file_filter_new();
    gtk_file_filter_set_name(all, "All Files");
    gtk_file_filter_add_pattern(all, "*");
    gtk_file_chooser_add_filter(chooser, all);
    return;
  }
  for (const auto& f : filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, f.name.c_str());
    for (const auto& e : f.extensions) gtk_file_filter_add_pattern(filter, caseInsensitivePattern(e).c_str());
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

// Opens the dialog in the folder of defaultPath when it names one that exists, else in the home folder.
void setStartFolder(GtkFileChooser* chooser, const std::string& defaultPath, bool nameOnly) {
  std::string folder = g_get_home_dir();
  auto slash = defaultPath.rfind('/');
  if (!defaultPath.empty() && defaultPath.front() == '/') {
    std::string candidate = nameOnly ? defaultPath.substr(0, slash == 0 ? 1 : slash) : defaultPath;
    if (g_file_test(candidate.c_str(), G_FILE_TEST_IS_DIR)) folder = candidate;
  }
  gtk_file_chooser_set_current_folder(chooser, folder.c_str());
}

// The path that the dialog answers with when completeTypedName has completed a typed name.
constexpr const char* kCompletedPath = "pelverin-completed-path";

// A name typed without an extension gets the first filter's first one here, in the dialog, so that an existing
// file of the completed name is never replaced unasked: the dialog then stays open with the completed name in
// the typed path's folder, and saving again gives the dialog's own question before it replaces the file. The
// typed path may lie in another folder than the one the dialog shows; the completed path keeps that folder.
void completeTypedName(GtkWidget* dialog, const std::vector<FileFilter>& filters) {
  if (filters.empty() || filters[0].extensions.empty()) return;
  g_signal_connect_data(
      dialog, "response", G_CALLBACK(+[](GtkDialog* d, int response, gpointer data) {
        if (response != GTK_RESPONSE_ACCEPT) return;
        auto* chooser = GTK_FILE_CHOOSER(d);
        GPtr<gchar> path = owned(gtk_file_chooser_get_filename(chooser));
        if (!path) return;
        GPtr<gchar> name = owned(g_path_get_basename(path.get()));
        if (!std::strchr(name.get(), '.')) {
          const std::string& extension = *static_cast<std::string*>(data);
          const std::string completed = std::string(path.get()) + "." + extension;
          if (g_file_test(completed.c_str(), G_FILE_TEST_EXISTS)) {
            GPtr<gchar> folder = owned(g_path_get_dirname(path.get()));
            gtk_file_chooser_set_current_folder(chooser, folder.get());
            gtk_file_chooser_set_current_name(chooser, (std::string(name.get()) + "." + extension).c_str());
            g_signal_stop_emission_by_name(d, "response");
          } else {
            g_object_set_data_full(G_OBJECT(d), kCompletedPath, g_strdup(completed.c_str()), g_free);
          }
        }
      }),
      new std::string(filters[0].extensions[0]),
      [](gpointer data, GClosure*) { delete static_cast<std::string*>(data); }, G_CONNECT_DEFAULT);
}

// Hands the URI to the system's handler for its scheme, from the main thread, and waits for the outcome: nothing
// when it was launched, else GIO's reason ("" when it gives none).
std::optional<std::string> launchDefaultHandler(const std::string& uri) {
  using Outcome = std::optional<std::string>;
  return waitForMainThread<Outcome>([uri](std::function<void(Outcome)> done) {
    GErrorSlot error;
    if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, error.out())) return done(std::nullopt);
    done(std::string(error.message()));
  });
}

std::vector<std::string> chosenPaths(GtkFileChooser* chooser) {
  std::vector<std::string> out;
  GSList* names = gtk_file_chooser_get_filenames(chooser);
  for (GSList* n = names; n; n = n->next) {
    out.emplace_back(static_cast<char*>(n->data));
    g_free(n->data);
  }
  g_slist_free(names);
  return out;
}

}  // namespace

bool GtkNativeServices::messageBox(const MessageBoxRequest& request) {
  return waitForMainThread<bool>([this, request](std::function<void(bool)> done) {
    GtkMessageType type = request.level == "warning" ? GTK_MESSAGE_WARNING
                          : request.level == "error" ? GTK_MESSAGE_ERROR
                                                     : GTK_MESSAGE_INFO;
    using B = MessageBoxRequest::Buttons;
    const bool custom = !request.acceptLabel.empty() || !request.rejectLabel.empty();
    GtkButtonsType buttons = custom                        ? GTK_BUTTONS_NONE
                             : request.buttons == B::Ok    ? GTK_BUTTONS_OK
                             : request.buttons == B::YesNo ? GTK_BUTTONS_YES_NO
                                                           : GTK_BUTTONS_OK_CANCEL;
    GtkWidget* dialog =
        gtk_message_dialog_new(parent_, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type,
                               buttons, "%s", request.message.c_str());
    const int accept = request.buttons == B::YesNo ? GTK_RESPONSE_YES : GTK_RESPONSE_OK;
    const int reject = request.buttons == B::YesNo ? GTK_RESPONSE_NO : GTK_RESPONSE_CANCEL;
    if (custom) {
      auto label = [](const std::string& given, const char* fallback) {
        return given.empty() ? std::string(fallback) : given;
      };
      if (request.buttons != B::Ok)
        gtk_dialog_add_button(
            GTK_DIALOG(dialog),
            label(request.rejectLabel, gtkLabel(request.buttons == B::YesNo ? "_No" : "_Cancel")).c_str(), reject);
      gtk_dialog_add_button(GTK_DIALOG(dialog),
                            label(request.acceptLabel, gtkLabel(request.buttons == B::YesNo ? "_Yes" : "_OK")).c_str(),
                            accept);
    }
    gtk_window_set_title(GTK_WINDOW(dialog), request.title.c_str());
    // Enter answers the default button. A question that deletes, replaces or reverts puts it and the focus on
    // Cancel (No), so that a stray Enter never runs it.
    const int byDefault = request.rejectByDefault && request.buttons != B::Ok ? reject : accept;
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), byDefault);
    if (GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), byDefault))
      gtk_widget_grab_focus(button);
    onResponse(dialog, [done, accept](GtkDialog*, int response) { done(response == accept); });
    gtk_widget_show(dialog);
  });
}

std::optional<std::string> GtkNativeServices::chooseSavePath(const SaveDialogRequest& request) {
  return waitForMainThread<std::optional<std::string>>(
      [this, request](std::function<void(std::optional<std::string>)> done) {
        GtkWidget* dialog = gtk_file_chooser_dialog_new(
            request.title.empty() ? "Save File" : request.title.c_str(), parent_, GTK_FILE_CHOOSER_ACTION_SAVE,
            gtkLabel("_Cancel"), GTK_RESPONSE_CANCEL, gtkLabel("_Save"), GTK_RESPONSE_ACCEPT, nullptr);
        auto* chooser = GTK_FILE_CHOOSER(dialog);
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
        addFilters(chooser, request.filters);
        setStartFolder(chooser, request.defaultPath, true);
        std::string name = request.defaultPath.substr(request.defaultPath.rfind('/') + 1);
        if (!name.empty()) gtk_file_chooser_set_current_name(chooser, name.c_str());
        completeTypedName(dialog, request.filters);  // before the handler that answers
        onResponse(dialog, [done](GtkDialog* d, int response) {
          if (response != GTK_RESPONSE_ACCEPT) return done(std::nullopt);
          if (auto* completed = static_cast<const char*>(g_object_get_data(G_OBJECT(d), kCompletedPath)))
            return done(std::string(completed));
          auto paths = chosenPaths(GTK_FILE_CHOOSER(d));
          done(paths.empty() ? std::nullopt : std::optional<std::string>(paths.front()));
        });
        gtk_widget_show(dialog);
      });
}

std::optional<std::vector<std::string>> GtkNativeServices::chooseOpenPaths(const OpenDialogRequest& request) {
  using Result = std::optional<std::vector<std::string>>;
  return waitForMainThread<Result>([this, request](std::function<void(Result)> done) {
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        request.title.empty() ? (request.folders ? "Select Folder" : "Open File") : request.title.c_str(), parent_,
        request.folders ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN, gtkLabel("_Cancel"),
        GTK_RESPONSE_CANCEL, gtkLabel(request.folders ? "_Select" : "_Open"), GTK_RESPONSE_ACCEPT, nullptr);
    auto* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_select_multiple(chooser, request.multiple);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    if (!request.folders) addFilters(chooser, request.filters);
    setStartFolder(chooser, request.defaultPath, false);
    onResponse(dialog, [done](GtkDialog* d, int response) {
      if (response != GTK_RESPONSE_ACCEPT) return done(std::nullopt);
      done(chosenPaths(GTK_FILE_CHOOSER(d)));
    });
    gtk_widget_show(dialog);
  });
}

void GtkNativeServices::openUrl(const std::string& url) {
  if (auto failure = launchDefaultHandler(url))
    throw std::runtime_error("Could not open " + url + ": " + (failure->empty() ? "no program for it" : *failure));
}

void GtkNativeServices::showInFolder(const std::string& path) {
  // The file manager's ShowItems selects the item in its folder; without a file manager on the session bus the
  // folder itself is opened with the system's handler. The bus call waits here, on the worker thread.
  GPtr<GFile> file = owned(g_file_new_for_path(path.c_str()));
  bool shown = false;
  if (GPtr<GDBusConnection> bus = owned(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr))) {
    GPtr<gchar> uri = owned(g_file_get_uri(file.get()));
    const char* uris[] = {uri.get(), nullptr};
    GPtr<GVariant> reply = owned(g_dbus_connection_call_sync(
        bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
        "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr));
    shown = reply != nullptr;
  }
  GPtr<GFile> parent = owned(g_file_get_parent(file.get()));
  const std::string folder = owned(g_file_get_uri(parent ? parent.get() : file.get())).get();
  if (shown) return;
  if (auto failure = launchDefaultHandler(folder))
    throw std::runtime_error("Could not show " + path +
                             " in its folder: " + (failure->empty() ? "no file manager" : *failure));
}

}  // namespace pelverin::gtk
