// Path helpers for the page: pure text operations on "/"-separated paths. None of them touches the file system.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pelverin {

/** Removes ".", empty and resolvable ".." segments; keeps a leading "/" and a trailing "/"; "" becomes ".". */
std::string normalisePath(std::string_view path);

/** The non-empty parts joined with "/" and normalised; nothing to join gives ".". */
std::string joinPaths(const std::vector<std::string>& parts);

/**
 * The parts resolved from right to left until one is absolute, on top of base (an absolute path) when none is;
 * normalised, without a trailing "/".
 */
std::string resolvePaths(const std::vector<std::string>& parts, std::string_view base);

/** The last segment, trailing "/" ignored; the suffix is removed when it ends the name and is not all of it. */
std::string baseName(std::string_view path, std::string_view suffix = {});

/** Everything before the last segment: "." when there is none, "/" for a segment at the root. */
std::string folderName(std::string_view path);

/** The last segment's extension from its last ".", that included; "" when there is none or the name starts with it. */
std::string extensionName(std::string_view path);

}  // namespace pelverin
