/*
 * Handles "/"-separated paths purely as text. joinPaths and resolvePaths build one string and
 * leave the cleaning to normalisePath, which rebuilds it from segments; baseName and folderName
 * share the bounds found by lastSegment, and extensionName works on baseName's result. Since ".."
 * is resolved without looking at links, a result can differ from where the file system would lead.
 */
#include "paths.hpp"

namespace pelverin {

namespace {

// The segments between the slashes, with "." and empty ones dropped and ".." taken back where it can be.
std::vector<std::string_view> segments(std::string_view path, bool absolute) {
  // The views point into path, so its text must outlive the result.
  std::vector<std::string_view> out;
  std::size_t pos = 0;
  while (pos <= path.size()) {
    std::size_t end = path.find('/', pos);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // The relative "a/../../b" gives "../b", and the absolute "/../b" gives "/b". A ".." that
      // was kept is not taken back by the next one, so "../.." stays whole.
      if (!out.empty() && out.back() != "..")
        out.pop_back();
      else if (!absolute)
        out.push_back(part);  // above the root is the root; a relative path keeps it
      continue;
    }
    out.push_back(part);
  }
  return out;
}

// The end of the last segment and its start, trailing slashes ignored.
std::pair<std::size_t, std::size_t> lastSegment(std::string_view path) {
  std::size_t end = path.size();
  while (end > 0 && path[end - 1] == '/') --end;
  // For "a/b//" end is 3, the slash is found at 1, and the segment is the range from 2 to 3, "b".
  std::size_t start = path.rfind('/', end == 0 ? 0 : end - 1);
  start = (start == std::string_view::npos || end == 0) ? 0 : start + 1;
  return {start, end};
}

}  // namespace

std::string normalisePath(std::string_view path) {
  if (path.empty()) return ".";
  const bool absolute = path.front() == '/';
  const bool trailing = path.back() == '/';
  std::string out = absolute ? "/" : "";
  bool first = true;
  for (auto part : segments(path, absolute)) {
    if (!first) out += '/';
    out += part;
    first = false;
  }
  // Only a relative path that cancels out gets here: "a/.." gives "." and "a/../" gives "./".
  if (out.empty()) return trailing ? "./" : ".";
  if (trailing && out.back() != '/') out += '/';
  return out;
}

std::string joinPaths(const std::vector<std::string>& parts) {
  std::string joined;
  for (const auto& p : parts) {
    if (p.empty()) continue;
    if (!joined.empty()) joined += '/';
    joined += p;
  }
  return normalisePath(joined);
}

std::string resolvePaths(const std::vector<std::string>& parts, std::string_view base) {
  std::string resolved;
  // For "/a", "/c", "d" the loop takes "d", then "/c/d", and stops there without reading "/a".
  for (auto it = parts.rbegin(); it != parts.rend() && (resolved.empty() || resolved.front() != '/'); ++it) {
    if (it->empty()) continue;
    resolved = resolved.empty() ? *it : *it + "/" + resolved;
  }
  if (resolved.empty() || resolved.front() != '/') resolved = std::string(base) + "/" + resolved;
  std::string out = normalisePath(resolved);
  if (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::string baseName(std::string_view path, std::string_view suffix) {
  auto [start, end] = lastSegment(path);
  std::string name(path.substr(start, end - start));
  if (!suffix.empty() && suffix.size() < name.size() &&
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    name.erase(name.size() - suffix.size());
  return name;
}

std::string folderName(std::string_view path) {
  if (path.empty()) return ".";
  auto [start, end] = lastSegment(path);
  if (end == 0) return path.front() == '/' ? "/" : ".";  // only slashes
  if (start == 0) return ".";
  std::size_t folderEnd = start;
  while (folderEnd > 0 && path[folderEnd - 1] == '/') --folderEnd;
  if (folderEnd == 0) return "/";
  return std::string(path.substr(0, folderEnd));
}

std::string extensionName(std::string_view path) {
  std::string name = baseName(path);
  std::size_t dot = name.rfind('.');
  // "a.tar.gz" gives ".gz" and ".profile" gives nothing. The name ".." needs its own test, as its
  // last dot is at 1.
  if (dot == std::string::npos || dot == 0 || name == "..") return "";
  return name.substr(dot);
}

}  // namespace pelverin
