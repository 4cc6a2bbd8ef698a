// Reading and writing whole text files for the page. A write replaces the file atomically: the text goes to a
// temporary file beside the target, which is flushed to disk and then renamed over it, so a failed write leaves
// the old file whole and never a half-written one.
#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace pelverin {

/** A failure to open, read or write a file; what() names the path and gives the system's error. */
struct FileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/** The write(2) call that writeTextFileAtomically uses; replaceable so that tests can make writes fail. */
using WriteCall = std::function<ssize_t(int fd, const void* data, std::size_t size)>;

/**
 * A text file written in pieces that replaces its target whole or not at all. Opening creates a temporary file
 * beside the target; each append writes to it; commit flushes it to disk and renames it over the target. A
 * failure, abandon() or destruction before the commit removes the temporary file and leaves the target as it
 * was. Every failure is thrown as a FileError naming the target.
 */
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::string path, WriteCall write = {});
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void append(std::string_view text);
  void commit();
  void abandon();
  /** For a temporary file that another writer has filled by its name (a download): reopens it by that name
   * and commits it as above. */
  void commitFilledFile();
  const std::string& path() const { return path_; }
  const std::string& temporaryPath() const { return temp_; }

 private:
  [[noreturn]] void fail(int err);
  std::string path_, folder_, temp_;
  WriteCall write_;
  mode_t mode_ = 0644;
  int fd_ = -1;
};

/** Writes the UTF-8 text (no byte-order mark) to path, creating the file or replacing it whole. */
void writeTextFileAtomically(const std::string& path, std::string_view text, const WriteCall& write = {});

/** Reads the whole file. */
std::string readTextFile(const std::string& path);

}  // namespace pelverin
