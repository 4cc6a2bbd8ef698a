// A linear scan of a JSON text's nesting, made before the text is parsed: the parser builds nested values by
// recursion, so a call of a few hundred thousand nested lists or objects would exhaust the stack.
#pragma once
#include <cstddef>
#include <string_view>

namespace pelverin {

/** True when lists and objects in the text nest deeper than limit; brackets inside strings do not count. */
bool nestedDeeperThan(std::string_view json, std::size_t limit);

}  // namespace pelverin
