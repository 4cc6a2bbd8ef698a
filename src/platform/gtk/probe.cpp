#include "probe.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gobject_ptr.hpp"

namespace pelverin::gtk::probe {

namespace {

GtkWindow* probeWindow = nullptr;
WebKitWebView* probeView = nullptr;
bool automation = false;

void say(const std::string& text) {
  std::printf("probe: %s\n", text.c_str());
  std::fflush(stdout);
}

std::string fileText(const char* path) {
  gchar* raw = nullptr;
  gsize size = 0;
  const bool read = g_file_get_contents(path, &raw, &size, nullptr);
  GPtr<gchar> contents = owned(raw);
  return read ? std::string(contents.get(), size) : std::string();
}

void onProbeMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
  GPtr<gchar> text = owned(jsc_value_to_string(webkit_javascript_result_get_js_value(result)));
  std::string message = text ? text.get() : "";
  if (message == "close") {
    say("closing");
    gtk_window_close(probeWindow);
    return;
  }
  if (message == "print") {
    // The engine ignores the page's print() while automation drives the view; this asks for the print the way
    // print() does, through the view's own print signal and the window's handler of it.
    GPtr<WebKitPrintOperation> operation = owned(webkit_print_operation_new(probeView));
    gboolean handled = FALSE;
    g_signal_emit_by_name(probeView, "print", operation.get(), &handled);
    return;
  }
  say("message " + message);
}

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  say(std::string("loaded ") + (webkit_web_view_get_uri(view) ? webkit_web_view_get_uri(view) : ""));
  const char* scriptPath = std::getenv("PELVERIN_PROBE_SCRIPT");
  if (!scriptPath) return;
  std::string script = fileText(scriptPath) + "\n;void 0;";  // the script's own result is not wanted
  webkit_web_view_evaluate_javascript(
      view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer) {
        GErrorSlot error;
        GPtr<JSCValue> value =
            owned(webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, error.out()));
        if (error) say(std::string("script error ") + error.message());
      },
      nullptr);
}

// A WebDriver session asks for a browsing context: it gets the window's own view, which shows the app's page
// under its real scheme, policy and bridge. The view is made at start, before the driver can connect.
WebKitWebView* onCreateWebView(WebKitAutomationSession*, gpointer) {
  say(probeView ? "automation: session given the window's view" : "automation: no view yet");
  return probeView;
}

}  // namespace

void readArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--automation") automation = true;
}

bool automationRequested() { return automation; }

void allowAutomation(WebKitWebContext* context, const PackageInfo& package) {
  if (!automation) return;
  static PackageInfo info;  // the driver matches the session's browser name and version against it
  info = package;
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect(
      context, "automation-started", G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer) {
        GPtr<WebKitApplicationInfo> app = owned(webkit_application_info_new());
        webkit_application_info_set_name(app.get(), info.packageName.c_str());
        webkit_application_info_set_version(app.get(), info.version.major, info.version.minor, info.version.patch);
        webkit_automation_session_set_application_info(session, app.get());
        g_signal_connect(session, "create-web-view", G_CALLBACK(onCreateWebView), nullptr);
        say("automation: session started");
      }),
      nullptr);
}

void attach(GtkWindow* window, WebKitWebView* view, WebKitUserContentManager* content) {
  probeWindow = window;
  probeView = view;
  webkit_user_content_manager_register_script_message_handler(content, "probe");
  // A test may run a script of its own at the start of every page load, before the page's scripts (a clock set
  // to a fixed day for screens that show today's date).
  if (const char* startPath = std::getenv("PELVERIN_PROBE_START_SCRIPT")) {
    const std::string source = fileText(startPath);
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
  }
  g_signal_connect(content, "script-message-received::probe", G_CALLBACK(onProbeMessage), nullptr);
  g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), nullptr);
  // The web view asks to close once the page has unloaded; a window that closes without it was closed by force.
  g_signal_connect(view, "close", G_CALLBACK(+[](WebKitWebView*, gpointer) { say("view closed by the page"); }),
                   nullptr);
  // A WebDriver session ends by closing its browsing context: the page has unloaded (its last writes are made)
  // and the window goes, which ends the program.
  if (automation)
    g_signal_connect(view, "close",
                     G_CALLBACK(+[](WebKitWebView*, gpointer) { gtk_widget_destroy(GTK_WIDGET(probeWindow)); }),
                     nullptr);
  g_signal_connect(
      view, "web-process-terminated",
      G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer) { say("web process terminated"); }),
      nullptr);
  webkit_settings_set_enable_write_console_messages_to_stdout(webkit_web_view_get_settings(view), TRUE);
}

void reportPrintDialog(GtkPrintSettings* settings) {
  auto setting = [settings](const char* key) {
    const char* v = settings ? gtk_print_settings_get(settings, key) : nullptr;
    return std::string(v ? v : "");
  };
  say("print dialog " + setting(GTK_PRINT_SETTINGS_PRINTER) + " | " + setting(GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT) +
      " | " + setting(GTK_PRINT_SETTINGS_OUTPUT_URI));
}

bool print(WebKitPrintOperation* operation) {
  GtkPrintSettings* current = webkit_print_operation_get_print_settings(operation);
  reportPrintDialog(current);
  const char* pdf = std::getenv("PELVERIN_PROBE_PDF");
  if (!pdf) return false;
  say("printing");
  // The host's own settings (paper, scale) stay; only the file is chosen here.
  GPtr<GtkPrintSettings> settings = owned(current ? gtk_print_settings_copy(current) : gtk_print_settings_new());
  gtk_print_settings_set_printer(settings.get(), "Print to File");
  gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI,
                         owned(g_filename_to_uri(pdf, nullptr, nullptr)).get());
  webkit_print_operation_set_print_settings(operation, settings.get());
  g_signal_connect(operation, "finished", G_CALLBACK(+[](WebKitPrintOperation*, gpointer) { say("printed"); }),
                   nullptr);
  g_signal_connect(operation, "failed", G_CALLBACK(+[](WebKitPrintOperation*, GError* e, gpointer) {
                     say(std::string("print failed ") + e->message);
                   }),
                   nullptr);
  webkit_print_operation_print(operation);
  return true;
}

}  // namespace pelverin::gtk::probe
