// The data folder's status as the page asks for it, and the cause named for a write into a folder that fails.
#include <gtest/gtest.h>

#include "core/bridge.hpp"
#include "core/configuration.hpp"
#include "core/storage_status.hpp"
#include "fake_native.hpp"
#include "test_dir.hpp"

using namespace pelverin;

TEST(StorageStatus, TheBridgeAnswersWithTheDataFolderAndItsState) {
  test_support::TestDir dir;
  const auto context = buildApplicationContext();
  test_support::FakeNative native;
  HostState state{context, native, {}, {}, {}, {}};
  // A data folder that the web view has not made yet is judged by the folder it will be made in.
  state.dataFolder = dir / "data/com.pelverin.ardensy";
  Bridge bridge(state, [](std::function<void()> task) { task(); });
  std::string answer;
  bridge.call({"main", "app://localhost"}, R"({"op":"hostStorageStatus","args":{}})",
              [&](std::string a) { answer = std::move(a); });
  EXPECT_EQ(
      nlohmann::json::parse(answer),
      (nlohmann::json{{"ok", true}, {"value", {{"folder", state.dataFolder}, {"full", false}, {"readOnly", false}}}}));
}

TEST(StorageStatus, AWriteThatDoesNotFitNamesAFullDisk) {
  test_support::TestDir dir;
  EXPECT_EQ(folderWriteProblem(dir.path.string()), std::nullopt);
  EXPECT_EQ(folderWriteProblem(dir.path.string(), 1024), std::nullopt);
  // More than any disk holds: a failed write whose partial file is gone again still names the cause.
  EXPECT_EQ(folderWriteProblem(dir.path.string(), std::uint64_t(1) << 62), "the disk is full");
  EXPECT_EQ(folderWriteProblem(dir / "not/made/yet", std::uint64_t(1) << 62), "the disk is full");
}
