// Owning pointers for what GLib, GObject and GTK hand over: GPtr<T> releases its value once with the release
// function of the value's type, on every path out of its scope (early returns and exceptions included), so no
// path forgets a free or frees twice. GPtr<gchar> is a text to g_free; the types below with a release function
// of their own have one; every other T is a GObject, released with g_object_unref.
#pragma once
#include <memory>

#include <gio/gio.h>
#include <glib-object.h>
#include <glib.h>

namespace pelverin::gtk {

/** Releases a value with the function `Release`. */
template <auto Release>
struct ReleaseWith {
  template <typename T>
  void operator()(T* value) const noexcept {
    Release(value);
  }
};

template <typename T>
struct GRelease : ReleaseWith<g_object_unref> {};
template <>
struct GRelease<gchar> : ReleaseWith<g_free> {};
template <>
struct GRelease<GError> : ReleaseWith<g_error_free> {};
template <>
struct GRelease<GVariant> : ReleaseWith<g_variant_unref> {};
template <>
struct GRelease<GHashTable> : ReleaseWith<g_hash_table_unref> {};
template <>
struct GRelease<GUri> : ReleaseWith<g_uri_unref> {};

template <typename T>
using GPtr = std::unique_ptr<T, GRelease<T>>;

/** Takes ownership of a value GLib handed over (a null value gives an empty pointer). */
template <typename T>
GPtr<T> owned(T* value) {
  return GPtr<T>(value);
}

/**
 * An error out-parameter that owns what it receives: pass `error.out()` where GLib asks for a GError** (each
 * out() drops an earlier error and starts empty), then read `error` (false when nothing failed). The error is
 * freed when `error` goes out of scope.
 */
class GErrorSlot {
 public:
  GErrorSlot() = default;
  GErrorSlot(const GErrorSlot&) = delete;
  GErrorSlot& operator=(const GErrorSlot&) = delete;
  ~GErrorSlot() { adopt(); }
  GError** out() {
    error_.reset();
    raw_ = nullptr;
    return &raw_;
  }
  GError* get() {
    adopt();
    return error_.get();
  }
  explicit operator bool() { return get() != nullptr; }
  /** The error's message, or `fallback` when nothing failed or it gave none. */
  const char* message(const char* fallback = "") {
    GError* e = get();
    return e && e->message ? e->message : fallback;
  }

 private:
  void adopt() {
    if (raw_) {
      error_.reset(raw_);
      raw_ = nullptr;
    }
  }
  GError* raw_ = nullptr;
  GPtr<GError> error_;
};

}  // namespace pelverin::gtk
