// The desktop side of the host operations over GTK: message boxes and file dialogs over the main window, the
// system's handlers for URLs and folders (native_services_gtk.cpp), the window's state and page scripts
// (window_gtk.cpp), downloads (downloads_gtk.cpp), images (images_gtk.cpp) and menus (menus_gtk.cpp).
#pragma once
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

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

  /** Puts the web view in the window, below the place of a menu bar; sets the parent of boxes and dialogs. */
  void attach(GtkWindow* window, WebKitWebView* view);
  Image decodeImage(const std::vector<unsigned char>& bytes, ImageFormat format) override;
  WindowFacts windowFacts() override;
  void toggleMaximize() override;
  void setWindowMenu(const Menu* menu, MenuChoice choice) override;
  void popupMenu(const Menu& menu, double x, double y, MenuChoice choice) override;
  void runInPage(const std::string& script) override;
  /** Downloads (downloads_gtk.cpp). */
  void download(const std::string& url) override;

 private:
  GtkWindow* parent_ = nullptr;  // set on the main thread before the first call can arrive
  WebKitWebView* view_ = nullptr;
  GtkBox* content_ = nullptr;     // the window's content: the menu bar, when there is one, above the web view
  GtkWidget* menuBar_ = nullptr;  // used on the main thread only
};

}  // namespace pelverin::gtk
