// What the host operations need from the desktop: message boxes, file dialogs, the system's handlers for URLs
// and folders, and the window: its state, its menus, decoding images and running the host's scripts in its page.
// One backend implements it (src/platform/gtk); the tests use a fake.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "menus.hpp"
#include "resources.hpp"

namespace pelverin {

struct MessageBoxRequest {
  enum class Buttons { Ok, OkCancel, YesNo };
  Buttons buttons = Buttons::Ok;
  std::string title;  // the caption; the product name when the page gives none
  std::string message;
  std::string level;                     // "info", "warning" or "error"
  std::string acceptLabel, rejectLabel;  // empty: the system's own labels
  bool rejectByDefault = false;          // Enter answers Cancel (or No): accepting then needs a deliberate choice
};

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot
};

struct SaveDialogRequest {
  std::string title;
  std::string defaultPath;  // a file name, or a path whose folder the dialog opens in
  std::vector<FileFilter> filters;
};

struct OpenDialogRequest {
  std::string title;
  std::string defaultPath;
  bool folders = false;
  bool multiple = false;
  std::vector<FileFilter> filters;
};

struct MonitorInfo {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;  // logical pixels on the desktop
  int scaleFactor = 1;
  bool primary = false;
};

/** What the page may read about the window and its web view; sizes and positions in logical pixels. */
struct WindowFacts {
  int width = 0, height = 0, x = 0, y = 0;                  // the window, its position on the desktop
  int viewWidth = 0, viewHeight = 0, viewX = 0, viewY = 0;  // the web view, its position in the window
  int scaleFactor = 1;
  bool maximized = false, minimized = false, fullscreen = false, focused = false, visible = false;
  std::string title;
  std::string theme;  // "light" or "dark"
  std::vector<MonitorInfo> monitors;
};

enum class ImageFormat { Png, Jpeg };

/** Told the id of the item the user chose; called on the thread that runs the window. */
using MenuChoice = std::function<void(const std::string& itemId)>;

/**
 * Each call is made from a worker thread and blocks it until the user has answered; the backend shows the box or
 * dialog from the event loop, which goes on meanwhile. Failures are thrown as std::runtime_error with a text
 * for the page.
 */
class NativeServices {
 public:
  virtual ~NativeServices() = default;
  /** True for OK or Yes; false for Cancel, No, or a box closed otherwise. */
  virtual bool messageBox(const MessageBoxRequest& request) = 0;
  /** The chosen path, or nothing when the user cancelled. */
  virtual std::optional<std::string> chooseSavePath(const SaveDialogRequest& request) = 0;
  /** The chosen paths, or nothing when the user cancelled. */
  virtual std::optional<std::vector<std::string>> chooseOpenPaths(const OpenDialogRequest& request) = 0;
  virtual void openUrl(const std::string& url) = 0;
  virtual void showInFolder(const std::string& path) = 0;

  /** Decodes the bytes; throws when they are not a readable image of the format. */
  virtual Image decodeImage(const std::vector<unsigned char>& bytes, ImageFormat format) = 0;
  virtual WindowFacts windowFacts() = 0;
  virtual void toggleMaximize() = 0;
  /** Shows the menu as the window's menu bar, or none; returns at once and never throws. */
  virtual void setWindowMenu(const Menu* menu, MenuChoice choice) = 0;
  /** Pops the menu up at the point (logical pixels in the web view); returns at once. */
  virtual void popupMenu(const Menu& menu, double x, double y, MenuChoice choice) = 0;
  /** Runs the host's own script in the page shown; returns at once and never throws. */
  virtual void runInPage(const std::string& script) = 0;
  /** Has the page download the URL, a blob of its own that a save was granted for; returns at once. The download
   * claims the grant and then begins, finishes or fails the save. */
  virtual void download(const std::string& url) = 0;
};

}  // namespace pelverin
