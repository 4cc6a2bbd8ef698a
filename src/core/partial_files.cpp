#include "partial_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>

namespace pelverin {

namespace {

constexpr std::string_view kMark = ".pelverin-partial-";
constexpr const char* kListName = "partial-files";
// A name part kept short enough that the temporary file's name stays within the system's limit of 255 bytes.
constexpr std::size_t kNameKept = 200;

std::mutex mutex;
std::string listPath;          // empty until startIn
std::set<std::string> ownNow;  // this run's temporary files that exist

std::string baseName(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The list holds one path after another, each ended by a NUL byte (a path may hold any other byte).
std::vector<std::string> readList(const std::string& path) {
  std::vector<std::string> paths;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return paths;
  std::string text;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  std::size_t at = 0;
  while (at < text.size()) {
    auto end = text.find('\0', at);
    if (end == std::string::npos) break;  // a last entry cut short by a crash: its file is found by its folder
    if (end > at) paths.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return paths;
}

void writeAll(int fd, const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the list is a help for cleaning up, never a reason for a write to fail
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

void rewriteList() {
  if (listPath.empty()) return;
  int fd = ::open(listPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  std::string text;
  for (const auto& path : ownNow) text += path + '\0';
  writeAll(fd, text);
  ::close(fd);
}

/** Removes the file at path when its name is one of this program's temporary files and it is a plain file. */
void removeIfPartial(const std::string& path) {
  if (!partialFileOwner(baseName(path))) return;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  ::unlink(path.c_str());
}

bool processGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

std::string partialFileTemplate(const std::string& folder, const std::string& name) {
  const std::string kept = name.size() > kNameKept ? name.substr(0, kNameKept) : name;
  return folder + "/." + kept + std::string(kMark) + std::to_string(::getpid()) + "-XXXXXX";
}

std::optional<pid_t> partialFileOwner(std::string_view fileName) {
  // ".<name>.pelverin-partial-<pid>-<six letters or digits>"
  if (fileName.size() < 2 || fileName[0] != '.') return std::nullopt;
  const auto at = fileName.rfind(kMark);
  if (at == std::string_view::npos || at < 2) return std::nullopt;
  const std::string_view rest = fileName.substr(at + kMark.size());
  const auto dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash > 10 || rest.size() != dash + 7) return std::nullopt;
  long long pid = 0;
  for (char c : rest.substr(0, dash)) {
    if (c < '0' || c > '9') return std::nullopt;
    pid = pid * 10 + (c - '0');
  }
  for (char c : rest.substr(dash + 1))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return std::nullopt;
  if (pid <= 0 || pid > 0x7fffffff) return std::nullopt;
  return static_cast<pid_t>(pid);
}

void PartialFiles::startIn(const std::string& dataFolder) {
  std::lock_guard lock(mutex);
  listPath = dataFolder + "/" + kListName;
  // The data folder is this program's alone now: whatever an earlier run listed is a leftover.
  for (const auto& path : readList(listPath)) removeIfPartial(path);
  rewriteList();
}

void PartialFiles::made(const std::string& path) {
  std::lock_guard lock(mutex);
  ownNow.insert(path);
  if (listPath.empty()) return;
  int fd = ::open(listPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  writeAll(fd, path + '\0');
  ::close(fd);
}

void PartialFiles::gone(const std::string& path) {
  std::lock_guard lock(mutex);
  if (ownNow.erase(path) > 0) rewriteList();
}

void PartialFiles::removeOwn() {
  std::lock_guard lock(mutex);
  for (const auto& path : ownNow) removeIfPartial(path);
  ownNow.clear();
  rewriteList();
}

void PartialFiles::removeStaleIn(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const pid_t self = ::getpid();
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    auto owner = partialFileOwner(name);
    if (!owner || *owner == self || !processGone(*owner)) continue;
    struct stat st {};
    if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    ::unlinkat(::dirfd(dir), name.c_str(), 0);
  }
  ::closedir(dir);
}

std::vector<std::string> PartialFiles::listed() {
  std::lock_guard lock(mutex);
  return listPath.empty() ? std::vector<std::string>{} : readList(listPath);
}

}  // namespace pelverin
