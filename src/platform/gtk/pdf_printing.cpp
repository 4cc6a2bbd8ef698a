/*
 * Takes in the page's images over a URI scheme, prints the web view into a PDF file and puts a
 * finished PDF through GTK's print dialog. An upload goes to PdfService::addImage and gets its
 * result or error text as the response. Both print methods block their calling thread in
 * waitForMainThread while the main thread does the work; the outcome comes back as a text, which
 * they turn into a return value or an exception. Decoding an image touches no widget and runs on
 * the calling thread.
 */
#include "pdf_printing.hpp"

#include <poppler.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "gobject_ptr.hpp"
#include "main_thread.hpp"
#include "print_setup.hpp"
#ifdef PELVERIN_PROBE
#include "probe.hpp"
#endif

namespace pelverin::gtk {

namespace {

void answerUpload(WebKitURISchemeRequest* request, int status, const std::string& contentType,
                  const std::string& text) {
  // WebKit may read the response after this function has returned, so the stream gets its own copy
  // of the text and frees it with g_free.
  GPtr<GInputStream> stream = owned(g_memory_input_stream_new_from_data(g_memdup2(text.data(), text.size()),
                                                                        static_cast<gssize>(text.size()), g_free));
  GPtr<WebKitURISchemeResponse> response =
      owned(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(text.size())));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(status),
                                        status == 200 ? "OK" : "Bad Request");
  webkit_uri_scheme_response_set_content_type(response.get(), contentType.c_str());
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// The value of a query parameter of the address, or "".
std::string queryValue(const char* uri, const char* name) {
  // The query stays percent-encoded through this first parse, and g_uri_parse_params decodes each
  // value after splitting. With "job=a%26b" the value is therefore "a&b"; decoding first would cut
  // it at the "&".
  GPtr<GUri> parsed = owned(g_uri_parse(uri, G_URI_FLAGS_ENCODED_QUERY, nullptr));
  std::string value;
  if (parsed && g_uri_get_query(parsed.get())) {
    GPtr<GHashTable> params =
        owned(g_uri_parse_params(g_uri_get_query(parsed.get()), -1, "&", G_URI_PARAMS_NONE, nullptr));
    // The table owns the string found, so it is copied into value before the table is released.
    if (params)
      if (auto* v = static_cast<const char*>(g_hash_table_lookup(params.get(), name))) value = v;
  }
  return value;
}

}  // namespace

// Expects the parameters "job" and "id" in the address and the image's bytes as the body. A
// request without a body reaches addImage with empty bytes. A std::exception from the checks or
// from addImage becomes a 400 answer with its message.
void serveImageUpload(WebKitURISchemeRequest* request, PdfService& pdf) {
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  if (!method || std::strcmp(method, "POST") != 0) {
    answerUpload(request, 400, "text/plain", "A page image is handed over with POST");
    return;
  }
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  std::string token = queryValue(uri, "job");
  char* end = nullptr;
  std::string idText = queryValue(uri, "id");
  unsigned long id = std::strtoul(idText.c_str(), &end, 10);
  std::string bytes;
  if (GPtr<GInputStream> body = owned(webkit_uri_scheme_request_get_http_body(request))) {
    char chunk[65536];
    gssize n;
    while ((n = g_input_stream_read(body.get(), chunk, sizeof chunk, nullptr, nullptr)) > 0)
      bytes.append(chunk, static_cast<std::size_t>(n));
  }
  try {
    // An empty text parses to 0 with end at its terminator, so it needs a test of its own. For
    // "12x" end stops at the "x", and digits too large for the type give ULONG_MAX, which the
    // upper bound refuses.
    if (idText.empty() || *end != '\0' || id > 0xFFFFFF)
      throw std::runtime_error("A page image's number must be from 1 to 16777215");
    auto [width, height] = pdf.addImage(token, static_cast<std::uint32_t>(id), bytes);
    answerUpload(request, 200, "application/json",
                 "{\"width\":" + std::to_string(width) + ",\"height\":" + std::to_string(height) + "}");
  } catch (const std::exception& e) {
    answerUpload(request, 400, "text/plain", e.what());
  }
}

