#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pelverin {

/** True when the window may show the address: the app's own origin only ("about:blank" included in the rest). */
bool isAppPageAddress(std::string_view uri);

/** The policy with each hash source appended to its script-src directive (directives are separated by "; "). */
std::string appendScriptHashes(std::string_view policy, const std::vector<std::string>& hashes);

}  // namespace pelverin
