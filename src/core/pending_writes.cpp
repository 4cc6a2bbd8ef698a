/*
 * Keeps a table of open file writes under rising numbers and passes each piece of text to the
 * writer of its number. The table has one mutex and each entry its own, so slow writing to one
 * file does not hold up the others. An entry's mutex may be held while the table's is taken, as a
 * failed append does; the reverse order could deadlock.
 */
#include "pending_writes.hpp"

#include "scopes.hpp"

namespace pelverin {

std::uint64_t PendingWrites::open(const std::string& path) {
  {
    std::lock_guard lock(mutex_);
    if (open_.size() >= kMaxOpen) throw FileError("Too many files are being written at once; " + printablePath(path) + " was not opened");
  }
  auto entry = std::make_shared<Entry>();
  entry->writer = std::make_unique<AtomicFileWriter>(path);
  std::lock_guard lock(mutex_);
  const std::uint64_t id = next_++;
  open_.emplace(id, std::move(entry));
  return id;
}

std::shared_ptr<PendingWrites::Entry> PendingWrites::find(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  auto it = open_.find(id);
  if (it == open_.end()) throw FileError("No file is being written under the number " + std::to_string(id));
  return it->second;
}

std::shared_ptr<PendingWrites::Entry> PendingWrites::take(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  auto it = open_.find(id);
  if (it == open_.end()) return nullptr;
  auto entry = std::move(it->second);
  open_.erase(it);
  return entry;
}

void PendingWrites::append(std::uint64_t id, std::string_view text) {
  auto entry = find(id);
  std::lock_guard lock(entry->mutex);
  // Another thread may have ended the write between the lookup and this lock, which leaves the
  // entry without a writer.
  if (!entry->writer) throw FileError("No file is being written under the number " + std::to_string(id));
  try {
    entry->writer->append(text);
  } catch (...) {
    take(id);
    entry->writer.reset();  // removes the temporary file
    throw;
  }
}

void PendingWrites::commit(std::uint64_t id) {
  // The number leaves the table first, so even a commit that fails ends the write and cannot be
  // tried again.
  auto entry = take(id);
  if (!entry) throw FileError("No file is being written under the number " + std::to_string(id));
  std::lock_guard lock(entry->mutex);
  if (!entry->writer) throw FileError("No file is being written under the number " + std::to_string(id));
  auto writer = std::move(entry->writer);
  writer->commit();
}

void PendingWrites::abandon(std::uint64_t id) {
  if (auto entry = take(id)) {
    std::lock_guard lock(entry->mutex);
    entry->writer.reset();
  }
}

}  // namespace pelverin
