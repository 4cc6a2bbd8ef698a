#include "bridge.hpp"

#include <memory>

#include "json_nesting.hpp"

namespace pelverin {

using nlohmann::json;

std::string Bridge::okAnswer(const json& value) {
  // Text read from a file need not be valid UTF-8; replace what is not rather than fail the answer.
  return json{{"ok", true}, {"value", value}}.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string Bridge::errorAnswer(const std::string& text) {
  return json{{"ok", false}, {"error", text}}.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The whole call, the JSON parse included, runs as a task: a large write (a backup of several megabytes) is
// parsed off the thread that runs the window.
void Bridge::call(const CallSource& source, std::string_view message, Reply reply) {
  auto answer = std::make_shared<Reply>(std::move(reply));
  HostState& state = state_;
  try {
    executor_([&state, source, message = std::string(message), answer] { (*answer)(handle(state, source, message)); });
  } catch (const std::exception& e) {
    (*answer)(errorAnswer(std::string("The host call could not be started: ") + e.what()));
  }
}

std::string Bridge::handle(HostState& state, const CallSource& source, const std::string& message) {
  if (nestedDeeperThan(message, kMaxCallNesting))
    return errorAnswer("Invalid host call: its values are nested deeper than " + std::to_string(kMaxCallNesting) +
                       " levels");
  json parsed = json::parse(message, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("op") || !parsed["op"].is_string())
    return errorAnswer("Invalid host call: expected a JSON object with an operation name");
  const std::string op = parsed["op"].get<std::string>();
  json args = parsed.contains("args") ? std::move(parsed["args"]) : json::object();

  if (!isCallAllowed(state.context.accessTable, op, source)) return errorAnswer("Operation not allowed: " + op);
  const auto& operations = hostOperations();
  auto found = operations.find(op);
  if (found == operations.end()) return errorAnswer("Operation not found: " + op);
  try {
    return okAnswer(found->second(args, state));
  } catch (const std::exception& e) {
    return errorAnswer(e.what());
  } catch (...) {
    return errorAnswer(op + " failed for an unknown reason");
  }
}

}  // namespace pelverin
