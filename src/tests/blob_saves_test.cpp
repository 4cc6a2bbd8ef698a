// Large texts saved from a blob of the page: only the download that a grant announced, once, into a temporary
// file that replaces the picked file when complete.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/blob_saves.hpp"
#include "inline_host.hpp"
#include "test_dir.hpp"

using namespace pelverin;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

const std::string kBlob = "blob:app://localhost/4a2356bc-6d38-42bd-bc02-490314ac9f31";

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> names(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// The host with a picked path and a download that does what the window's would: claim the grant, begin, write
// the bytes into the destination, then finish, or fail part-way.
struct Host : test_support::InlineHost {
  std::string bytes;                  // what the download writes
  std::optional<std::string> breaks;  // the download fails after writing half, for this reason
  std::vector<std::string> downloads;
  Host() {
    native.onDownload = [this](const std::string& url) {
      downloads.push_back(url);
      auto save = state.blobSaves.claim(url);
      if (!save) return;
      std::string temp;
      try {
        temp = save->begin();
      } catch (const FileError&) {
        return;
      }
      std::ofstream(temp, std::ios::binary | std::ios::trunc) << (breaks ? bytes.substr(0, bytes.size() / 2) : bytes);
      breaks ? save->fail(*breaks) : save->finish();
    };
  }
  void pick(const std::string& path) {
    native.savePath = path;
    answer(json{{"op", "hostChooseSavePath"}, {"args", json::object()}}.dump());
  }
  json save(const std::string& path, const std::string& url = kBlob) {
    return json::parse(
        answer(json{{"op", "hostWriteTextFileFromBlob"}, {"args", {{"path", path}, {"url", url}}}}.dump()));
  }
};

}  // namespace

TEST(BlobSaves, OnlyABlobOfTheAppsOwnPageCanBeGranted) {
  struct Case {
    std::string url;
    bool granted;
  };
  const std::vector<Case> cases = {
      {kBlob, true},
      {"blob:app://localhost/x", true},
      {"blob:https://example.com/4a2356bc-6d38-42bd-bc02-490314ac9f31", false},
      {"blob:app://localhost.example/4a2356bc", false},
      {"blob:app://localhost:8080/4a2356bc", false},
      {"blob:app://user@localhost/4a2356bc", false},
      {"blob:app://localhost/", false},
      {"blob:app://localhost/../etc/passwd", false},
      {"blob:app://localhost/4a2356bc?x=1", false},
      {"blob:app://localhost/4a2356bc#x", false},
      {"blob:app://localhost/4a2356bc'+alert(1)+'", false},
      {"blob:null/4a2356bc", false},
      {"app://localhost/index.html", false},
      {"file:///etc/passwd", false},
      {"", false},
  };
  for (const auto& c : cases) {
    BlobSaves saves;
    EXPECT_EQ(BlobSaves::isAppBlobUrl(c.url), c.granted) << c.url;
    if (c.granted) {
      EXPECT_NE(saves.grant(c.url, "/tmp/b.json"), nullptr) << c.url;
    } else {
      EXPECT_THROW(saves.grant(c.url, "/tmp/b.json"), std::invalid_argument) << c.url;
      EXPECT_FALSE(saves.isGranted(c.url)) << c.url;
    }
  }
}

TEST(BlobSaves, AGrantIsClaimedByOneDownloadOnly) {
  BlobSaves saves;
  EXPECT_EQ(saves.claim(kBlob), nullptr);  // nothing granted: the download is refused
  auto granted = saves.grant(kBlob, "/tmp/b.json");
  EXPECT_THROW(saves.grant(kBlob, "/tmp/other.json"), std::invalid_argument);  // not while one waits
  EXPECT_TRUE(saves.isGranted(kBlob));
  EXPECT_EQ(saves.claim("blob:app://localhost/another"), nullptr);
  EXPECT_EQ(saves.claim(kBlob), granted);
  EXPECT_FALSE(saves.isGranted(kBlob));
  EXPECT_EQ(saves.claim(kBlob), nullptr);  // a second download of the same blob is refused

  // A withdrawn grant is claimed by none.
  auto withdrawn = saves.grant("blob:app://localhost/w", "/tmp/w.json");
  saves.withdraw(*withdrawn);
  EXPECT_EQ(saves.claim("blob:app://localhost/w"), nullptr);
}

