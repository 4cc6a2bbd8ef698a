// The host operations that the page can call through the bridge, by name.
#pragma once
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "blob_saves.hpp"
#include "configuration.hpp"
#include "events.hpp"
#include "native_services.hpp"
#include "refusal.hpp"
#include "resources.hpp"
#include "scopes.hpp"

namespace pelverin {

class PdfService;

/** What the operations share during a run. */
struct HostState {
  const ApplicationContext& context;
  NativeServices& native;
  FileScope fileScope;
  UrlScope urlScope;
  EventListeners events;      // the page's listeners
  ResourceTable resources;    // the page's images and menus
  PdfService* pdf = nullptr;  // the host's PDF of the printed sheets, where the backend has one
  BlobSaves blobSaves{};      // large texts granted to be saved from a blob of the page
  std::string dataFolder{};   // where the web view keeps the user's data
};

using Operation = std::function<nlohmann::json(const nlohmann::json& args, HostState& state)>;

/**
 * The "path" argument of a file operation, which must lie in the file scope: the resolved path to work on. A path
 * outside the scope is refused, named in its printable form.
 */
std::string scopedPath(const nlohmann::json& args, const char* op, HostState& state);

/** Every implemented operation: the dialog, file and opener services, the application information and the core
 * defaults. */
const std::map<std::string, Operation>& hostOperations();

}  // namespace pelverin
