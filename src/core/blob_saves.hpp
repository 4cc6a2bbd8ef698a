// Large texts saved from a blob of the page: the page makes a blob of the text and names its URL with the path
// to save it at (a path already in the file scope); the window then downloads exactly that URL, once, into a
// temporary file beside the path, which takes the path's place only when the download has finished whole. The
// text never passes through the bridge's messages. A download that no grant announced is refused.
#pragma once
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "text_files.hpp"

namespace pelverin {

/** One granted save: claimed by one download, which begins, then finishes or fails, once. */
class BlobSave {
 public:
  BlobSave(std::string url, std::string path) : url_(std::move(url)), path_(std::move(path)) {}
  const std::string& url() const { return url_; }
  const std::string& path() const { return path_; }

  /** The download's destination: a new temporary file beside the path. Throws FileError when the save was never
   * claimed, has begun already or cannot make the file; the save has then failed. */
  std::string begin();
  /** The download has written the temporary file whole. */
  void finish();
  /** The download failed: the temporary file goes, the path is left as it was. */
  void fail(const std::string& reason);
  /** Blocks until a download has claimed the save or it has ended; false when neither came in time. */
  bool waitUntilClaimed(std::chrono::milliseconds timeout);
  /** Blocks until the download has finished, then flushes the temporary file and puts it in the path's place
   * (returns), or until the save has failed (throws FileError). */
  void wait();

 private:
  friend class BlobSaves;
  void settle(std::optional<std::string> failure);
  const std::string url_, path_;
  std::mutex mutex_;
  std::condition_variable settled_;
  bool claimed_ = false, begun_ = false, downloaded_ = false, done_ = false;
  std::optional<std::string> failure_;
  std::unique_ptr<AtomicFileWriter> writer_;
};

class BlobSaves {
 public:
  /** True for a blob: URL made by the app's own page. */
  static bool isAppBlobUrl(std::string_view url);

  /** Grants one download of url into path. Throws std::invalid_argument, with the page's text, for any other URL than a
   * blob of the app's page, or for one granted already. */
  std::shared_ptr<BlobSave> grant(const std::string& url, const std::string& path);
  /** True while a grant for url waits for its download (the window lets the page's navigation to it download). */
  bool isGranted(std::string_view url);
  /** The grant for a download of url, taken out so that no other download can use it; null when there is none. */
  std::shared_ptr<BlobSave> claim(std::string_view url);
  /** Takes out the grant of a save that ends before its download claimed it. */
  void withdraw(const BlobSave& save);

 private:
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<BlobSave>, std::less<>> granted_;
};

}  // namespace pelverin
