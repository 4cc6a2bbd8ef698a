// The GTK side of the host's PDF: WebKit prints the window's page to a file, poppler draws a finished PDF onto
// GTK's print dialog for paper, and gdk-pixbuf decodes images that are not JPEGs.
#pragma once
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "core/pdf_service.hpp"

namespace pelverin::gtk {

/**
 * Answers the page's upload of one page image for the PDF being made: a POST to the app's own origin at
 * /pdf-image?job=<token from hostPdfBegin>&id=<its number> with the image's bytes as the body. Answers the
 * image's size as JSON {width, height}, or a refusal text with status 400.
 */
inline constexpr const char* kPdfImagePath = "/pdf-image";
void serveImageUpload(WebKitURISchemeRequest* request, PdfService& pdf);

class GtkPdfBackend : public PdfBackend {
 public:
  void attach(GtkWindow* window, WebKitWebView* view) {
    window_ = window;
    view_ = view;
  }
  void printPageToPdf(const std::string& path) override;
  bool printOnPaper(const std::string& pdf, const std::string& title) override;
  std::optional<RasterImage> decodeImage(std::string_view bytes) override;
  std::string scratchFolder() override;

 private:
  GtkWindow* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
};

}  // namespace pelverin::gtk
