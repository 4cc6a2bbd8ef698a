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

/** Writes the UTF-8 text (no byte-order mark) to path, creating the file or replacing it whole. */
void writeTextFileAtomically(const std::string& path, std::string_view text, const WriteCall& write = {});

/** Reads the whole file. */
std::string readTextFile(const std::string& path);

}  // namespace pelverin
