#include "text_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "scopes.hpp"

namespace pelverin {

static std::string systemError(int err) { return std::strerror(err); }

void writeTextFileAtomically(const std::string& path, std::string_view text, const WriteCall& write) {
  auto slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  auto fail = [&](int err) { throw FileError("Failed to write the file " + printablePath(path) + ": " + systemError(err)); };
  // The system would take the path only up to a NUL byte: another file than the one named.
  if (path.find('\0') != std::string::npos) fail(EINVAL);

  // Keep the permissions of a file that is replaced; a new file gets the usual rw-r--r--.
  mode_t mode = 0644;
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) fail(EISDIR);
    mode = existing.st_mode & 07777;
  }

  std::string tempName = folder + "/." + name + ".XXXXXX";
  std::vector<char> temp(tempName.begin(), tempName.end());
  temp.push_back('\0');
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) fail(errno);

  auto abandon = [&](int err) {
    ::close(fd);
    ::unlink(temp.data());
    fail(err);
  };
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = write ? write(fd, data, left) : ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      abandon(errno);
    }
    if (n == 0) abandon(EIO);
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fchmod(fd, mode) != 0) abandon(errno);
  if (::fsync(fd) != 0) abandon(errno);
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(temp.data());
    fail(err);
  }
  if (::rename(temp.data(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.data());
    fail(err);
  }
  // Make the rename itself durable.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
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
