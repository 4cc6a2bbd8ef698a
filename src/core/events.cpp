/*
 * Keeps the page's listeners as a map from id to event name behind one mutex, and writes the
 * script that hands an event to them. To deliver, a caller first collects the ids of an event's
 * listeners and then builds the script from them; the lock is not held in between.
 */
#include "events.hpp"

namespace pelverin {

using nlohmann::json;

bool isEventName(std::string_view name) {
  if (name.empty() || name.size() > 100) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == ':' || c == '/' || c == '.';
    if (!ok) return false;
  }
  return true;
}

long long EventListeners::listen(const std::string& event) {
  std::lock_guard lock(mutex_);
  long long id = next_++;
  listeners_[id] = event;
  return id;
}

bool EventListeners::unlisten(const std::string& event, long long id) {
  std::lock_guard lock(mutex_);
  auto it = listeners_.find(id);
  if (it == listeners_.end() || it->second != event) return false;
  listeners_.erase(it);
  return true;
}

std::vector<long long> EventListeners::listenersOf(const std::string& event) const {
  std::lock_guard lock(mutex_);
  std::vector<long long> ids;
  // The map is ordered by id, so listeners come out in the order they were added.
  for (const auto& [id, name] : listeners_)
    if (name == event) ids.push_back(id);
  return ids;
}

void EventListeners::clear() {
  std::lock_guard lock(mutex_);
  // next_ is left alone, which keeps ids unique across page loads.
  listeners_.clear();
}

std::string eventDeliveryScript(const std::vector<long long>& ids, const std::string& event, const json& payload) {
  // ASCII-only JSON is a valid script expression whatever the payload holds.
  const auto text = [](const json& v) { return v.dump(-1, ' ', true, json::error_handler_t::replace); };
  // The first half makes the script do nothing in a page that has not defined the function.
  // Invalid UTF-8 in the texts is replaced and does not throw.
  return "window.__hostApiDeliver && window.__hostApiDeliver(" + text(ids) + ", " + text(event) + ", " + text(payload) +
         ");";
}

}  // namespace pelverin
