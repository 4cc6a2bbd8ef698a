#include "application.hpp"

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <pthread.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/assets.hpp"
#include "core/bridge.hpp"
#include "core/configuration.hpp"
#include "core/default_operations.hpp"
#include "core/init_scripts.hpp"
#include "core/partial_files.hpp"
#include "core/policy.hpp"
#include "core/storage_status.hpp"
#include "downloads_gtk.hpp"
#include "gobject_ptr.hpp"
#include "main_thread.hpp"
#include "native_services_gtk.hpp"
#include "pdf_printing.hpp"
#include "print_setup.hpp"
#include "single_instance.hpp"
#include "window_fit_gtk.hpp"
#ifdef PELVERIN_PROBE
#include "probe.hpp"
#endif

namespace pelverin::gtk {

namespace {

// Every stop ends the process at once, without clean-up and without a box of its own; the text goes to
// standard error.
[[noreturn]] void stop(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  endProcess(EXIT_FAILURE);
}

// ---- the context, built on a thread with an 8 MiB stack -------------------------------------------------------

ApplicationContext contextFromLargeStack() {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  int err = pthread_attr_setstacksize(&attributes, 8 * 1024 * 1024);
  auto result = std::make_unique<ApplicationContext>();
  pthread_t contextCreationThread;
  if (err == 0)
    err = pthread_create(
        &contextCreationThread, &attributes,
        [](void* out) -> void* {
          *static_cast<ApplicationContext*>(out) = buildApplicationContext();
          return nullptr;
        },
        result.get());
  pthread_attr_destroy(&attributes);
  if (err != 0) stop(std::string("unable to create thread with 8MiB stack: ") + std::strerror(err));
  pthread_join(contextCreationThread, nullptr);
  return std::move(*result);
}

// ---- the application ------------------------------------------------------------------------------------------

struct Application {
  std::vector<std::string> serviceScripts;  // the host services' page scripts, in the order they are set up
  ApplicationContext context;
  GtkNativeServices native;
  GtkPdfBackend pdfBackend;
  std::unique_ptr<PdfService> pdf;
  std::unique_ptr<HostState> state;
  std::unique_ptr<Bridge> bridge;
  WebKitWebContext* webContext = nullptr;
  WebKitUserContentManager* content = nullptr;
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  std::string dataFolder{};       // where the web view keeps the user's data
  bool closing = false;           // the user has asked to close the window
  bool lastWriteSettled = false;  // the page has answered the close's request to write, or was not waited for
  bool closed = false;            // the window has been destroyed
  gint64 pageStoppedAt = 0;       // when the page's web process last ended unexpectedly (monotonic µs), 0: never
};

std::string appUrl(const std::string& relative) { return std::string(kAppOrigin) + "/" + relative; }

// Bytes that own the text they hold.
GPtr<GBytes> bytesOf(std::string&& text) {
  auto* body = new std::string(std::move(text));
  return owned(g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer b) { delete static_cast<std::string*>(b); }, body));
}

// Loads the window's page. The engine reads a response of the app's scheme 8 kB at a time, each piece a round
// trip between the processes, which held the page's script back by about 100 ms at every start; so the page's
// bytes are handed to the engine in one piece, at the page's own URL (and so with its origin and stored data).
// Its policy is the view's default one, which the engine applies as if the response carried it as a header.
// A page the asset table lacks is asked of the scheme, which answers that it is not found.
void loadPage(Application& app) {
  const std::string& relative = app.context.configuration.windows.at(0).url;
  std::optional<AssetResponse> asset = serveAsset(app.context, "/" + relative);
  if (!asset) {
    webkit_web_view_load_uri(app.view, appUrl(relative).c_str());
    return;
  }
  GPtr<GBytes> bytes = bytesOf(std::move(asset->body));
  webkit_web_view_load_bytes(app.view, bytes.get(), asset->mimeType.c_str(), "UTF-8", appUrl(relative).c_str());
}

