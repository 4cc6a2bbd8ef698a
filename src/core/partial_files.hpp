// The temporary files that the program's writes make beside their targets (a write goes to a temporary file
// that is renamed over the target once it is whole). A write that never ends (the program killed, the machine
// off, the window closed during a backup) leaves its temporary file behind, and the web view's download of a
// backup may even go on filling it after the program has died. So each temporary file has a name that says it is
// this program's and which process made it, and is listed in the data folder while it exists: the next start
// removes every listed file, and a write into a folder removes there the temporary files of processes that are
// gone. A file of any other name is never touched.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace pelverin {

/** The template of a new temporary file beside `path` for mkstemp: ".<name>.pelverin-partial-<pid>-XXXXXX". */
std::string partialFileTemplate(const std::string& folder, const std::string& name);

/** The process that made the temporary file of that name, when the name is one of this program's; else none. */
std::optional<pid_t> partialFileOwner(std::string_view fileName);

/**
 * Keeps the list of this program's temporary files in the data folder. Set up once at start-up, after the
 * program has claimed the data folder; until then (and in tests that never set it up) nothing is listed.
 */
class PartialFiles {
 public:
  /** Takes the data folder for the list and removes every temporary file listed there by an earlier run. */
  static void startIn(const std::string& dataFolder);
  /** A temporary file now exists at path. */
  static void made(const std::string& path);
  /** The temporary file at path is gone (renamed over its target or removed). */
  static void gone(const std::string& path);
  /** Removes the temporary files of this run that still exist (the program is ending). */
  static void removeOwn();
  /** Removes in the folder the temporary files of this program whose process is gone. */
  static void removeStaleIn(const std::string& folder);
  /** The paths listed now (for tests). */
  static std::vector<std::string> listed();
};

}  // namespace pelverin
