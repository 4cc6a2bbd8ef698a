#include "bridge.hpp"

#include <memory>

namespace pelverin {

using nlohmann::json;

std::string Bridge::okAnswer(const json& value) {
  // Text read from a file need not be valid UTF-8; replace what is not rather than fail the answer.
  return json{{"ok", true}, {"value", value}}.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string Bridge::errorAnswer(const std::string& text) {
  return json{{"ok", false}, {"error", text}}.dump(-1, ' ', false, json::error_handler_t::replace);
}

void Bridge::call(const CallSource& source, std::string_view message, Reply reply) {
  json parsed = json::parse(message, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("op") || !parsed["op"].is_string()) {
    reply(errorAnswer("Invalid host call: expected a JSON object with an operation name"));
    return;
  }
  std::string op = parsed["op"].get<std::string>();
  json args = parsed.contains("args") ? parsed["args"] : json::object();

  if (!isCallAllowed(state_.context.accessTable, op, source)) {
    reply(errorAnswer("Operation not allowed: " + op));
    return;
  }
  const auto& operations = hostOperations();
  auto found = operations.find(op);
  if (found == operations.end()) {
    reply(errorAnswer("Operation not found: " + op));
    return;
  }
  const Operation& operation = found->second;
  HostState& state = state_;
  auto answer = std::make_shared<Reply>(std::move(reply));
  try {
    executor_([&operation, &state, op, args = std::move(args), answer] {
      std::string text;
      try {
        text = okAnswer(operation(args, state));
      } catch (const std::exception& e) {
        text = errorAnswer(e.what());
      } catch (...) {
        text = errorAnswer(op + " failed for an unknown reason");
      }
      (*answer)(std::move(text));
    });
  } catch (const std::exception& e) {
    (*answer)(errorAnswer(op + " could not be started: " + e.what()));
  }
}

}  // namespace pelverin