// A request to the app's own origin: the asset table answers, with the policy as a header.
void servePage(WebKitURISchemeRequest* request, gpointer data) {
  auto* app = static_cast<Application*>(data);
  const char* path = webkit_uri_scheme_request_get_path(request);
  if (originOf(webkit_uri_scheme_request_get_uri(request)) == kAppOrigin && path &&
      std::strcmp(path, kPdfImagePath) == 0) {
    serveImageUpload(request, *app->pdf);
    return;
  }
  std::optional<AssetResponse> asset;
  if (originOf(webkit_uri_scheme_request_get_uri(request)) == kAppOrigin && path)
    asset = serveAsset(app->context, path);
  if (!asset) {
    GPtr<GError> error = owned(g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Not found: %s", path ? path : ""));
    webkit_uri_scheme_request_finish_error(request, error.get());
    return;
  }
  GPtr<GBytes> bytes = bytesOf(std::move(asset->body));
  GPtr<GInputStream> stream = owned(g_memory_input_stream_new_from_bytes(bytes.get()));
  GPtr<WebKitURISchemeResponse> response =
      owned(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(g_bytes_get_size(bytes.get()))));
  std::string contentType = asset->mimeType + "; charset=utf-8";
  webkit_uri_scheme_response_set_content_type(response.get(), asset->mimeType.c_str());
  webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", contentType.c_str());
  soup_message_headers_append(headers, "Content-Security-Policy", asset->contentSecurityPolicy.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// A call from the page. WebKitGTK does not say which frame posted it; the page's policy admits no frame of
// another origin, navigation away from the app's origin is refused and hostApi is made in the top frame only,
// so the page shown in the view is the caller.
gboolean onHostCall(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
  auto* app = static_cast<Application*>(data);
  JSCContext* js = jsc_value_get_context(message);
  // The call is answered once, later, on the main thread: the answer (a copyable function, so it cannot own them)
  // holds these two references until it replies and releases them there.
  g_object_ref(js);
  webkit_script_message_reply_ref(reply);
  auto answer = [js, reply](std::string text) {
    runOnMainThread([js, reply, text = std::move(text)] {
      webkit_script_message_reply_return_value(reply, owned(jsc_value_new_string(js, text.c_str())).get());
      webkit_script_message_reply_unref(reply);
      g_object_unref(js);
    });
  };
  if (!jsc_value_is_string(message)) {
    answer(Bridge::errorAnswer("Invalid host call: expected a JSON text"));
    return TRUE;
  }
  GPtr<gchar> text = owned(jsc_value_to_string(message));
  const char* uri = webkit_web_view_get_uri(app->view);
  app->bridge->call(CallSource{kMainWindowLabel, originOf(uri ? uri : "")}, text.get(), answer);
  return TRUE;
}

// The window shows only the app's own page: navigation anywhere else (an empty "about:blank" page too, in any
// frame), new windows and downloads are refused; only a blob of the page that the host was asked to save
// becomes a download (downloads_gtk.cpp).
gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data) {
  auto* app = static_cast<Application*>(data);
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      auto* action =
          webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      if (uri && isAppPageAddress(uri))
        webkit_policy_decision_use(decision);
      else if (uri && app->state->blobSaves.isGranted(uri))
        webkit_policy_decision_download(decision);  // a blob that the host was asked to save
      else
        webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      webkit_policy_decision_ignore(decision);
      return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
      auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      webkit_response_policy_decision_is_mime_type_supported(response) ? webkit_policy_decision_use(decision)
                                                                       : webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// The page's print(): A4 sheets with their margins at 1:1, through the system's print dialog, which starts on
// a PDF file named after the page's title (the page sets it to the file's name while it prints) and, after the
// first print, on the choices of the last one.
gboolean onPrint(WebKitWebView* view, WebKitPrintOperation* operation, gpointer data) {
  auto* app = static_cast<Application*>(data);
  const char* title = webkit_web_view_get_title(view);
  GPtr<GtkPageSetup> setup = owned(gtk_page_setup_new());
  applySheetGeometry(setup.get(), nullptr);
  GPtr<GtkPrintSettings> settings = owned(printDialogSettings(title ? title : ""));
  webkit_print_operation_set_page_setup(operation, setup.get());
  webkit_print_operation_set_print_settings(operation, settings.get());
#ifdef PELVERIN_PROBE
  if (probe::print(operation)) {
    rememberPrintChoices(webkit_print_operation_get_print_settings(operation));
    return TRUE;
  }
#endif
  if (webkit_print_operation_run_dialog(operation, app->window) == WEBKIT_PRINT_OPERATION_RESPONSE_PRINT)
    rememberPrintChoices(webkit_print_operation_get_print_settings(operation));
  return TRUE;
}

// Files and folders dropped on the window are not handed to the page: their paths join the file scope.
void onDrop(GtkWidget* widget, GdkDragContext* drag, gint, gint, GtkSelectionData* data, guint, guint time,
            gpointer user) {
  auto* app = static_cast<Application*>(user);
  GPtr<gchar*> uris = owned(gtk_selection_data_get_uris(data));
  for (gchar** u = uris.get(); u && *u; ++u) {
    GPtr<gchar> path = owned(g_filename_from_uri(*u, nullptr, nullptr));
    if (!path) continue;
    g_file_test(path.get(), G_FILE_TEST_IS_DIR) ? app->state->fileScope.addFolder(path.get())
                                                : app->state->fileScope.addFile(path.get());
  }
  gtk_drag_finish(drag, uris != nullptr, FALSE, time);
  (void)widget;
}

GList* windowIcons(const ApplicationContext& c) {
  GList* icons = nullptr;
  for (auto png : {c.icon32Png, c.icon128Png}) {
    GPtr<GdkPixbufLoader> loader = owned(gdk_pixbuf_loader_new_with_type("png", nullptr));
    if (loader && gdk_pixbuf_loader_write(loader.get(), png.data(), png.size(), nullptr) &&
        gdk_pixbuf_loader_close(loader.get(), nullptr)) {
      if (GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get()))
        icons = g_list_append(icons, g_object_ref(pixbuf));
    }
  }
  if (c.windowIcon16Rgba.size() == 16 * 16 * 4) {
    GPtr<GBytes> bytes = owned(g_bytes_new_static(c.windowIcon16Rgba.data(), c.windowIcon16Rgba.size()));
    icons = g_list_prepend(icons, gdk_pixbuf_new_from_bytes(bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8, 16, 16, 16 * 4));
  }
  return icons;
}

// The page is laid out with its fonts' own glyph widths, as a browser lays it out. Under a desktop's medium or
// full hinting (also GTK's choice where no desktop says, as under a bare X server) WebKit rounds each glyph's
// width to whole pixels at the nearest whole font size: a 10.5 px text then sets up to 9 % wider, and a
// 10.4 px one 5 % narrower, than the sheets were measured for, so that labels wrap and printed sheets run onto
// pages of their own where the plain browser's do not. Slight hinting keeps the outlines crisp and the widths
// as drawn; no hinting at all is left as it is.
void keepGlyphWidths() {
  GtkSettings* settings = gtk_settings_get_default();
  if (!settings) return;
  gint hinting = -1;
  gchar* styleName = nullptr;
  g_object_get(settings, "gtk-xft-hinting", &hinting, "gtk-xft-hintstyle", &styleName, nullptr);
  GPtr<gchar> style = owned(styleName);
  const bool unhinted = hinting == 0 || (style && std::strcmp(style.get(), "hintnone") == 0);
  if (!unhinted) g_object_set(settings, "gtk-xft-hinting", 1, "gtk-xft-hintstyle", "hintslight", nullptr);
}

// Sets up what the window needs: the display, the web context with its persistent storage and the app's scheme,
// the page scripts (hostApi first, then the host services' scripts in order) and the bridge.
bool buildApplication(Application& app, std::string& error) {
  // Named before GTK starts, so that the window's class is "Pelverin" whichever file runs: the installed desktop
  // entry names that class.
  g_set_prgname(app.context.packageInfo.packageName.c_str());
  // Mesa's shader cache keeps its index as a memory-mapped sparse file in the user's cache folder: once the disk
  // that holds that folder is full, the first new shader written into it ends the process with SIGBUS, which
  // takes down the web process and what was typed since the last write. The cache is turned off before GTK and
  // the web processes (which inherit the environment) start, so that a full disk is told as such instead.
  g_setenv("MESA_SHADER_CACHE_DISABLE", "true", TRUE);
  if (!gtk_init_check(nullptr, nullptr)) {
    error = "cannot open the display";
    return false;
  }
  g_set_application_name(app.context.configuration.productName.c_str());
  keepGlyphWidths();

  // The web view's storage lives in a fixed per-user folder named by the identifier, the same for every run and
  // every version: the user's data is there.
  const std::string& id = app.context.configuration.identifier;
  GPtr<gchar> dataDir = owned(g_build_filename(g_get_user_data_dir(), id.c_str(), nullptr));
  GPtr<gchar> cacheDir = owned(g_build_filename(g_get_user_cache_dir(), id.c_str(), nullptr));
  app.dataFolder = dataDir.get();
  // One program per data folder: a second start hands over to this one, whose window then comes to the front.
  claimDataFolder(app.dataFolder, id, app.context.configuration.productName, [&app] {
    if (app.window && !app.closing) gtk_window_present(app.window);
  });
  // The data folder is this program's now: temporary files that an earlier run left (a backup cut short) go.
  PartialFiles::startIn(app.dataFolder);
  GPtr<WebKitWebsiteDataManager> data = owned(webkit_website_data_manager_new(
      "base-data-directory", dataDir.get(), "base-cache-directory", cacheDir.get(), nullptr));
  app.webContext = webkit_web_context_new_with_website_data_manager(data.get());
  if (!app.webContext) {
    error = "the web context could not be created";
    return false;
  }
  webkit_web_context_set_cache_model(app.webContext, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  webkit_web_context_register_uri_scheme(app.webContext, kAppScheme, servePage, &app, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(app.webContext);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
#ifdef PELVERIN_PROBE
  probe::allowAutomation(app.webContext, app.context.packageInfo);
#endif

  app.content = webkit_user_content_manager_new();
  auto addScript = [&](const std::string& source) {
    if (source.empty()) return;
    GPtr<WebKitUserScript> script =
        owned(webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                     WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
    webkit_user_content_manager_add_script(app.content, script.get());
  };
  if (app.context.configuration.security.hostObjectInPage) addScript(hostApiScript(app.context.pageApiScripts));
  for (const auto& script : app.serviceScripts) addScript(script);
  if (!webkit_user_content_manager_register_script_message_handler_with_reply(app.content, "host", nullptr)) {
    error = "the host bridge could not be registered";
    return false;
  }
  g_signal_connect(app.content, "script-message-with-reply-received::host", G_CALLBACK(onHostCall), &app);

  app.state.reset(new HostState{app.context, app.native, {}, {}, {}, {}});
  app.state->dataFolder = app.dataFolder;
  guardDownloads(app.webContext, app.state->blobSaves);
  app.pdf = std::make_unique<PdfService>(app.pdfBackend, app.context.configuration.productLine);
  app.state->pdf = app.pdf.get();
  // The host's threading rule: each call from the page runs as a task on a worker thread of its own, so that a
  // call that waits for the user (a box, a dialog) never holds up another call; anything that touches GTK, launches
  // a program through GIO or uses the web view runs on the main thread through runOnMainThread (waitForMainThread
  // where the task needs the outcome). The call threads are detached and may outlive the window, so the process
  // ends through endProcess, which runs no destructors under them.
  app.bridge =
      std::make_unique<Bridge>(*app.state, [](std::function<void()> task) { std::thread(std::move(task)).detach(); });
  return true;
}

void closeWindow(Application& app) {
  if (app.closed) return;
  app.closed = true;
  gtk_widget_destroy(GTK_WIDGET(app.window));
}

// How long a close waits for the page to write its last change.
constexpr guint kLastWriteWaitMs = 5000;

// Asks the page to write the change still waiting to be saved; the page's function answers with a promise of
// whether everything is written. A page that has not made the function yet has nothing to write.
constexpr const char* kWriteBeforeClose =
    "const write = window.pelverinCloseFlush; return typeof write === 'function' ? await write() : true;";

void logLine(const Application& app, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", app.context.configuration.productName.c_str(), text.c_str());
  std::fflush(stderr);
}

// The page unloads (its pagehide and beforeunload handlers run), then the web view's "close" destroys the window.
void letPageUnload(Application& app) {
  if (app.lastWriteSettled || app.closed) return;
  app.lastWriteSettled = true;
  webkit_web_view_try_close(app.view);
  // A page that does not answer (a hung web process) must not keep the window open for ever.
  g_timeout_add_seconds(
      3,
      [](gpointer d) -> gboolean {
        closeWindow(*static_cast<Application*>(d));
        return G_SOURCE_REMOVE;
      },
      &app);
}

void onLastWrite(GObject* view, GAsyncResult* result, gpointer data) {
  auto* app = static_cast<Application*>(data);
  GErrorSlot error;
  GPtr<JSCValue> value =
      owned(webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, error.out()));
  if (!app->lastWriteSettled) {
    if (error)
      logLine(*app, std::string("the page could not be asked to write its last changes: ") + error.message());
    else if (!value || !jsc_value_is_boolean(value.get()) || !jsc_value_to_boolean(value.get()))
      logLine(*app, "the page could not write its last changes before the window closed");
  }
  letPageUnload(*app);
}

gboolean onWindowDelete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* app = static_cast<Application*>(data);
  if (app->closing) return TRUE;
  app->closing = true;
  stopAcceptingHandOver();
  webkit_web_view_call_async_javascript_function(app->view, kWriteBeforeClose, -1, nullptr, nullptr, nullptr, nullptr,
                                                 onLastWrite, app);
  g_timeout_add(
      kLastWriteWaitMs,
      [](gpointer d) -> gboolean {
        auto* app = static_cast<Application*>(d);
        if (!app->lastWriteSettled)
          logLine(*app, "the page did not confirm its last write within " + std::to_string(kLastWriteWaitMs / 1000) +
                            " s; closing anyway");
        letPageUnload(*app);
        return G_SOURCE_REMOVE;
      },
      app);
  return TRUE;  // the window goes once the page has written its last change and unloaded
}

// The page's web process ended without being asked (it crashed, ran out of memory or was killed, as happens when
// the disk fills up). The record is on disk up to the page's last write: the page is loaded again once and the
// user is told; a page that stops again soon after is left, so that it does not stop over and over.
constexpr gint64 kPageStopsAgainWithin = 60 * G_USEC_PER_SEC;

void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto* app = static_cast<Application*>(data);
  if (app->closing) {  // nothing is left to wait for
    closeWindow(*app);
    return;
  }
  std::string cause =
      reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "it used more memory than it may" : "it crashed";
  StorageStatus storage = storageStatus(app->dataFolder);
  if (storage.full) cause = "the disk that holds its data, " + storage.folder + ", is full";
  const gint64 now = g_get_monotonic_time();
  const bool again = app->pageStoppedAt != 0 && now - app->pageStoppedAt < kPageStopsAgainWithin;
  app->pageStoppedAt = now;
  MessageBoxRequest box;
  box.title = app->context.configuration.productName;
  box.level = "warning";
  if (again) {
    box.message = "The page of this window stopped unexpectedly again (" + cause +
                  ") and has not been loaded again. Changes made in the last seconds before it stopped may be missing. "
                  "Close the window and start " +
                  box.title + " again.";
  } else {
    box.message = "The page of this window stopped unexpectedly (" + cause +
                  ") and has been loaded again. Changes made in the last seconds before it stopped may be missing.";
    loadPage(*app);
  }
  logLine(*app, box.message);
  // The box waits for its answer on a thread of its own, as the page's boxes do.
  std::thread([app, box] { app->native.messageBox(box); }).detach();
}

// The web view also asks to close when the page's own script calls window.close(); the page cannot close the
// window, so only a close that the user asked for is carried out.
void onViewClose(WebKitWebView*, gpointer data) {
  auto* app = static_cast<Application*>(data);
  if (app->closing) closeWindow(*app);
}

// Closing never asks: a page that asks to stay (a beforeunload handler that cancels the event) would otherwise
// get the web view's "leave this page?" question, which could keep the window open. Leaving is confirmed at once,
// so the page unloads and the window closes.
gboolean onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer) {
  if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) return FALSE;
  webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
  return TRUE;
}

