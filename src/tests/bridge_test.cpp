// The host operations through the bridge, as the page calls them.
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/bridge.hpp"
#include "core/configuration.hpp"
#include "fake_native.hpp"
#include "test_dir.hpp"

using namespace pelverin;
using nlohmann::json;

namespace {

// A run of the host: its own state (an empty file scope) and a bridge whose tasks run on threads of their own.
struct HostRun {
  // Both references are borrowed, so the context and the fake must outlive the run. The members
  // are initialised in the order they are declared: state takes the two references and bridge
  // takes state, so moving bridge above state would hand it an object not yet built.
  const ApplicationContext& context;
  test_support::FakeNative& native;
  HostState state{context, native, {}, {}, {}, {}};
  // The thread is detached and nothing joins it, so the answer callback is a test's only sign that
  // a call has done its work.
  Bridge bridge{state, [](std::function<void()> task) { std::thread(std::move(task)).detach(); }};

  // Turns the asynchronous bridge call into a blocking one. The callback runs on the task's thread
  // and writes to locals of this function by reference, so the function must not return before the
  // answer is in.
  json call(const std::string& op, const json& args) {
    std::mutex m;
    std::condition_variable cv;
    std::optional<std::string> answer;
    bridge.call({"main", "app://localhost"}, json{{"op", op}, {"args", args}}.dump(), [&](std::string a) {
      std::lock_guard l(m);
      answer = std::move(a);
      // Notifying while the lock is held keeps cv alive: the waiter can see the answer, return and
      // destroy cv only after the callback has let go of m.
      cv.notify_one();
    });
    std::unique_lock l(m);
    // The predicate covers an answer that came before the wait began, when the notification has
    // already gone by, and also wakeups without a cause.
    cv.wait(l, [&] { return answer.has_value(); });
    return json::parse(*answer);
  }
};

// Reads in binary mode so that line endings are compared as they are on disk. A file that can't be
// opened gives "", the same as an empty one.
std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

const ApplicationContext& context() {
  // Built on first use and then shared by the tests in this file. HostRun keeps only a reference,
  // which a static object outlives.
  static const ApplicationContext c = buildApplicationContext();
  return c;
}

}  // namespace

TEST(Operations, BackupRouteSavePickedPathThenWrite) {
  test_support::TestDir dir;
  test_support::FakeNative native;
  const std::string target = dir / "pelverin-backup-2026-12-16.json";
  // The old content is far longer than the new, so a write that did not truncate would leave a
  // tail of 'o' behind and fail the comparison below. The stream is a temporary: it is closed, and
  // its bytes flushed, at the end of this statement.
  std::ofstream(target) << std::string(5000, 'o');  // an older, longer backup at the same place

  HostRun run{context(), native};
  // Writing before the path was picked is refused, naming the path.
  json refused = run.call("hostWriteTextFile", {{"path", target}, {"text", "{}"}});
  EXPECT_FALSE(refused["ok"]);
  EXPECT_NE(refused["error"].get<std::string>().find("Forbidden path: " + target), std::string::npos);

  // The fake dialog answers with this path whatever default name it is asked with. Passing through
  // the dialog is what puts the path into the run's file scope.
  native.savePath = target;
  json filters = json::array({{{"name", "JSON"}, {"extensions", {"json"}}}});
  json picked =
      run.call("hostChooseSavePath", {{"defaultPath", "pelverin-backup-2026-12-16.json"}, {"filters", filters}});
  // Comparing the whole object also proves that the answer has no fields besides ok and value.
  EXPECT_EQ(picked, (json{{"ok", true}, {"value", target}}));
  ASSERT_EQ(native.saves.size(), 1u);
  EXPECT_EQ(native.saves[0].defaultPath, "pelverin-backup-2026-12-16.json");
  ASSERT_EQ(native.saves[0].filters.size(), 1u);
  EXPECT_EQ(native.saves[0].filters[0].name, "JSON");

  EXPECT_EQ(run.call("hostWriteTextFile", {{"path", target}, {"text", "{\"v\":1}"}}),
            (json{{"ok", true}, {"value", nullptr}}));
  EXPECT_EQ(contents(target), "{\"v\":1}");
  // One pick allows repeated writes; the permission is not used up by the first. The read below
  // shows that it covers reading too.
  EXPECT_TRUE(run.call("hostWriteTextFile", {{"path", target}, {"text", "{\"v\":2}"}})["ok"]);  // again, same run
  EXPECT_EQ(contents(target), "{\"v\":2}");
  EXPECT_EQ(run.call("hostReadTextFile", {{"path", target}})["value"], "{\"v\":2}");

  // After a restart the scope is empty again.
  HostRun restarted{context(), native};
  EXPECT_FALSE(restarted.call("hostWriteTextFile", {{"path", target}, {"text", "{}"}})["ok"]);
  // The unchanged content shows that the refusal came before the file was opened for writing,
  // which would have emptied it.
  EXPECT_EQ(contents(target), "{\"v\":2}");
}

