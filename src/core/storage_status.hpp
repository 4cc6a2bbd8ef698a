// The state of the folder that holds the user's data, or of a folder a file is written to: whether its file
// system is (all but) full and whether it can be written. Read from the file system each time it is asked.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace pelverin {

/** Below this many free bytes a file system counts as full: a write of the record would no longer fit. */
constexpr std::uint64_t kFullDiskMargin = 1024 * 1024;

struct StorageStatus {
  std::string folder;
  bool full = false;      // free space for an ordinary user below kFullDiskMargin
  bool readOnly = false;  // the folder cannot be written, or its file system is mounted read-only
};

/** The status of the folder (of its nearest existing parent while it does not exist yet). */
StorageStatus storageStatus(const std::string& folder);

/** Why writing a file of bytesNeeded bytes (0: unknown) into the folder fails, in the user's words ("the disk is
 * full", "the folder is read-only", "permission denied"); nothing when the folder is writable and has room. A
 * failed write may have removed its partial file already, so the room is judged against the whole file too. */
std::optional<std::string> folderWriteProblem(const std::string& folder, std::uint64_t bytesNeeded = 0);

}  // namespace pelverin
