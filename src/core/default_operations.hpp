// The host's core default operations beside the three services: events, images, menus, path helpers, releasing
// resources, and read-only queries of the window and its web view with a maximize toggle.
#pragma once
#include <map>
#include <string>

#include "operations.hpp"

namespace pelverin {

/** Adds them, by name, to the operations. */
void addDefaultOperations(std::map<std::string, Operation>& operations);

/** Emits the event to the page's listeners of its name. */
void emitToPage(HostState& state, const std::string& event, const nlohmann::json& payload);

/** A new page was loaded: the old page's listeners and resources (its menus and images) are released. */
void resetPageState(HostState& state);

}  // namespace pelverin