TEST(Operations, SaveDialogCancelAndTypedNameWithoutExtension) {
  test_support::TestDir dir;
  test_support::FakeNative native;
  HostRun run{context(), native};
  // savePath is unset, which stands for a cancelled dialog. The page gets a successful answer with
  // the value null, not an error.
  EXPECT_EQ(run.call("hostChooseSavePath", {{"defaultPath", "b.json"}}), (json{{"ok", true}, {"value", nullptr}}));

  native.savePath = dir / "typed-name";
  // With two extensions in the filter the first is the one added: "typed-name" becomes
  // "typed-name.json", not "typed-name.txt".
  json filters = json::array({{{"name", "JSON"}, {"extensions", {"json", "txt"}}}});
  EXPECT_EQ(run.call("hostChooseSavePath", {{"filters", filters}})["value"], dir / "typed-name.json");
  EXPECT_TRUE(run.call("hostWriteTextFile", {{"path", dir / "typed-name.json"}, {"text", "x"}})["ok"]);
  // The scope holds the path as it was answered, with the extension. The name as typed stays
  // forbidden, so the page must use the answer and not its own idea of the name.
  EXPECT_FALSE(run.call("hostWriteTextFile", {{"path", dir / "typed-name"}, {"text", "x"}})["ok"]);

  // A first filter without extensions adds nothing: the chosen path is answered as it is.
  native.savePath = dir / "plain-name";
  json bare = json::array({{{"name", "Any"}, {"extensions", json::array()}}});
  EXPECT_EQ(run.call("hostChooseSavePath", {{"filters", bare}}), (json{{"ok", true}, {"value", dir / "plain-name"}}));
}

TEST(Operations, FailedWriteIsARefusalText) {
  test_support::TestDir dir;
  test_support::FakeNative native;
  HostRun run{context(), native};
  // The folder "gone" is not created, so the path can be picked and enters the scope, yet opening
  // it fails. That separates a failed write from a forbidden path.
  native.savePath = dir / "gone/backup.json";
  run.call("hostChooseSavePath", json::object());
  json answer = run.call("hostWriteTextFile", {{"path", dir / "gone/backup.json"}, {"text", "x"}});
  EXPECT_FALSE(answer["ok"]);
  // The system's reason follows the path, and the page gets it as an ordinary refusal in the error
  // field.
  EXPECT_EQ(answer["error"], "Failed to write the file " + dir / "gone/backup.json" + ": No such file or directory");
}

TEST(Operations, MessageBoxesAndTheirAnswers) {
  test_support::FakeNative native;
  HostRun run{context(), native};
  EXPECT_EQ(run.call("hostShowMessage", {{"message", "Saved."}})["value"], "Ok");
  // The fake gives this one answer to whatever box comes next. A rejected question is the value
  // false, while a plain message answers with the text "Ok".
  native.answer = false;
  EXPECT_EQ(run.call("hostAskOkCancel", {{"message", "Delete?"}, {"title", "Delete"}, {"kind", "warning"}})["value"],
            false);
  native.answer = true;
  EXPECT_EQ(run.call("hostAskYesNo", {{"message", "Go on?"}})["value"], true);
  // An unknown kind and a missing message are both refused while the arguments are checked. The
  // count of three boxes below proves that neither reached the native side.
  EXPECT_FALSE(run.call("hostShowMessage", {{"message", "x"}, {"kind", "loud"}})["ok"]);
  EXPECT_FALSE(run.call("hostShowMessage", json::object())["ok"]);

  ASSERT_EQ(native.boxes.size(), 3u);
  EXPECT_EQ(native.boxes[0].title, "Pelverin");  // the product name when no title is given
  EXPECT_EQ(native.boxes[0].level, "info");
  EXPECT_EQ(native.boxes[0].buttons, MessageBoxRequest::Buttons::Ok);
  EXPECT_EQ(native.boxes[1].title, "Delete");
  EXPECT_EQ(native.boxes[1].level, "warning");
  EXPECT_EQ(native.boxes[1].buttons, MessageBoxRequest::Buttons::OkCancel);
  EXPECT_EQ(native.boxes[2].buttons, MessageBoxRequest::Buttons::YesNo);
}

TEST(Operations, OkCancelDefaultButton) {
  test_support::FakeNative native;
  HostRun run{context(), native};
  // Absent or null: OK is the default, as before; "cancel" makes Enter answer Cancel.
  const std::vector<std::pair<json, bool>> accepted = {{json::object(), false},
                                                       {{{"defaultButton", nullptr}}, false},
                                                       {{{"defaultButton", "ok"}}, false},
                                                       {{{"defaultButton", "cancel"}}, true}};
  for (const auto& [extra, rejectByDefault] : accepted) {
    // The table entry is const, so the message is added to a copy.
    json args = extra;
    args["message"] = "Restoring replaces ALL current data with the backup. Continue?";
    // Emptied on each round so that boxes[0] is the box of this round.
    native.boxes.clear();
    ASSERT_TRUE(run.call("hostAskOkCancel", args)["ok"]) << extra;
    ASSERT_EQ(native.boxes.size(), 1u);
    EXPECT_EQ(native.boxes[0].rejectByDefault, rejectByDefault) << extra;
  }
  native.boxes.clear();
  // Only the exact texts pass: "Cancel" fails on its capital, and "" is not taken as absent.
  // Values that are not text, such as true and 0, get a different reason, so the type is checked
  // before the content.
  const std::vector<std::pair<json, std::string>> refused = {{"Cancel", "defaultButton must be ok or cancel"},
                                                             {"", "defaultButton must be ok or cancel"},
                                                             {"no", "defaultButton must be ok or cancel"},
                                                             {true, "defaultButton must be text"},
                                                             {0, "defaultButton must be text"}};
  for (const auto& [value, why] : refused) {
    json answer = run.call("hostAskOkCancel", {{"message", "Delete?"}, {"defaultButton", value}});
    EXPECT_EQ(answer, (json{{"ok", false}, {"error", "Invalid argument to hostAskOkCancel: " + why}})) << value;
  }
  EXPECT_TRUE(native.boxes.empty());  // a refused call shows no box
}