TEST(BlobSaves, ASaveBeginsOnlyOnceAndOnlyWhenClaimed) {
  test_support::TestDir dir;
  BlobSaves saves;
  auto unclaimed = saves.grant(kBlob, dir / "b.json");
  EXPECT_THROW(unclaimed->begin(), FileError);
  EXPECT_THROW(unclaimed->wait(), FileError);  // it has failed
  saves.withdraw(*unclaimed);

  auto save = saves.grant(kBlob, dir / "b.json");
  saves.claim(kBlob);
  const std::string temp = save->begin();
  EXPECT_EQ(fs::path(temp).parent_path(), dir.path);  // beside the target, for the rename
  EXPECT_THROW(save->begin(), FileError);
  EXPECT_FALSE(fs::exists(temp));  // the failed save took its temporary file
  EXPECT_EQ(names(dir.path), std::vector<std::string>{});
}

TEST(BlobSaves, TheDownloadedBytesReplaceThePickedFileWhole) {
  test_support::TestDir dir;
  Host host;
  const std::string target = dir / "pelverin-backup.json";
  std::ofstream(target) << std::string(5000, 'o');  // an older, longer backup
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  host.pick(target);
  host.bytes = "{\"caf\xC3\xA9\":\"\xF0\x9F\x98\x80\xEF\xBF\xBD\"," + std::string(3 << 20, 'x') + "}";
  EXPECT_EQ(host.save(target), (json{{"ok", true}, {"value", nullptr}}));
  EXPECT_EQ(contents(target), host.bytes);
  EXPECT_EQ(names(dir.path), std::vector<std::string>{"pelverin-backup.json"});
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(host.downloads, std::vector<std::string>{kBlob});
  EXPECT_FALSE(host.state.blobSaves.isGranted(kBlob));
}

TEST(BlobSaves, AFailedDownloadLeavesTheOldFileAndSaysWhy) {
  test_support::TestDir dir;
  Host host;
  const std::string target = dir / "backup.json";
  std::ofstream(target) << "old backup";
  host.pick(target);
  host.bytes = std::string(1 << 20, 'n');
  host.breaks = "Download was cancelled";
  EXPECT_EQ(host.save(target)["error"], "Failed to write the file " + target + ": Download was cancelled");
  EXPECT_EQ(contents(target), "old backup");
  EXPECT_EQ(names(dir.path), std::vector<std::string>{"backup.json"});

  // A folder that cannot take the file: the save fails before anything is written.
  host.pick(dir / "gone/backup.json");
  host.breaks.reset();
  EXPECT_EQ(host.save(dir / "gone/backup.json")["error"],
            "Failed to write the file " + dir / "gone/backup.json" + ": No such file or directory");
  // A download that finishes having written nothing into its file leaves an empty file, as the blob was.
  host.bytes.clear();
  EXPECT_TRUE(host.save(target)["ok"]);
  EXPECT_EQ(contents(target), "");
}

TEST(BlobSaves, TheOperationRefusesPathsOutsideTheScopeAndOtherUrls) {
  test_support::TestDir dir;
  Host host;
  const std::string target = dir / "backup.json";
  EXPECT_EQ(host.save(target)["error"].get<std::string>().rfind("Forbidden path: " + target, 0), 0u);
  host.pick(target);
  EXPECT_EQ(host.save(target, "file:///etc/passwd")["error"],
            "Only a blob of the app's own page can be saved this way: file:///etc/passwd");
  EXPECT_EQ(host.save(target, "https://example.com/b")["ok"], false);
  EXPECT_TRUE(host.downloads.empty());  // nothing was downloaded for a refused call
  EXPECT_FALSE(fs::exists(target));
}

TEST(BlobSaves, AFilePutUnderTheTemporaryNameIsTheOneCommitted) {
  // A download may write a file of its own and rename it over the destination.
  test_support::TestDir dir;
  const std::string target = dir / "b.json";
  BlobSaves saves;
  auto save = saves.grant(kBlob, target);
  saves.claim(kBlob);
  const std::string temp = save->begin();
  std::ofstream(dir / "partial") << "whole text";
  fs::rename(dir / "partial", temp);
  save->finish();
  save->wait();
  EXPECT_EQ(contents(target), "whole text");
  EXPECT_EQ(names(dir.path), std::vector<std::string>{"b.json"});
}
