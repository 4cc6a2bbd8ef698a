#include "text_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "partial_files.hpp"
#include "scopes.hpp"

namespace pelverin {

static std::string systemError(int err) { return std::strerror(err); }

AtomicFileWriter::AtomicFileWriter(std::string path, WriteCall write)
    : path_(std::move(path)), write_(std::move(write)) {
  // The system would take the path only up to a NUL byte: another file than the one named.
  if (path_.find('\0') != std::string::npos) fail(EINVAL);
  auto slash = path_.rfind('/');
  folder_ = slash == std::string::npos ? "." : (slash == 0 ? "/" : path_.substr(0, slash));
  std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);

  // Keep the permissions of a file that is replaced; a new file gets the usual rw-r--r--.
  struct stat existing {};
  if (::stat(path_.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) fail(EISDIR);
    mode_ = existing.st_mode & 07777;
  }

  // Temporary files of this program that a process now gone left in the folder go first (see partial_files.hpp).
  PartialFiles::removeStaleIn(folder_);
  std::string tempName = partialFileTemplate(folder_, name);
  std::vector<char> temp(tempName.begin(), tempName.end());
  temp.push_back('\0');
  fd_ = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd_ < 0) fail(errno);
  temp_ = temp.data();
  PartialFiles::made(temp_);
}

AtomicFileWriter::~AtomicFileWriter() { abandon(); }

void AtomicFileWriter::fail(int err) {
  abandon();
  throw FileError("Failed to write the file " + printablePath(path_) + ": " + systemError(err));
}

void AtomicFileWriter::abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    PartialFiles::gone(temp_);
  }
  temp_.clear();
}

void AtomicFileWriter::append(std::string_view text) {
  if (fd_ < 0) fail(EBADF);
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = write_ ? write_(fd_, data, left) : ::write(fd_, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    if (n == 0) fail(EIO);
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

void AtomicFileWriter::commit() {
  if (fd_ < 0) fail(EBADF);
  if (::fchmod(fd_, mode_) != 0) fail(errno);
  if (::fsync(fd_) != 0) fail(errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) fail(errno);
  if (::rename(temp_.c_str(), path_.c_str()) != 0) fail(errno);
  PartialFiles::gone(temp_);
  temp_.clear();
  // Make the rename itself durable.
  int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

void AtomicFileWriter::commitFilledFile() {
  if (fd_ < 0) fail(EBADF);
  // The other writer may have put a new file under the name: what is flushed and renamed is what the name holds.
  ::close(fd_);
  fd_ = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd_ < 0) fail(errno);
  struct stat filled {};
  if (::fstat(fd_, &filled) != 0) fail(errno);
  if (!S_ISREG(filled.st_mode)) fail(EINVAL);
  commit();
}

void writeTextFileAtomically(const std::string& path, std::string_view text, const WriteCall& write) {
  AtomicFileWriter writer(path, write);
  writer.append(text);
  writer.commit();
}

std::string readTextFile(const std::string& path) {
  if (path.find('\0') != std::string::npos)
    throw FileError("Failed to open the file " + printablePath(path) + ": " + systemError(EINVAL));
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileError("Failed to open the file " + printablePath(path) + ": " + systemError(errno));
  std::string out;
  char buf[65536];
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      throw FileError("Failed to read the file " + printablePath(path) + ": " + systemError(err));
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

}  // namespace pelverin
