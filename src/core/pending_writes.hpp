// Text files that the page writes in pieces (a backup of a hundred megabytes goes over in pieces of a few
// megabytes, so that neither side holds another whole copy of it). Each write is opened on a path, appended to
// in order and committed; until the commit the target is untouched, and a write that fails or is abandoned
// leaves nothing behind.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "text_files.hpp"

namespace pelverin {

class PendingWrites {
 public:
  /** How many writes may be open at once; one more is refused until one ends. */
  static constexpr std::size_t kMaxOpen = 16;

  /** Opens a write on the (already scope-checked) path; the answer names it in the other calls. */
  std::uint64_t open(const std::string& path);
  /** Appends the text; a failure abandons the write. */
  void append(std::uint64_t id, std::string_view text);
  /** Flushes the written text and puts it in the place of the target. */
  void commit(std::uint64_t id);
  /** Ends the write without touching the target. Abandoning a write that has already ended does nothing. */
  void abandon(std::uint64_t id);

 private:
  struct Entry {
    std::mutex mutex;
    std::unique_ptr<AtomicFileWriter> writer;
  };
  std::shared_ptr<Entry> find(std::uint64_t id);
  std::shared_ptr<Entry> take(std::uint64_t id);
  std::mutex mutex_;
  std::map<std::uint64_t, std::shared_ptr<Entry>> open_;
  std::uint64_t next_ = 1;
};

}  // namespace pelverin
