// Decoding the page's PNG and JPEG images with GdkPixbuf, into RGBA rows.
#include <cstring>
#include <stdexcept>

#include "gobject_ptr.hpp"
#include "native_services_gtk.hpp"

namespace pelverin::gtk {

Image GtkNativeServices::decodeImage(const std::vector<unsigned char>& bytes, ImageFormat format) {
  const char* type = format == ImageFormat::Png ? "png" : "jpeg";
  GErrorSlot error;
  GPtr<GdkPixbufLoader> loader = owned(gdk_pixbuf_loader_new_with_type(type, error.out()));
  const bool written = loader && gdk_pixbuf_loader_write(loader.get(), bytes.data(), bytes.size(), error.out());
  // always closed; an error of the close counts only when the write went through
  const bool closed = loader && gdk_pixbuf_loader_close(loader.get(), written ? error.out() : nullptr);
  GdkPixbuf* pixbuf = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader.get()) : nullptr;
  if (!pixbuf)
    throw std::runtime_error(std::string("The image could not be read: ") + error.message("no picture in it"));
  GPtr<GdkPixbuf> rgba = owned(gdk_pixbuf_add_alpha(pixbuf, FALSE, 0, 0, 0));  // a copy with 4 bytes a pixel
  loader.reset();
  if (!rgba) throw std::runtime_error("The image could not be read: out of memory");
  Image image;
  image.width = gdk_pixbuf_get_width(rgba.get());
  image.height = gdk_pixbuf_get_height(rgba.get());
  const int stride = gdk_pixbuf_get_rowstride(rgba.get());
  const guchar* pixels = gdk_pixbuf_read_pixels(rgba.get());
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  image.rgba.resize(row * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y)
    std::memcpy(image.rgba.data() + row * y, pixels + static_cast<std::size_t>(stride) * y, row);
  return image;
}

}  // namespace pelverin::gtk
