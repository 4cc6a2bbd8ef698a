// Resources that the page holds by handle (a number): images and menus. The page releases one with
// resourceClose; all are released when the page is loaded again.
#pragma once
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "menus.hpp"

namespace pelverin {

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;  // width × height × 4 bytes, rows top to bottom
};

using Resource = std::variant<Image, Menu>;

/**
 * Safe to use from several threads. One of the menus may be the window's menu bar: every change to it, and its
 * release, goes to the renderer while the table is locked, so the window shows the changes in their order.
 */
class ResourceTable {
 public:
  /** Draws the window's menu bar: the menu and its handle, or nullptr and 0 for none. Must not call the table. */
  using MenuRenderer = std::function<void(long long handle, const Menu* menu)>;

  /** Keeps the resource under a new handle; handles are never used twice in a run. */
  long long add(Resource resource);
  /** Releases it; false when there is no resource with the handle. */
  bool close(long long handle);
  /** Releases every resource. */
  void clear();

  /** Runs f on the resource of the handle and kind T while the table is locked; refuses any other handle. */
  template <typename T, typename F>
  auto with(long long handle, const char* kind, F&& f) {
    std::lock_guard lock(mutex_);
    return f(find<T>(handle, kind));
  }

  /** Changes a menu with f; the window shows the change when the menu is its menu bar. */
  template <typename F>
  auto changeMenu(long long handle, F&& f) {
    std::lock_guard lock(mutex_);
    Menu& menu = find<Menu>(handle, "menu");
    struct Redraw {
      ResourceTable& table;
      long long handle;
      Menu& menu;
      ~Redraw() {
        if (table.windowMenu_ == handle && table.renderer_) table.renderer_(handle, &menu);
      }
    } redraw{*this, handle, menu};
    return f(menu);
  }

  /** Makes the menu the window's menu bar, drawn by the renderer from now on. */
  void setWindowMenu(long long handle, MenuRenderer renderer);

 private:
  template <typename T>
  T& find(long long handle, const char* kind) {
    auto it = resources_.find(handle);
    T* found = it == resources_.end() ? nullptr : std::get_if<T>(&it->second);
    if (!found) throw std::runtime_error("No " + std::string(kind) + " with the handle " + std::to_string(handle));
    return *found;
  }
  void dropWindowMenu();

  std::mutex mutex_;
  std::unordered_map<long long, Resource> resources_;
  long long next_ = 1;
  long long windowMenu_ = 0;
  MenuRenderer renderer_;
};

}  // namespace pelverin
