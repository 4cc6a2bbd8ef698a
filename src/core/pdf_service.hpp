// The host's PDF of the printed sheets: the page hands over its page images, the window prints its sheets with
// a marker in each image's place, and the images go into those places as they are (see pdf_compose.hpp). One
// PDF is made at a time; its progress can be asked for and it can be cancelled.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "pdf_images.hpp"

namespace pelverin {

/** What the desktop does for the PDF: printing the window's page to a file, paper printing, decoding images. */
class PdfBackend {
 public:
  virtual ~PdfBackend() = default;
  /** Prints the page shown in the window to a PDF file at path. Blocks the calling worker thread until done. */
  virtual void printPageToPdf(const std::string& path) = 0;
  /** Sends a PDF's pages to a printer through the system's print dialog; false when the user cancelled. */
  virtual bool printOnPaper(const std::string& pdf, const std::string& title) = 0;
  /** The pixels of an image in another format than JPEG (PNG, for instance), or nothing when unreadable. */
  virtual std::optional<RasterImage> decodeImage(std::string_view bytes) = 0;
  /** A folder for the working files. */
  virtual std::string scratchFolder() = 0;
};

struct PdfProgress {
  std::string stage;  // "idle", "images", "layout", "pages"
  int done = 0, total = 0;
};

class PdfService {
 public:
  /** The PDFs made name the producer (the product line) as the program that made them. */
  PdfService(PdfBackend& backend, std::string producer) : backend_(backend), producer_(std::move(producer)) {}
  /**
   * Starts a new PDF: the images handed over for an earlier one are dropped. Answers the new PDF's token, which
   * the page sends with each image it hands over.
   */
  std::string begin();
  /**
   * Keeps the page image with this number (its bytes as stored, JPEG or another image format) for the PDF the
   * token names; answers its width and height in pixels.
   */
  std::pair<int, int> addImage(const std::string& token, std::uint32_t number, std::string_view bytes);
  /**
   * Makes the PDF, titled with the title, and writes it to path (replacing a file there only once it is whole);
   * answers the page count.
   */
  int save(const std::string& path, const std::string& title);
  /** Makes the PDF and sends it to the printer as a job of that title; false when the user cancelled the dialog. */
  bool print(const std::string& title);
  PdfProgress progress() const;
  void cancel() { cancelled_ = true; }

 private:
  // Prints and composes into out, titled with the title; answers the page count.
  int make(const std::string& out, const std::string& title);
  PdfBackend& backend_;
  const std::string producer_;
  mutable std::mutex mutex_;
  std::shared_ptr<ImageStore> store_;
  std::string token_;
  std::string stage_ = "idle";
  int done_ = 0, total_ = 0;
  std::atomic<bool> busy_{false};
  std::atomic<bool> cancelled_{false};
};

}  // namespace pelverin
