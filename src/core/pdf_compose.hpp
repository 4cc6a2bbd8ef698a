// Puts the page images into a PDF that was printed with a marker in the place of each of them. A marker is a
// 2 × 2 image whose first pixel carries the image's number and whose other three pixels are fixed; it is drawn
// into the exact box the page image fills. Replacing the marker's image data with the stored image keeps that
// box and the rest of the page as printed, and a JPEG goes in as its own bytes.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "pdf_images.hpp"

namespace pelverin {

/** Thrown when the making of a PDF was cancelled. */
struct PdfCancelled : std::runtime_error {
  PdfCancelled() : std::runtime_error("Making the PDF was cancelled.") {}
};

/** The number a marker's decoded pixels (2 × 2, RGB, 8 bits) carry, or nothing for any other image. */
std::optional<std::uint32_t> markerNumber(std::string_view pixels);

struct ComposeCallbacks {
  std::function<void(int done, int total)> progress;  // pages written of all
  std::function<bool()> cancelled;
};

/** What the written PDF says of itself (its document information); an empty member is left as printed. */
struct PdfDocumentInfo {
  std::string title;     // the name the file is offered under: a viewer shows it as the document's title
  std::string producer;  // the program that made it: its Producer and Creator
};

/**
 * Reads the printed PDF at printed, puts every marked image in and writes the result to out with the document
 * information given. Answers the page count. Throws PdfCancelled, or std::runtime_error with a text for the user.
 */
int composePdf(const std::string& printed, const std::string& out, const ImageStore& images,
               const ComposeCallbacks& callbacks, const PdfDocumentInfo& info = {});

}  // namespace pelverin
