// A NativeServices that answers from canned values and records what it was asked.
#pragma once
#include <mutex>

#include "core/native_services.hpp"

namespace pelverin::test_support {

struct FakeNative final : NativeServices {
  std::mutex mutex;
  bool answer = true;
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
  std::optional<std::vector<std::string>> chooseOpenPaths(const OpenDialogRequest&) override { return openPaths; }
  void openUrl(const std::string& url) override {
    std::lock_guard l(mutex);
    openedUrls.push_back(url);
  }
  void showInFolder(const std::string&) override {}
};

}  // namespace pelverin::test_support
