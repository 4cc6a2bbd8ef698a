/*
 * Holds file operations to the paths the user gave and URLs to a few patterns. FileScope takes a
 * path through the same steps when it is added and when it is checked: normalised as text, then
 * resolved on disk, so both sides compare in one form. The mutex guards the entry list alone; the
 * disk is read before it is taken.
 */
#include "scopes.hpp"

#include "paths.hpp"

#include <climits>
#include <cstdlib>

namespace pelverin {

std::optional<std::string> normaliseAbsolutePath(std::string_view path) {
  if (path.empty() || path.front() != '/') return std::nullopt;
  if (path.find('\0') != std::string_view::npos) return std::nullopt;
  std::string out = normalisePath(path);
  if (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::string printablePath(std::string_view path) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(path.size());
  // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and pass unchanged; a newline
  // becomes \x0A.
  for (unsigned char c : path) {
    if (c < 0x20 || c == 0x7F) {
      out.append("\\x").push_back(digits[c >> 4]);
      out.push_back(digits[c & 0xF]);
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

std::string resolveExisting(const std::string& normalised) {
  // Resolve the longest prefix that exists; append the missing rest (a file that is about to be created).
  std::string head = normalised, tail;
  // With /home/a a link to /data and nothing below it, /home/a/new/x.txt shortens to /home/a while
  // tail grows to /new/x.txt, which gives /data/new/x.txt.
  while (true) {
    char buf[PATH_MAX];
    if (::realpath(head.c_str(), buf)) {
      std::string resolved = buf;
      // The root's own slash is dropped, or the result would start with two.
      if (!tail.empty()) resolved = (resolved == "/" ? "" : resolved) + tail;
      return resolved;
    }
    if (head == "/") return normalised;
    auto slash = head.rfind('/');
    tail = head.substr(slash) + tail;
    head = slash == 0 ? "/" : head.substr(0, slash);
  }
}

void FileScope::add(std::string_view path, bool folder) {
  auto normalised = normaliseAbsolutePath(path);
  if (!normalised) return;
  std::lock_guard lock(mutex_);
  entries_.push_back({resolveExisting(*normalised), folder});
}

void FileScope::addFile(std::string_view path) { add(path, false); }
void FileScope::addFolder(std::string_view path) { add(path, true); }

std::optional<std::string> FileScope::check(std::string_view path) const {
  auto normalised = normaliseAbsolutePath(path);
  if (!normalised) return std::nullopt;
  std::string resolved = resolveExisting(*normalised);
  std::lock_guard lock(mutex_);
  for (const auto& e : entries_) {
    if (resolved == e.path) return resolved;
    if (e.folder) {
      // The root already ends in a slash; a second one would match no resolved path.
      std::string prefix = e.path == "/" ? "/" : e.path + "/";
      if (resolved.size() > prefix.size() && resolved.compare(0, prefix.size(), prefix) == 0) return resolved;
    }
  }
  return std::nullopt;
}

bool globMatches(std::string_view pattern, std::string_view text) {
  // Iterative matcher with backtracking to the last "*": linear in practice, no recursion.
  std::size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      // The last star takes one more character and the rest of the pattern starts over: "*ab" on
      // "aab" fails at the second a, then matches from there.
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

UrlScope::UrlScope() : patterns_{"mailto:*", "tel:*", "http://*", "https://*"} {}

bool UrlScope::allows(std::string_view url) const {
  for (const auto& p : patterns_)
    if (globMatches(p, url)) return true;
  return false;
}

}  // namespace pelverin