// An empty text stands for success. An exception thrown inside the lambda also reaches the caller,
// through the promise of waitForMainThread. The path must be absolute, as g_filename_to_uri makes
// no URI from a relative one.
void GtkPdfBackend::printPageToPdf(const std::string& path) {
  std::string failure = waitForMainThread<std::string>([this, path](std::function<void(std::string)> deliver) {
    if (!view_) throw std::runtime_error("The window is not ready to print");
    WebKitPrintOperation* operation = webkit_print_operation_new(view_);  // released when it has finished
    GPtr<GtkPageSetup> setup = owned(gtk_page_setup_new());
    GPtr<GtkPrintSettings> settings = owned(gtk_print_settings_new());
    gtk_print_settings_set_printer(settings.get(), "Print to File");
    gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    applySheetGeometry(setup.get(), settings.get());
    webkit_print_operation_set_page_setup(operation, setup.get());
    GPtr<gchar> uri = owned(g_filename_to_uri(path.c_str(), nullptr, nullptr));
    gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, uri.get());
    webkit_print_operation_set_print_settings(operation, settings.get());
    // "failed" comes before "finished"; the first of them answers.
    struct Outcome {
      std::function<void(std::string)> deliver;
      bool answered = false;
      void answer(std::string text) {
        // The promise behind deliver takes one value only, and a second would throw inside a
        // signal handler. After a failure this also keeps the empty text of "finished" from
        // counting.
        if (answered) return;
        answered = true;
        deliver(std::move(text));
      }
    };
    // Lives on the heap because printing goes on after this lambda returns. The "failed" handler
    // only borrows it; the "finished" connection deletes it when the operation goes.
    auto* outcome = new Outcome{std::move(deliver)};
    g_signal_connect(operation, "failed", G_CALLBACK(+[](WebKitPrintOperation*, GError* e, gpointer d) {
                       static_cast<Outcome*>(d)->answer(std::string("Printing the pages failed: ") + e->message);
                     }),
                     outcome);
    g_signal_connect_data(
        operation, "finished", G_CALLBACK(+[](WebKitPrintOperation* op, gpointer d) {
          static_cast<Outcome*>(d)->answer("");
          g_object_unref(op);
        }),
        outcome, [](gpointer d, GClosure*) { delete static_cast<Outcome*>(d); }, G_CONNECT_DEFAULT);
    // Starts printing without a dialog and returns; the outcome arrives through the two signals.
    webkit_print_operation_print(operation);
  });
  if (!failure.empty()) throw std::runtime_error(failure);
}

