/* The floor for the host's benchmarks: a bare GTK window with a WebKitGTK web view.
 *   host-floor PAGE.html
 *     loads the page from a file and prints "ready" when the load has finished, then quits;
 *   host-floor --app DATA_DIR CACHE_DIR PAGE.html
 *     serves PAGE.html as app://localhost/index.html on the web storage kept in DATA_DIR (as the program does
 *     under its identifier), so that the page reads the program's stores from the program's origin; prints
 *     "ready" when the load has finished, "floor: <text>" for every message the page posts to
 *     window.webkit.messageHandlers.floor, and quits when the page posts "close";
 *   host-floor --print PAGE.html OUT.pdf
 *     loads the page from a file and, once loaded, prints it to OUT.pdf as the program prints its sheets (WebKit's
 *     print to a PDF file, A4 with 12 mm margins); prints "printed <ms>" (from the print's start to its end) and
 *     quits. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <webkit2/webkit2.h>

static gboolean app_mode = FALSE;
static const char *print_to = NULL;
static gint64 print_started = 0;
static gchar *page_text = NULL;
static gsize page_length = 0;

static void on_printed(WebKitPrintOperation *operation, gpointer data) {
  (void)data;
  printf("printed %.0f\n", (double)(g_get_monotonic_time() - print_started) / 1000.0);
  fflush(stdout);
  g_object_unref(operation);
  gtk_main_quit();
}

static void on_print_failed(WebKitPrintOperation *operation, GError *error, gpointer data) {
  (void)operation;
  (void)data;
  fprintf(stderr, "host-floor: printing failed: %s\n", error->message);
  exit(1);
}

/* Prints the page to print_to as the program prints its sheets to a file. */
static void print_page(WebKitWebView *view) {
  WebKitPrintOperation *operation = webkit_print_operation_new(view);
  GtkPageSetup *setup = gtk_page_setup_new();
  GtkPrintSettings *settings = gtk_print_settings_new();
  GtkPaperSize *a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
  gtk_page_setup_set_paper_size(setup, a4);
  gtk_page_setup_set_orientation(setup, GTK_PAGE_ORIENTATION_PORTRAIT);
  gtk_page_setup_set_top_margin(setup, 12.0, GTK_UNIT_MM);
  gtk_page_setup_set_bottom_margin(setup, 12.0, GTK_UNIT_MM);
  gtk_page_setup_set_left_margin(setup, 12.0, GTK_UNIT_MM);
  gtk_page_setup_set_right_margin(setup, 12.0, GTK_UNIT_MM);
  gtk_print_settings_set_paper_size(settings, a4);
  gtk_print_settings_set_orientation(settings, GTK_PAGE_ORIENTATION_PORTRAIT);
  gtk_print_settings_set_scale(settings, 100.0);
  gtk_paper_size_free(a4);
  gtk_print_settings_set_printer(settings, "Print to File");
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  gchar *uri = g_filename_to_uri(print_to, NULL, NULL);
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
  g_free(uri);
  webkit_print_operation_set_page_setup(operation, setup);
  webkit_print_operation_set_print_settings(operation, settings);
  g_object_unref(setup);
  g_object_unref(settings);
  g_signal_connect(operation, "failed", G_CALLBACK(on_print_failed), NULL);
  g_signal_connect(operation, "finished", G_CALLBACK(on_printed), NULL);
  print_started = g_get_monotonic_time();
  webkit_print_operation_print(operation);
}

static void on_load(WebKitWebView *view, WebKitLoadEvent event, gpointer data) {
  (void)view;
  (void)data;
  if (event != WEBKIT_LOAD_FINISHED) return;
  printf("ready\n");
  fflush(stdout);
  if (print_to) {
    print_page(view);
    return;
  }
  if (!app_mode) gtk_main_quit();
}

static void serve(WebKitURISchemeRequest *request, gpointer data) {
  (void)data;
  GInputStream *stream =
      g_memory_input_stream_new_from_data(g_memdup2(page_text, page_length), (gssize)page_length, g_free);
  webkit_uri_scheme_request_finish(request, stream, (gint64)page_length, "text/html");
  g_object_unref(stream);
}

static void on_message(WebKitUserContentManager *manager, WebKitJavascriptResult *result, gpointer data) {
  (void)manager;
  (void)data;
  char *text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
  if (strcmp(text, "close") == 0)
    gtk_main_quit();
  else {
    printf("floor: %s\n", text);
    fflush(stdout);
  }
  g_free(text);
}

int main(int argc, char **argv) {
  app_mode = argc == 5 && strcmp(argv[1], "--app") == 0;
  if (argc == 4 && strcmp(argv[1], "--print") == 0) {
    print_to = argv[3];
    argv[1] = argv[2];
    argc = 2;
  }
  if (argc != 2 && !app_mode) {
    fprintf(stderr,
            "usage: host-floor /path/to/index.html\n       host-floor --app DATA_DIR CACHE_DIR /path/to/page.html\n"
            "       host-floor --print /path/to/page.html /path/to/out.pdf\n");
    return 2;
  }
  gtk_init(&argc, &argv);
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  /* The program's window size; the title lets a benchmark find the window to send it keys. */
  gtk_window_set_default_size(GTK_WINDOW(window), 1440, 900);
  gtk_window_set_title(GTK_WINDOW(window), "Pelverin floor");
  GtkWidget *view;
  if (app_mode) {
    GError *error = NULL;
    if (!g_file_get_contents(argv[4], &page_text, &page_length, &error)) {
      fprintf(stderr, "host-floor: %s\n", error->message);
      return 2;
    }
    WebKitWebsiteDataManager *data =
        webkit_website_data_manager_new("base-data-directory", argv[2], "base-cache-directory", argv[3], NULL);
    WebKitWebContext *context = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    webkit_web_context_register_uri_scheme(context, "app", serve, NULL, NULL);
    WebKitSecurityManager *security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, "app");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "app");
    WebKitUserContentManager *content = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler(content, "floor");
    g_signal_connect(content, "script-message-received::floor", G_CALLBACK(on_message), NULL);
    view =
        GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, NULL));
  } else {
    view = webkit_web_view_new();
  }
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load), NULL);
  gtk_widget_show_all(window);
  if (app_mode) {
    /* Handed over in one piece at the origin's URL, as the program hands over its page: through the scheme
       WebKit reads a response 8 kB at a time, a round trip between the processes for each. */
    GBytes *bytes = g_bytes_new(page_text, page_length);
    webkit_web_view_load_bytes(WEBKIT_WEB_VIEW(view), bytes, "text/html", "UTF-8", "app://localhost/index.html");
    g_bytes_unref(bytes);
  } else {
    gchar *uri = g_filename_to_uri(argv[1], NULL, NULL);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri);
    g_free(uri);
  }
  gtk_main();
  return 0;
}
