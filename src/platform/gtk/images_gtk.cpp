// Decoding the page's PNG and JPEG images with GdkPixbuf, into RGBA rows.
#include <cstring>
#include <stdexcept>

#include "native_services_gtk.hpp"

namespace pelverin::gtk {

Image GtkNativeServices::decodeImage(const std::vector<unsigned char>& bytes, ImageFormat format) {
  const char* type = format == ImageFormat::Png ? "png" : "jpeg";
  GError* error = nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(type, &error);
  const bool written = loader && gdk_pixbuf_loader_write(loader, bytes.data(), bytes.size(), &error);
  const bool closed = loader && gdk_pixbuf_loader_close(loader, written ? &error : nullptr);  // always closed
  GdkPixbuf* pixbuf = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  if (!pixbuf) {
    std::string text = std::string("The image could not be read: ") + (error ? error->message : "no picture in it");
    g_clear_error(&error);
    if (loader) g_object_unref(loader);
    throw std::runtime_error(text);
  }
  GdkPixbuf* rgba = gdk_pixbuf_add_alpha(pixbuf, FALSE, 0, 0, 0);  // a copy with 4 bytes a pixel
  g_object_unref(loader);
  if (!rgba) throw std::runtime_error("The image could not be read: out of memory");
  Image image;
  image.width = gdk_pixbuf_get_width(rgba);
  image.height = gdk_pixbuf_get_height(rgba);
  const int stride = gdk_pixbuf_get_rowstride(rgba);
  const guchar* pixels = gdk_pixbuf_read_pixels(rgba);
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  image.rgba.resize(row * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y)
    std::memcpy(image.rgba.data() + row * y, pixels + static_cast<std::size_t>(stride) * y, row);
  g_object_unref(rgba);
  return image;
}

}  // namespace pelverin::gtk
