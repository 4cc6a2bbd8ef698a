// A host for the tests that call the bridge as the page does: the built configuration, the fake native services,
// the operations' state and a bridge that runs each call's task inline, so an answer is there when call returns.
#pragma once
#include <string>
#include <string_view>

#include "core/bridge.hpp"
#include "core/configuration.hpp"
#include "fake_native.hpp"

namespace pelverin::test_support {

struct InlineHost {
  ApplicationContext context = buildApplicationContext();
  FakeNative native;
  HostState state{context, native, {}, {}, {}, {}};
  Bridge bridge{state, [](std::function<void()> task) { task(); }};

  /** The bridge's answer to one message from the app's own page in the main window. */
  std::string answer(std::string_view message) {
    std::string out;
    bridge.call({"main", "app://localhost"}, message, [&](std::string a) { out = std::move(a); });
    return out;
  }
};

}  // namespace pelverin::test_support
