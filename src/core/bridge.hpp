// The bridge from page calls to host operations. A call is a JSON text {"op": name, "args": {...}}; the answer
// is {"ok":true,"value":...} or {"ok":false,"error":"plain text"}. Each call runs as a task of its own: it is
// checked against the command access table, looked up among the operations and run; every failure is answered
// as a refusal text and never ends the process.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "access.hpp"
#include "operations.hpp"

namespace pelverin {

/** How deeply the lists and objects of a call may nest; no operation takes more than a few levels. */
inline constexpr std::size_t kMaxCallNesting = 64;

class Bridge {
 public:
  using Reply = std::function<void(std::string answer)>;
  using Executor = std::function<void(std::function<void()> task)>;

  Bridge(HostState& state, Executor executor) : state_(state), executor_(std::move(executor)) {}

  /** Handles one call; reply is called exactly once, from the task's thread. */
  void call(const CallSource& source, std::string_view message, Reply reply);

  static std::string okAnswer(const nlohmann::json& value);
  static std::string errorAnswer(const std::string& text);

 private:
  static std::string handle(HostState& state, const CallSource& source, const std::string& message);
  HostState& state_;
  Executor executor_;
};

}  // namespace pelverin
