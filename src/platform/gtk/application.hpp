// The program over GTK 3 and WebKitGTK 4.1: start-up in a fixed order, the one window with its web view, the
// page served from the app's own origin, and the bridge to the host operations.
#pragma once
#include <string>
#include <vector>

namespace pelverin::gtk {

/** A host service as added to the builder: its name and its page initialisation script (may be empty). */
struct ServiceSpec {
  std::string name;
  std::string initScript;
};

struct ApplicationBuilder {
  std::vector<ServiceSpec> services;  // set up in this order
  ApplicationBuilder& addService(ServiceSpec service) {
    services.push_back(std::move(service));
    return *this;
  }
};

/** The program's entry: never returns; the process ends with the event loop's exit status or a stop message. */
[[noreturn]] void runApplication();

}  // namespace pelverin::gtk
