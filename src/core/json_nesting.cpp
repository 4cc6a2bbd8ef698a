/*
 * Counts open brackets in one pass without recursion, stopping as soon as the limit is passed.
 */
#include "json_nesting.hpp"

namespace pelverin {

bool nestedDeeperThan(std::string_view json, std::size_t limit) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (inString) {
      if (c == '\\')
        ++i;  // the escaped character cannot end the string
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 2, [[1]] passes, while [[[ is reported at its third bracket.
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Without the depth test, a stray closing bracket would wrap the unsigned count to a huge
      // value.
      --depth;
    }
  }
  return false;
}

}  // namespace pelverin
