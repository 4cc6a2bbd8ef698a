// The desktop side of the host operations over GTK: message boxes and file dialogs over the main window, and the
// system's handlers for URLs and folders.
#pragma once
#include <gtk/gtk.h>

#include "core/native_services.hpp"

namespace pelverin::gtk {

class GtkNativeServices final : public NativeServices {
 public:
  void setParent(GtkWindow* parent) { parent_ = parent; }
  bool messageBox(const MessageBoxRequest& request) override;
  std::optional<std::string> chooseSavePath(const SaveDialogRequest& request) override;
  std::optional<std::vector<std::string>> chooseOpenPaths(const OpenDialogRequest& request) override;
  void openUrl(const std::string& url) override;
  void showInFolder(const std::string& path) override;

 private:
  GtkWindow* parent_ = nullptr;  // set on the main thread before the first call can arrive
};

}  // namespace pelverin::gtk
