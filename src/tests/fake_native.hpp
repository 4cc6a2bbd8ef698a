// A NativeServices that answers from canned values and records what it was asked.
#pragma once
#include <mutex>
#include <stdexcept>

#include "core/native_services.hpp"

namespace pelverin::test_support {

struct FakeNative final : NativeServices {
  // Guards the recorded lists, since a bridge may run its tasks on several threads at once. Tests
  // read the fields without it, so they should look only after the calls in question have been
  // answered.
  std::mutex mutex;
  bool answer = true;
  // Left empty, it plays a dialog that the user cancelled; openPaths works the same way.
  std::optional<std::string> savePath;
  std::optional<std::vector<std::string>> openPaths;
  std::vector<MessageBoxRequest> boxes;
  std::vector<SaveDialogRequest> saves;
  std::vector<std::string> openedUrls;

  bool messageBox(const MessageBoxRequest& r) override {
    std::lock_guard l(mutex);
    boxes.push_back(r);
    return answer;
  }
  std::optional<std::string> chooseSavePath(const SaveDialogRequest& r) override {
    std::lock_guard l(mutex);
    saves.push_back(r);
    return savePath;
  }
  // Takes no lock and records nothing: openPaths is only read here, so a test must set it before
  // the call.
  std::optional<std::vector<std::string>> chooseOpenPaths(const OpenDialogRequest&) override { return openPaths; }
  void openUrl(const std::string& url) override {
    std::lock_guard l(mutex);
    openedUrls.push_back(url);
  }
  void showInFolder(const std::string& path) override {
    std::lock_guard l(mutex);
    shownInFolder.push_back(path);
  }

  // The window: fixed facts, menus and page scripts recorded; a menu choice can be played back.
  std::vector<std::string> shownInFolder;
  WindowFacts facts;
  int maximizeToggles = 0;
  std::optional<Menu> windowMenu;
  // The callbacks the host last passed in. A test calls them with an item's id to play a choice;
  // they are empty until a menu was set or popped up.
  MenuChoice windowMenuChoice, popupChoice;
  std::vector<std::string> pageScripts;
  Image decodeImage(const std::vector<unsigned char>& bytes, ImageFormat format) override {
    // Stands in for a decoder that fails, so that tests can follow an exception from the native
    // side to the page.
    if (bytes.size() < 16) throw std::runtime_error("The image could not be read: too short");
    // Nothing is decoded. The width tells which format was asked for, 2 for PNG and 3 otherwise,
    // and there are no pixels.
    return Image{format == ImageFormat::Png ? 2 : 3, 1, {}};
  }
  WindowFacts windowFacts() override { return facts; }
  void toggleMaximize() override { facts.maximized = !facts.maximized, ++maximizeToggles; }
  void setWindowMenu(const Menu* menu, MenuChoice choice) override {
    std::lock_guard l(mutex);
    // A null pointer takes the menu bar away. Otherwise the menu is copied, so a test sees the
    // state as of the last call.
    windowMenu = menu ? std::optional<Menu>(*menu) : std::nullopt;
    windowMenuChoice = std::move(choice);
  }
  void popupMenu(const Menu&, double, double, MenuChoice choice) override {
    std::lock_guard l(mutex);
    popupChoice = std::move(choice);
  }
  void runInPage(const std::string& script) override {
    std::lock_guard l(mutex);
    pageScripts.push_back(script);
  }
  // Downloads: what a test makes of each; without one, none starts.
  std::function<void(const std::string& url)> onDownload;
  void download(const std::string& url) override {
    // An empty std::function throws when it is called, so the check is needed for tests that set
    // no handler.
    if (onDownload) onDownload(url);
  }
};

}  // namespace pelverin::test_support
