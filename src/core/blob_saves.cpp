/*
 * Hands a page's blob download over to a waiting save. A grant is stored by URL until a download
 * claims it; the download then calls begin and finish or fail, while another thread sits in wait,
 * which commits the file. Each save's flags change under its own mutex and one condition variable
 * announces them. Where both mutexes are needed, the registry's is taken before the save's.
 */
#include "blob_saves.hpp"

#include <stdexcept>

#include "configuration.hpp"
#include "scopes.hpp"

namespace pelverin {

std::string BlobSave::begin() {
  const std::string unexpected = "Failed to write the file " + printablePath(path_) + ": the download was not expected";
  std::unique_lock lock(mutex_);
  if (done_) throw FileError(unexpected);
  const bool again = begun_;
  begun_ = true;
  try {
    // A second beginning means that two downloads write into the one save: neither is trusted.
    if (!claimed_ || again) throw FileError(unexpected);
    writer_ = std::make_unique<AtomicFileWriter>(path_);
    return writer_->temporaryPath();
  } catch (const FileError& e) {
    writer_.reset();
    // settle takes the same mutex, which is not recursive, so it must be released first.
    lock.unlock();
    settle(std::string(e.what()));
    throw;
  }
}

void BlobSave::finish() {
  std::unique_lock lock(mutex_);
  if (done_ || downloaded_) return;
  // Without a writer there is no file to commit, so an end before begin counts as a failure.
  if (!writer_) {
    lock.unlock();
    fail("the download ended before it was written");
    return;
  }
  // Not done yet: this only wakes wait, which commits. From here on a late fail is ignored.
  downloaded_ = true;
  settled_.notify_all();
}

void BlobSave::fail(const std::string& reason) {
  std::unique_lock lock(mutex_);
  if (done_ || downloaded_) return;
  writer_.reset();  // removes the temporary file
  lock.unlock();
  settle("Failed to write the file " + printablePath(path_) + ": " + reason);
}

void BlobSave::settle(std::optional<std::string> failure) {
  std::lock_guard lock(mutex_);
  // The first outcome stands; later ones are dropped.
  if (done_) return;
  done_ = true;
  failure_ = std::move(failure);
  settled_.notify_all();
}

bool BlobSave::waitUntilClaimed(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return settled_.wait_for(lock, timeout, [&] { return claimed_ || done_; });
}

void BlobSave::wait() {
  std::unique_lock lock(mutex_);
  settled_.wait(lock, [&] { return done_ || downloaded_; });
  if (!done_ && writer_) {
    // The flush and the rename happen here, on the waiting thread, not on the thread that runs the window.
    auto writer = std::move(writer_);
    // The writer was moved out under the lock, so only one waiter commits; any other waits below
    // for done_. The lock is released because the commit may be slow and settle needs it.
    lock.unlock();
    std::optional<std::string> failure;
    try {
      writer->commitFilledFile();
    } catch (const FileError& e) {
      failure = e.what();
    }
    writer.reset();
    settle(std::move(failure));
    lock.lock();
  }
  settled_.wait(lock, [&] { return done_; });
  if (failure_) throw FileError(*failure_);
}

bool BlobSaves::isAppBlobUrl(std::string_view url) {
  const std::string prefix = std::string("blob:") + kAppOrigin + "/";
  if (url.substr(0, prefix.size()) != prefix || url.size() == prefix.size()) return false;
  // The rest is the blob's identifier: letters, digits and dashes, nothing that could lead elsewhere.
  for (char c : url.substr(prefix.size()))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-')) return false;
  return true;
}

std::shared_ptr<BlobSave> BlobSaves::grant(const std::string& url, const std::string& path) {
  if (!isAppBlobUrl(url))
    throw std::invalid_argument("Only a blob of the app's own page can be saved this way: " + printablePath(url));
  auto save = std::make_shared<BlobSave>(url, path);
  std::lock_guard lock(mutex_);
  // emplace leaves an existing grant untouched, so a duplicate cannot replace the save that is
  // already waiting.
  if (!granted_.emplace(url, save).second)
    throw std::invalid_argument("This blob is being saved already: " + printablePath(url));
  return save;
}

bool BlobSaves::isGranted(std::string_view url) {
  std::lock_guard lock(mutex_);
  return granted_.find(url) != granted_.end();
}

std::shared_ptr<BlobSave> BlobSaves::claim(std::string_view url) {
  std::lock_guard lock(mutex_);
  auto it = granted_.find(url);
  if (it == granted_.end()) return nullptr;
  auto save = std::move(it->second);
  granted_.erase(it);
  std::lock_guard saveLock(save->mutex_);
  save->claimed_ = true;
  save->settled_.notify_all();
  return save;
}

void BlobSaves::withdraw(const BlobSave& save) {
  std::lock_guard lock(mutex_);
  auto it = granted_.find(save.url());
  // The URL may have been granted anew after this save was claimed, so the entry goes only if it
  // holds this very save.
  if (it != granted_.end() && it->second.get() == &save) granted_.erase(it);
}

}  // namespace pelverin
