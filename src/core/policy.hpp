#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pelverin {

/** The policy with each hash source appended to its script-src directive (directives are separated by "; "). */
std::string appendScriptHashes(std::string_view policy, const std::vector<std::string>& hashes);

}  // namespace pelverin
