// The page images that go into a PDF made by the host: their bytes as the page hands them over, checked, and kept
// in files of a private folder until the PDF is written, so that a file of thousands of scans never sits in
// memory whole.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pelverin {

struct JpegInfo {
  int width = 0, height = 0;
  int components = 0;         // 1 grey, 3 colour, 4 CMYK
  bool invertedCmyk = false;  // a CMYK JPEG as Adobe writes it, whose values are stored inverted
};

/** The size and colour components of a baseline or progressive JPEG; nothing when the bytes are no JPEG. */
std::optional<JpegInfo> jpegInfo(std::string_view bytes);

/** 8-bit pixels of an image that is not a JPEG: RGB rows, and an alpha plane when the image has one. */
struct RasterImage {
  int width = 0, height = 0;
  std::string rgb;    // width × height × 3 bytes
  std::string alpha;  // width × height bytes, or empty when opaque
};

/** One stored image, as it is placed into the PDF. */
struct StoredImage {
  int width = 0, height = 0;
  bool jpeg = false;  // the file holds JPEG bytes as they were uploaded (else raw RGB)
  int components = 3;
  bool invertedCmyk = false;
  std::string file;       // JPEG bytes or RGB rows
  std::string alphaFile;  // alpha plane, or empty
};

/** The images of one PDF, by the page's number for each. The folder is removed with the store. */
class ImageStore {
 public:
  /** A new, empty folder under parent. Throws std::runtime_error when it cannot be made. */
  explicit ImageStore(const std::string& parent);
  ~ImageStore();
  ImageStore(const ImageStore&) = delete;
  ImageStore& operator=(const ImageStore&) = delete;

  /** Keeps a JPEG's bytes unchanged. Throws std::runtime_error when they are no JPEG or cannot be written. */
  const StoredImage& addJpeg(std::uint32_t id, std::string_view bytes);
  /** Keeps decoded pixels. */
  const StoredImage& addRaster(std::uint32_t id, const RasterImage& image);
  const StoredImage* find(std::uint32_t id) const;
  const std::string& folder() const { return folder_; }
  std::size_t size() const { return images_.size(); }

 private:
  std::string writeFile(const std::string& name, std::string_view bytes);
  std::string folder_;
  std::map<std::uint32_t, StoredImage> images_;
};

}  // namespace pelverin
