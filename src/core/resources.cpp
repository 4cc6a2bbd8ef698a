/*
 * Changes the table of the page's resources under its mutex and tells the renderer when a menu
 * becomes the window's menu bar or stops being it.
 */
#include "resources.hpp"

namespace pelverin {

long long ResourceTable::add(Resource resource) {
  std::lock_guard lock(mutex_);
  long long handle = next_++;
  resources_.emplace(handle, std::move(resource));
  return handle;
}

bool ResourceTable::close(long long handle) {
  std::lock_guard lock(mutex_);
  // Done before the erase, while the Menu that the renderer was last given still exists.
  if (windowMenu_ == handle) dropWindowMenu();
  return resources_.erase(handle) > 0;
}

void ResourceTable::clear() {
  std::lock_guard lock(mutex_);
  dropWindowMenu();
  resources_.clear();
}

void ResourceTable::setWindowMenu(long long handle, MenuRenderer renderer) {
  std::lock_guard lock(mutex_);
  // Throws for an unknown handle or an image before the current menu bar is touched.
  Menu& menu = find<Menu>(handle, "menu");
  windowMenu_ = handle;
  renderer_ = std::move(renderer);
  renderer_(handle, &menu);
}

void ResourceTable::dropWindowMenu() {
  if (windowMenu_ == 0) return;
  windowMenu_ = 0;
  if (renderer_) renderer_(0, nullptr);
}

}  // namespace pelverin