// Gives true when the job was printed and false when the user cancelled. "printed" and "cancelled"
// are reserved results: other text that is delivered is an error message and is thrown.
bool GtkPdfBackend::printOnPaper(const std::string& pdf, const std::string& title) {
  std::string result = waitForMainThread<std::string>([this, pdf, title](std::function<void(std::string)> deliver) {
    GErrorSlot error;
    GPtr<PopplerDocument> document = owned(poppler_document_new_from_file(
        owned(g_filename_to_uri(pdf.c_str(), nullptr, nullptr)).get(), nullptr, error.out()));
    if (!document) {
      deliver(std::string("The PDF could not be opened for printing: ") + error.message());
      return;
    }
    GPtr<GtkPrintOperation> owner = owned(gtk_print_operation_new());
    GtkPrintOperation* operation = owner.get();
    gtk_print_operation_set_n_pages(operation, poppler_document_get_n_pages(document.get()));
    // Poppler draws in points, 1/72 inch, so with this unit the pages need no scaling: A4's width
    // of 210 mm is 210 / 25.4 * 72, about 595 points.
    gtk_print_operation_set_unit(operation, GTK_UNIT_POINTS);
    gtk_print_operation_set_use_full_page(operation, TRUE);  // the PDF's pages carry their margins already
    if (!title.empty()) gtk_print_operation_set_job_name(operation, title.c_str());
    GPtr<GtkPageSetup> setup = owned(gtk_page_setup_new());
    GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
    gtk_page_setup_set_paper_size(setup.get(), a4);
    gtk_paper_size_free(a4);
    gtk_print_operation_set_default_page_setup(operation, setup.get());
    // The dialog opens as the window's print dialog does: on "Print to File", named after the safety file, with
    // the run's last choices.
    GPtr<GtkPrintSettings> settings = owned(printDialogSettings(title));
    gtk_print_operation_set_print_settings(operation, settings.get());
    g_signal_connect(
        operation, "draw-page", G_CALLBACK(+[](GtkPrintOperation*, GtkPrintContext* context, gint number, gpointer d) {
          // GTK and Poppler both count pages from 0, so the number passes through unchanged. Each
          // call returns a new reference, released after drawing.
          GPtr<PopplerPage> page = owned(poppler_document_get_page(static_cast<PopplerDocument*>(d), number));
          if (!page) return;
          poppler_page_render_for_printing(page.get(), gtk_print_context_get_cairo_context(context));
        }),
        document.get());
    GtkPrintOperationAction action = GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG;
#ifdef PELVERIN_PROBE
    // The window tests print the paper pages to a file instead of a printer.
    probe::reportPrintDialog(settings.get());
    if (const char* file = std::getenv("PELVERIN_PROBE_PAPER")) {
      gtk_print_operation_set_export_filename(operation, file);
      action = GTK_PRINT_OPERATION_ACTION_EXPORT;
    }
#endif
    settings.reset();
    // Returns only when the dialog is closed and the pages are drawn, so the document that
    // "draw-page" borrows outlives its use.
    GtkPrintOperationResult outcome = gtk_print_operation_run(operation, action, window_, error.out());
    // Only an applied run changes the remembered choices. The settings belong to the operation, so
    // they are read before it is released.
    if (outcome == GTK_PRINT_OPERATION_RESULT_APPLY)
      rememberPrintChoices(gtk_print_operation_get_print_settings(operation));
    // The operation goes before the document its handler points to, and both go before deliver
    // wakes the waiting thread.
    owner.reset();
    document.reset();
    if (outcome == GTK_PRINT_OPERATION_RESULT_ERROR) {
      deliver(std::string("Printing failed: ") + error.message());
      return;
    }
    deliver(outcome == GTK_PRINT_OPERATION_RESULT_CANCEL ? "cancelled" : "printed");
  });
  if (result == "printed") return true;
  if (result == "cancelled") return false;
  throw std::runtime_error(result);
}

// Gives tightly packed RGB bytes and, for a picture with transparency, one alpha byte a pixel.
// Bytes that don't decode, or decode to something other than 8-bit RGB, give nullopt.
std::optional<RasterImage> GtkPdfBackend::decodeImage(std::string_view bytes) {
  GPtr<GdkPixbufLoader> loader = owned(gdk_pixbuf_loader_new());
  bool ok = gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), nullptr);
  // The close stands first in the condition so that it runs even after a failed write: a loader
  // must be closed before its last reference goes.
  ok = gdk_pixbuf_loader_close(loader.get(), nullptr) && ok;
  GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader.get()) : nullptr;  // the loader's own
  if (!pixbuf || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB)
    return std::nullopt;
  RasterImage image;
  image.width = gdk_pixbuf_get_width(pixbuf);
  image.height = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
  image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  if (alpha) image.alpha.resize(static_cast<std::size_t>(image.width) * image.height);
  bool opaque = true;
  for (int y = 0; y < image.height; ++y) {
    // Rows may be padded, so they are found by stride, not width: 5 pixels of 3 channels take 15
    // bytes, but the stride may be 16.
    const guchar* row = pixels + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < image.width; ++x) {
      // The output has no padding: at width 5, the pixel x = 2, y = 1 has index 7 and fills rgb
      // bytes 21 to 23.
      std::size_t at = static_cast<std::size_t>(y) * image.width + x;
      std::memcpy(&image.rgb[at * 3], row + x * channels, 3);
      if (alpha) {
        image.alpha[at] = static_cast<char>(row[x * channels + 3]);
        opaque = opaque && row[x * channels + 3] == 255;
      }
    }
  }
  // An alpha channel of nothing but 255 carries no information and is dropped, so an empty alpha
  // means an opaque picture.
  if (opaque) image.alpha.clear();
  return image;
}

std::string GtkPdfBackend::scratchFolder() {
  // Only builds the name and creates nothing. The process id keeps running instances apart:
  // process 4242 gets "pelverin-pdf-4242" in the temporary folder.
  return owned(g_build_filename(g_get_tmp_dir(), ("pelverin-pdf-" + std::to_string(getpid())).c_str(), nullptr)).get();
}

}  // namespace pelverin::gtk
