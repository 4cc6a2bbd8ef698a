// The command access table: the allow list of operations that the page may call, per window, from the app's own
// page only. Whatever it does not list is refused.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pelverin {

struct AccessEntry {
  std::string operation;
  std::string window;  // the label of the one window the entry allows it from
};

using CommandAccessTable = std::vector<AccessEntry>;

/** Where a call comes from: the window's label and the origin of the page shown in it. */
struct CallSource {
  std::string window;
  std::string pageOrigin;
};

CommandAccessTable commandAccessTable();

/** True when an entry allows the operation for the window, and the page is the app's own. */
bool isCallAllowed(const CommandAccessTable& table, std::string_view operation, const CallSource& source);

/** The origin ("scheme://host[:port]") of an absolute URL, lower-cased; empty when it has none. */
std::string originOf(std::string_view url);

}  // namespace pelverin
