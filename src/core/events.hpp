// Events between host and page: the page listens by name, and whatever is emitted under that name, by the page or
// by the host (a chosen menu item), reaches each of its listeners with a JSON payload.
#pragma once
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace pelverin {

/** The event name the host emits when the user chooses an item of one of the page's menus. */
inline constexpr const char* kMenuItemChosenEvent = "menu-item-chosen";

/** A name of letters, digits and "-", "_", ":", "/", "." (at most 100 characters). */
bool isEventName(std::string_view name);

/** The page's listeners, by id. Safe to use from several threads; cleared when the page is loaded again. */
class EventListeners {
 public:
  /** A new listener of the event; ids are never used twice in a run. */
  long long listen(const std::string& event);
  /** False when the id is not a listener of that event. */
  bool unlisten(const std::string& event, long long id);
  std::vector<long long> listenersOf(const std::string& event) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::map<long long, std::string> listeners_;
  long long next_ = 1;
};

/** The script that hands the event to the page's listeners of the ids (the page-side half of hostApi.event). */
std::string eventDeliveryScript(const std::vector<long long>& ids, const std::string& event,
                                const nlohmann::json& payload);

}  // namespace pelverin
