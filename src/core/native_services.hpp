// What the host operations need from the desktop: message boxes, file dialogs and the system's handlers for
// URLs and folders. One backend implements it (src/platform/gtk); the tests use a fake.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace pelverin {

struct MessageBoxRequest {
  enum class Buttons { Ok, OkCancel, YesNo };
  Buttons buttons = Buttons::Ok;
  std::string title;    // the caption; the product name when the page gives none
  std::string message;
  std::string level;    // "info", "warning" or "error"
  std::string acceptLabel, rejectLabel;  // empty: the system's own labels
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
};

}  // namespace pelverin