TEST(Operations, OpenUrlWithinItsScopeOnly) {
  test_support::FakeNative native;
  HostRun run{context(), native};
  EXPECT_TRUE(run.call("hostOpenUrl", {{"url", "https://example.com/help"}})["ok"]);
  EXPECT_TRUE(run.call("hostOpenUrl", {{"url", "mailto:support@pelverin.example"}})["ok"]);
  json refused = run.call("hostOpenUrl", {{"url", "file:///etc/passwd"}});
  EXPECT_EQ(refused["error"], "Opening this URL is not allowed: file:///etc/passwd");
  // The exact list shows that the allowed addresses went through unchanged and in order, and that
  // the file: address did not reach the native side.
  EXPECT_EQ(native.openedUrls,
            (std::vector<std::string>{"https://example.com/help", "mailto:support@pelverin.example"}));
}

TEST(Operations, OpenDialogFolderJoinsWithEverythingBelow) {
  test_support::TestDir dir;
  std::filesystem::create_directories(dir / "docs/sub");
  // Mixes both kinds of line ending. The expected two lines show that "\r\n" and "\n" are each
  // stripped whole, and that the newline at the end does not add an empty third line.
  std::ofstream(dir / "docs/sub/a.txt") << "line 1\r\nline 2\n";
  test_support::FakeNative native;
  HostRun run{context(), native};
  native.openPaths = std::vector<std::string>{dir / "docs"};
  // The fake returns a list with one path, but the page gets the path itself and not a list.
  EXPECT_EQ(run.call("hostChooseOpenPath", {{"directory", true}})["value"], dir / "docs");
  EXPECT_EQ(run.call("hostReadTextFileLines", {{"path", dir / "docs/sub/a.txt"}})["value"], (json{"line 1", "line 2"}));
  // A missing file below the picked folder is answered with false, not refused: the scope depends
  // on the path, not on whether something is there.
  EXPECT_EQ(run.call("hostPathExists", {{"path", dir / "docs/none"}})["value"], false);
  // This path lies beside "docs", not below it, so picking the folder does not open its parent.
  EXPECT_FALSE(run.call("hostReadTextFile", {{"path", dir / "elsewhere.txt"}})["ok"]);
}

TEST(Operations, ManyCallsOutstandingAtOnce) {
  test_support::FakeNative native;
  HostRun run{context(), native};
  std::vector<std::thread> callers;
  // Atomic because sixteen threads add to it, each adding 1 for an answer whose ok is true.
  std::atomic<int> ok{0};
  for (int i = 0; i < 16; ++i)
    callers.emplace_back([&] { ok += run.call("hostShowMessage", {{"message", "m"}})["ok"].get<bool>(); });
  // The threads use run and ok by reference, so they must be joined before the total is read and
  // before either goes out of scope.
  for (auto& t : callers) t.join();
  EXPECT_EQ(ok, 16);
}

TEST(Operations, RefusalNamesAPathWithANulByteWhole) {
  test_support::TestDir dir;
  test_support::FakeNative native;
  HostRun run{context(), native};
  // "a" is exactly what a C function would make of the path used below, since it stops reading at
  // the NUL. Picking it means a check on the shortened path would pass.
  native.savePath = dir / "a";
  run.call("hostChooseSavePath", json::object());  // the part before the NUL is in the scope
  for (const char* op : {"hostWriteTextFile", "hostReadTextFile", "hostPdfSave"}) {
    // The length 8 is needed: built from the bare literal, the string would end at the NUL and
    // hold only "a". With it the string keeps the NUL, ".json" and the closing control byte, which
    // the message shows as \x00 and \x1F.
    json answer = run.call(op, {{"path", dir / std::string("a\0.json\x1f", 8)}, {"text", "x"}});
    EXPECT_EQ(answer["error"], "Forbidden path: " + dir / "a\\x00.json\\x1F" +
                                   " (only files and folders picked in a dialog or dropped on the window can be used)")
        << op;
  }
  // Had the write been done with the path cut at the NUL, it would have created this file.
  EXPECT_FALSE(std::filesystem::exists(dir / "a"));
}
