// Which calls the bridge lets through: the command access table, then the operations that exist.
#include <gtest/gtest.h>

#include <condition_variable>

#include "core/bridge.hpp"
#include "core/configuration.hpp"
#include "core/policy.hpp"
#include "fake_native.hpp"

using namespace pelverin;

// An origin is scheme, host and port in lower case, without path or query. An address with user
// information or without a host gives the empty origin, which matches no page.
TEST(Origin, OfAnAddress) {
  EXPECT_EQ(originOf("app://localhost/index.html"), "app://localhost");
  EXPECT_EQ(originOf("APP://LOCALHOST/x"), "app://localhost");
  // The host counts as a whole: a longer name that merely starts with "localhost" keeps its own,
  // different origin.
  EXPECT_EQ(originOf("app://localhost.evil.example/index.html"), "app://localhost.evil.example");
  EXPECT_EQ(originOf("app://user@localhost/"), "");
  EXPECT_EQ(originOf("about:blank"), "");
  EXPECT_EQ(originOf("https://a.example:8443/p?q"), "https://a.example:8443");
}

TEST(Navigation, TheWindowShowsOnlyTheAppsOwnPage) {
  for (const char* allowed : {"app://localhost/index.html", "app://localhost/", "APP://localhost/index.html#x"})
    EXPECT_TRUE(isAppPageAddress(allowed)) << allowed;
  for (const char* refused :
       {"about:blank", "about:srcdoc", "about:blank#app://localhost", "app://localhost.evil.example/",
        "app://user@localhost/", "data:text/html,<p>x", "javascript:alert(1)", "blob:app://localhost/1",
        "https://example.com/", "file:///etc/passwd", ""})
    EXPECT_FALSE(isAppPageAddress(refused)) << refused;
}

// Sends each case through the bridge and compares the outcome. The cases vary the operation, the
// window's label and the page's origin; one of these being wrong is enough for a refusal.
TEST(CommandAccess, AllowedAndRefusedCalls) {
  const auto context = buildApplicationContext();
  test_support::FakeNative native;
  HostState state{context, native, {}, {}, {}, {}};
  Bridge bridge(state, [](std::function<void()> task) { task(); });  // run tasks inline

  const CallSource app{"main", "app://localhost"};
  struct Case {
    std::string op;
    CallSource source;
    bool ok;
    std::string text;  // the value, or the start of the refusal text
  } cases[] = {
      {"appGetName", app, true, "Pelverin"},
      {"appGetVersion", app, true, "6.3.3"},
      // listed and implemented, refused by its own checks
      {"hostWriteTextFile", app, false, "Forbidden path: /tmp/x"},
      // not listed in the table
      {"hostOpenWithProgram", app, false, "Operation not allowed: hostOpenWithProgram"},
      {"hostWriteFile", app, false, "Operation not allowed: hostWriteFile"},
      {"hostRemove", app, false, "Operation not allowed: hostRemove"},
      {"windowSetSize", app, false, "Operation not allowed: windowSetSize"},
      {"windowClose", app, false, "Operation not allowed: windowClose"},
      {"", app, false, "Operation not allowed: "},
      {"hostRename", app, false, "Operation not allowed: hostRename"},
      {"windowSetTitle", app, false, "Operation not allowed: windowSetTitle"},
      // wrong window or wrong page
      {"appGetName", {"other", "app://localhost"}, false, "Operation not allowed: appGetName"},
      {"appGetName", {"main", "https://evil.example"}, false, "Operation not allowed: appGetName"},
      {"appGetName", {"main", "app://localhost.evil.example"}, false, "Operation not allowed: appGetName"},
      {"appGetName", {"main", ""}, false, "Operation not allowed: appGetName"},
  };
  for (const auto& c : cases) {
    std::string answer;
    // The arguments are the same for all cases. appGetName succeeds although it is sent a path and
    // a text, while hostWriteTextFile names this path in its refusal.
    nlohmann::json call = {{"op", c.op}, {"args", {{"path", "/tmp/x"}, {"text", "t"}}}};
    // The callback has filled the answer by the time call returns, because the bridge's tasks run
    // inline. With a runner that defers them, the parse below would meet an empty text and throw.
    bridge.call(c.source, call.dump(), [&](std::string a) { answer = std::move(a); });
    auto parsed = nlohmann::json::parse(answer);
    // This has to stop the test on a mismatch: the next check picks "value" or "error" by the
    // expected outcome, and reading the absent one as a string would throw.
    ASSERT_EQ(parsed["ok"], c.ok) << c.op << " from " << c.source.window << " " << c.source.pageOrigin << ": "
                                  << answer;
    // Comparing the start alone leaves room for what an operation adds after the path in its
    // refusal.
    EXPECT_TRUE(parsed[c.ok ? "value" : "error"].get<std::string>().starts_with(c.text)) << c.op << ": " << answer;
  }
}

// Checks one direction: a table entry without an implementation fails here, while an operation
// missing from the table does not.
TEST(CommandAccess, EveryListedOperationIsImplemented) {
  const auto& operations = hostOperations();
  for (const auto& entry : commandAccessTable()) EXPECT_TRUE(operations.contains(entry.operation)) << entry.operation;
}

// The messages go wrong at successive depths: no JSON, JSON that is no object, no operation, an
// operation that is a number, arguments that are a list, and finally a single argument of the
// wrong type.
TEST(CommandAccess, MalformedCallsAreRefusedNotFatal) {
  const auto context = buildApplicationContext();
  test_support::FakeNative native;
  HostState state{context, native, {}, {}, {}, {}};
  Bridge bridge(state, [](std::function<void()> task) { task(); });
  for (const char* message : {"", "not json", "[]", R"({"args":{}})", R"({"op":5})",
                              "{\"op\":\"hostOpenUrl\",\"args\":[1]}", R"({"op":"hostOpenUrl","args":{"url":7}})"}) {
    std::string answer;
    // The window and origin are the allowed ones, so the refusal comes from the message and not
    // from its source.
    bridge.call({"main", "app://localhost"}, message, [&](std::string a) { answer = std::move(a); });
    auto parsed = nlohmann::json::parse(answer);
    EXPECT_EQ(parsed["ok"], false) << message;
    EXPECT_TRUE(parsed["error"].is_string()) << message;
  }
}
