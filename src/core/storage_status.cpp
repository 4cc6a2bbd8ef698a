/*
 * Judges a folder by its nearest existing parent: statvfs gives the free space and the read-only
 * flag, access the write permission. Where statvfs fails, access alone decides.
 */
#include "storage_status.hpp"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace pelverin {

namespace fs = std::filesystem;

namespace {

// The folder itself, or the nearest parent that exists: what a write there would land on.
std::string existingFolder(const std::string& folder) {
  fs::path p = fs::path(folder).lexically_normal();
  std::error_code ec;
  while (!p.empty() && !fs::exists(p, ec) && p != p.parent_path()) p = p.parent_path();
  // A missing relative folder such as "data" shortens to an empty path, which stands for the
  // current folder.
  return p.empty() ? std::string(".") : p.string();
}

}  // namespace

StorageStatus storageStatus(const std::string& folder) {
  StorageStatus status;
  status.folder = folder;
  const std::string here = existingFolder(folder);
  struct statvfs fsInfo {};
  if (::statvfs(here.c_str(), &fsInfo) == 0) {
    // Blocks times block size, widened first so the product is 64-bit: 255 blocks of 4096 bytes
    // are 1,044,480, below the margin of 1,048,576, and 256 are not.
    status.full = static_cast<std::uint64_t>(fsInfo.f_bavail) * fsInfo.f_frsize < kFullDiskMargin;
    status.readOnly = (fsInfo.f_flag & ST_RDONLY) != 0;
  }
  if (!status.readOnly && ::access(here.c_str(), W_OK) != 0) status.readOnly = true;
  return status;
}

std::optional<std::string> folderWriteProblem(const std::string& folder, std::uint64_t bytesNeeded) {
  const std::string here = existingFolder(folder);
  struct statvfs fsInfo {};
  if (::statvfs(here.c_str(), &fsInfo) == 0) {
    if ((fsInfo.f_flag & ST_RDONLY) != 0) return "the folder is read-only";
    const std::uint64_t room = static_cast<std::uint64_t>(fsInfo.f_bavail) * fsInfo.f_frsize;
    // With bytesNeeded 0 the margin alone decides.
    if (room < kFullDiskMargin || room < bytesNeeded) return "the disk is full";
  }
  if (::access(here.c_str(), W_OK) != 0) return errno == EROFS ? "the folder is read-only" : "permission denied";
  return std::nullopt;
}

}  // namespace pelverin
