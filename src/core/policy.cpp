/*
 * Tells whether an address has the app's own origin, and adds script hashes to a policy by copying
 * it directive by directive.
 */
#include "policy.hpp"

#include "access.hpp"
#include "configuration.hpp"

namespace pelverin {

bool isAppPageAddress(std::string_view uri) { return originOf(uri) == kAppOrigin; }

std::string appendScriptHashes(std::string_view policy, const std::vector<std::string>& hashes) {
  std::string out;
  std::size_t pos = 0;
  while (pos <= policy.size()) {
    std::size_t end = policy.find(';', pos);
    if (end == std::string_view::npos) end = policy.size();
    std::string_view directive = policy.substr(pos, end - pos);
    out.append(directive);
    std::string_view trimmed = directive;
    while (!trimmed.empty() && trimmed.front() == ' ') trimmed.remove_prefix(1);
    // The space in the prefix keeps longer names such as script-src-elem from matching. With the
    // hash h, "script-src 'self' ; img-src *" becomes "script-src 'self' h; img-src *".
    if (trimmed == "script-src" || trimmed.starts_with("script-src ")) {
      while (!out.empty() && out.back() == ' ') out.pop_back();
      for (const auto& h : hashes) out.append(" ").append(h);
    }
    if (end == policy.size()) break;
    out.push_back(';');
    pos = end + 1;
  }
  return out;
}

}  // namespace pelverin
