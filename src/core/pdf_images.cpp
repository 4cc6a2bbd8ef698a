/*
 * Reads the frame header of a JPEG and keeps page images as files in a private folder, with a map
 * from each number to its description. A JPEG is checked by a walk over its segments and stored
 * byte for byte, while other images arrive as decoded pixels and are written raw. In both cases
 * the file is written before the map entry is set, so a failed write adds no entry. Destroying the
 * store deletes the folder with all files in it.
 */
#include "pdf_images.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace pelverin {

namespace fs = std::filesystem;

// Walks from segment to segment until a start of frame gives the size, without decoding any
// pixels. Running out of bytes before that point gives nothing.
std::optional<JpegInfo> jpegInfo(std::string_view b) {
  auto byte = [&](std::size_t at) { return static_cast<unsigned char>(b[at]); };
  if (b.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return std::nullopt;
  JpegInfo info;
  bool adobe = false;
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (byte(at) != 0xFF) return std::nullopt;
    unsigned char marker = byte(at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    // These markers stand alone with no length field, so reading one would take the bytes of the
    // next marker for a length.
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      at += 2;
      continue;
    }
    // The length is big-endian and counts its own two bytes but not the marker: 00 11 means 17, so
    // the next marker is 19 bytes after this one.
    std::size_t length = (byte(at + 2) << 8) | byte(at + 3);
    if (length < 2 || at + 2 + length > b.size()) return std::nullopt;
    std::size_t body = at + 4;
    if (marker == 0xEE && length >= 14 && b.substr(body, 5) == std::string_view("Adobe", 5)) adobe = true;
    // Start of frame: baseline, extended, progressive or lossless, Huffman or arithmetic coded.
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // Two bytes of length, one of precision, two each of height and width and one for the
      // component count make 8, so the reads below stay inside the segment.
      if (length < 8) return std::nullopt;
      if (byte(body) != 8) return std::nullopt;  // PDF readers take 8-bit JPEGs only
      info.height = (byte(body + 1) << 8) | byte(body + 2);
      info.width = (byte(body + 3) << 8) | byte(body + 4);
      info.components = byte(body + 5);
      if (info.width <= 0 || info.height <= 0) return std::nullopt;
      if (info.components != 1 && info.components != 3 && info.components != 4) return std::nullopt;
      info.invertedCmyk = info.components == 4 && adobe;
      return info;
    }
    if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // scan data before any frame header
    at += 2 + length;
  }
  return std::nullopt;
}

ImageStore::ImageStore(const std::string& parent) {
  std::error_code ec;
  fs::create_directories(parent, ec);
  std::string pattern = (fs::path(parent) / "pdf-images-XXXXXX").string();
  // mkdtemp replaces the six X in the string itself. A failure to create the parent folder also
  // surfaces here, since its error code is not looked at.
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("Could not make a folder for the page images in " + parent + ": " + std::strerror(errno));
  folder_ = pattern;
}

ImageStore::~ImageStore() {
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

std::string ImageStore::writeFile(const std::string& name, std::string_view bytes) {
  std::string path = (fs::path(folder_) / name).string();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the check after it also catches a write that fails only then.
  out.close();
  if (!out) throw std::runtime_error("Could not store a page image in " + folder_ + " (is the disk full?)");
  return path;
}

const StoredImage& ImageStore::addJpeg(std::uint32_t id, std::string_view bytes) {
  auto info = jpegInfo(bytes);
  if (!info) throw std::runtime_error("Page image " + std::to_string(id) + " is not a readable JPEG");
  StoredImage image;
  image.width = info->width;
  image.height = info->height;
  image.jpeg = true;
  image.components = info->components;
  image.invertedCmyk = info->invertedCmyk;
  image.file = writeFile(std::to_string(id) + ".jpg", bytes);
  return images_[id] = image;
}

const StoredImage& ImageStore::addRaster(std::uint32_t id, const RasterImage& raster) {
  StoredImage image;
  image.width = raster.width;
  image.height = raster.height;
  image.file = writeFile(std::to_string(id) + ".rgb", raster.rgb);
  if (!raster.alpha.empty()) image.alphaFile = writeFile(std::to_string(id) + ".alpha", raster.alpha);
  return images_[id] = image;
}

const StoredImage* ImageStore::find(std::uint32_t id) const {
  auto it = images_.find(id);
  return it == images_.end() ? nullptr : &it->second;
}

}  // namespace pelverin
