// The two scopes that limit the host operations: which paths the file operations may touch (fileScope) and
// which URLs hostOpenUrl may hand to the system (urlScope).
#pragma once
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelverin {

/** Lexically normalised absolute path (no ".", "..", repeated or trailing "/"); nothing for a relative path. */
std::optional<std::string> normaliseAbsolutePath(std::string_view path);

/**
 * The path as a refusal or failure text names it: control characters (a NUL byte among them, which would end
 * the text where it stands) are written as \xHH, everything else as it is.
 */
std::string printablePath(std::string_view path);

/** The normalised path with symbolic links resolved as far as the path exists; the rest is appended as is. */
std::string resolveExisting(const std::string& normalised);

/**
 * The paths that the user has given the page during this run: files picked in a dialog, and folders picked or
 * dropped on the window, with everything below them. Paths are kept and compared normalised, absolute and with
 * symbolic links resolved, so ".." and links cannot lead out of a folder, and "/home/a" does not admit
 * "/home/ab". Starts empty; nothing is ever removed. Safe to use from several threads.
 */
class FileScope {
 public:
  void addFile(std::string_view path);
  void addFolder(std::string_view path);
  /** The resolved path to use for the operation, or nothing when the path is not in the scope. */
  std::optional<std::string> check(std::string_view path) const;

 private:
  struct Entry {
    std::string path;
    bool folder;
  };
  void add(std::string_view path, bool folder);
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
};

/** Whole-text match of a pattern in which "*" stands for any run of characters, "/" included. */
bool globMatches(std::string_view pattern, std::string_view text);

/** The URL patterns that hostOpenUrl accepts: mailto:, tel:, http:// and https:// addresses. */
class UrlScope {
 public:
  UrlScope();
  bool allows(std::string_view url) const;
  const std::vector<std::string>& patterns() const { return patterns_; }

 private:
  std::vector<std::string> patterns_;
};

}  // namespace pelverin
