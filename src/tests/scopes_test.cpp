// The file scope and the URL scope.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/scopes.hpp"
#include "test_dir.hpp"

using namespace pelverin;
namespace fs = std::filesystem;

TEST(PathNormalising, Cases) {
  struct Case {
    const char* in;
    std::optional<std::string> out;
  } cases[] = {
      {"/a/b", "/a/b"}, {"/a//b/", "/a/b"},    {"/a/./b", "/a/b"},    {"/a/b/../c", "/a/c"}, {"/../../etc", "/etc"},
      {"/", "/"},       {"a/b", std::nullopt}, {"./a", std::nullopt}, {"", std::nullopt},    {"~/a", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(normaliseAbsolutePath(c.in), c.out) << c.in;
}

TEST(FileScope, StartsEmpty) {
  FileScope scope;
  EXPECT_FALSE(scope.check("/tmp/backup.json"));
  EXPECT_FALSE(scope.check("/"));
}

TEST(FileScope, PickedFilesAndDroppedFolders) {
  test_support::TestDir dir;
  fs::create_directories(dir / "a/sub");
  fs::create_directories(dir / "ab");
  fs::create_directories(dir / "outside");
  std::ofstream(dir / "outside/secret.txt") << "s";
  fs::create_symlink(dir / "outside", dir / "a/link-out");  // a link inside the folder that leads out of it
  fs::create_symlink(dir / "a", dir / "alias");             // another name for the folder
  std::ofstream(dir / "file.json") << "{}";

  FileScope scope;
  scope.addFolder(dir / "a");
  scope.addFile(dir / "file.json");
  scope.addFile(dir / "new/backup.json");  // a picked file that does not exist yet

  struct Case {
    std::string path;
    bool allowed;
  } cases[] = {
      {dir / "a/x.json", true},
      {dir / "a/sub/deep/x.json", true},
      {dir / "a", true},
      {dir / "a/", true},
      {dir / "alias/x.json", true},     // resolves into the folder
      {dir / "ab/x.json", false},       // "/a" is not a prefix of "/ab"
      {dir / "a/../ab/x.json", false},  // ".." leads out
      {dir / "a/sub/../../outside/secret.txt", false},
      {dir / "a/link-out/secret.txt", false},  // the link leads out
      {dir / "file.json", true},
      {dir / "./file.json", true},
      {dir / "file.json/x", false},  // a file does not admit what lies "below" it
      {dir / "other.json", false},   // a picked file does not open its folder
      {dir / "new/backup.json", true},
      {dir / "new/other.json", false},
      {"relative/a/x.json", false},
      {"a/x.json", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(scope.check(c.path).has_value(), c.allowed) << c.path;
  // The answer is the resolved path, so the operation works on what was checked.
  EXPECT_EQ(scope.check(dir / "alias/x.json"), dir / "a/x.json");
}

TEST(FileScope, FileReplacedByALinkAfterPickingIsRefused) {
  test_support::TestDir dir;
  std::ofstream(dir / "picked.json") << "{}";
  fs::create_directories(dir / "elsewhere");
  FileScope scope;
  scope.addFile(dir / "picked.json");
  fs::remove(dir / "picked.json");
  fs::create_symlink(dir / "elsewhere/target.txt", dir / "picked.json");
  std::ofstream(dir / "elsewhere/target.txt") << "x";
  EXPECT_FALSE(scope.check(dir / "picked.json"));
}

TEST(UrlScope, Cases) {
  UrlScope scope;
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://example.com/a?b#c", true},
      {"http://example.com", true},
      {"mailto:support@pelverin.example", true},
      {"tel:+27115550100", true},
      {"https://", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"data:text/html,x", false},
      {"ftp://example.com", false},
      {"app://localhost/index.html", false},
      {" https://example.com", false},
      {"HTTPS://EXAMPLE.COM", false},
      {"https:example.com", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(scope.allows(c.url), c.allowed) << c.url;
}

TEST(Glob, StarMatchesAnyRunIncludingSlashes) {
  EXPECT_TRUE(globMatches("a*c", "abc/def/c"));
  EXPECT_TRUE(globMatches("*", ""));
  EXPECT_TRUE(globMatches("a**b", "ab"));
  EXPECT_FALSE(globMatches("a*c", "abcd"));
  EXPECT_FALSE(globMatches("abc", "ab"));
  EXPECT_TRUE(globMatches("*a*a*a*b", std::string(5000, 'a') + "b"));
  EXPECT_FALSE(globMatches("*a*a*a*b", std::string(5000, 'a')));
}