// The main window with its web view, which loads its page from the app's own origin.
bool createMainWindow(Application& app, std::string& error) {
  const WindowSettings& settings = app.context.configuration.windows.at(0);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gboolean automated = FALSE;
#ifdef PELVERIN_PROBE
  automated = probe::automationRequested();
#endif
  // The page's policy, applied as a header would be to the page handed over by `loadPage`.
  const std::string policy = assetPolicy(app.context, "/" + settings.url).value_or("");
  GtkWidget* view =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", app.webContext, "user-content-manager", app.content,
                              "is-controlled-by-automation", automated, "default-content-security-policy",
                              policy.empty() ? nullptr : policy.c_str(), nullptr));
  if (!window || !view) {
    error = "the window or its web view could not be created";
    return false;
  }
  app.window = GTK_WINDOW(window);
  app.view = WEBKIT_WEB_VIEW(view);
  app.native.attach(app.window, app.view);
  app.pdfBackend.attach(app.window, app.view);

  gtk_window_set_title(app.window, settings.title.c_str());
  keepWindowOnScreen(app.window, settings);  // the opening size and minimum, fitted to the monitor's work area
  gtk_window_set_resizable(app.window, settings.resizable);
  if (settings.centre) gtk_window_set_position(app.window, GTK_WIN_POS_CENTER);
  GList* icons = windowIcons(app.context);
  gtk_window_set_icon_list(app.window, icons);  // the window takes its own references to the icons
  g_list_free_full(icons, g_object_unref);

  WebKitSettings* web = webkit_web_view_get_settings(app.view);
  webkit_settings_set_enable_developer_extras(web, settings.devTools);
  webkit_settings_set_javascript_can_open_windows_automatically(web, FALSE);
  webkit_settings_set_allow_file_access_from_file_urls(web, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(web, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(web, FALSE);

#ifdef PELVERIN_PROBE
  probe::attach(app.window, app.view, app.content);  // first, so that it sees each signal before the window does
#endif
  g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), &app);
  g_signal_connect(view, "print", G_CALLBACK(onPrint), &app);
  gtk_drag_dest_unset(view);
  gtk_drag_dest_set(window, GTK_DEST_DEFAULT_ALL, nullptr, 0, GDK_ACTION_COPY);
  gtk_drag_dest_add_uri_targets(window);
  g_signal_connect(window, "drag-data-received", G_CALLBACK(onDrop), &app);
  // Closing the window first has the page write any change still waiting to be saved and waits for it (a few
  // seconds at most), then lets the page unload; the web view's "close" then destroys the window, which ends the
  // loop and the process. Nothing asks the user first.
  g_signal_connect(window, "delete-event", G_CALLBACK(onWindowDelete), &app);
  g_signal_connect(view, "close", G_CALLBACK(onViewClose), &app);
  g_signal_connect(view, "script-dialog", G_CALLBACK(onScriptDialog), nullptr);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), &app);
  // A page loaded again starts afresh: the old page's listeners, menus and images are released.
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                     if (event == WEBKIT_LOAD_COMMITTED) resetPageState(*static_cast<Application*>(data)->state);
                   }),
                   &app);
  g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) {
                     stopAcceptingHandOver();  // a start from now on waits for this process to end
                     gtk_main_quit();
                   }),
                   nullptr);

  gtk_widget_show_all(window);
  gtk_widget_grab_focus(view);
  loadPage(app);
  return true;
}

}  // namespace

void runApplication() {
  // The page scripts of the three host services in their order: the dialog service's, the file service's (it
  // has none) and the opener service's.
  std::vector<std::string> serviceScripts = {dialogInitScript(), linkInitScript()};

  // The context from compiled-in values, built on its own thread with an 8 MiB stack.
  auto* app = new Application{
      std::move(serviceScripts), contextFromLargeStack(), {}, {}, {}, {}, {}};  // lives until the process ends

  markMainThread();
  std::string error;
  if (!buildApplication(*app, error))
    stop("error while running " + app->context.configuration.productName + ": " + error);

  // The main window, created as soon as the event loop runs.
  g_idle_add_full(
      G_PRIORITY_HIGH,
      [](gpointer data) -> gboolean {
        std::string failure;
        if (!createMainWindow(*static_cast<Application*>(data), failure)) stop("Failed to setup app: " + failure);
        return G_SOURCE_REMOVE;
      },
      app, nullptr);

  // The event loop on the main thread, until the window is closed. Calls still waiting for a box end with the
  // process.
  gtk_main();
  // A write still running (a backup whose window was closed) leaves its target as it was, and no temporary file.
  PartialFiles::removeOwn();
  endProcess(EXIT_SUCCESS);
}

}  // namespace pelverin::gtk
