// The page's path helpers: text only, "/"-separated.
#include <gtest/gtest.h>

#include "core/paths.hpp"

using namespace pelverin;

TEST(Paths, Normalise) {
  // A closing slash is kept and repeated ones become one. At the root ".." has nowhere to go and
  // is dropped, while a relative path keeps what it can't cancel: in "../a/../../b" the "a" goes
  // and two ".." remain. A path that cancels out to nothing becomes ".".
  const std::pair<const char*, const char*> cases[] = {
      {"", "."},       {"/", "/"},        {"//a//b/", "/a/b/"},        {"/a/./b/../c", "/a/c"},
      {"/../..", "/"}, {"a/../..", ".."}, {"../a/../../b", "../../b"}, {"./", "./"},
      {"a/b/..", "a"}, {"a/..", "."},     {"/a/b/c/../../", "/a/"},    {"..a/.b", "..a/.b"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(normalisePath(in), out) << in;
}

TEST(Paths, JoinAndResolve) {
  EXPECT_EQ(joinPaths({"/home/u", "files", "../backup.json"}), "/home/u/backup.json");
  // Empty parts are skipped, and a later part with a leading slash is simply appended.
  // resolvePaths below differs: there "/b" starts again from the root and discards "a" and the
  // base.
  EXPECT_EQ(joinPaths({"a", "", "/b/"}), "a/b/");
  EXPECT_EQ(joinPaths({}), ".");
  EXPECT_EQ(joinPaths({"", ""}), ".");
  EXPECT_EQ(resolvePaths({"a", "/b", "c/"}, "/base"), "/b/c");
  EXPECT_EQ(resolvePaths({"x/../y"}, "/base/dir"), "/base/dir/y");
  EXPECT_EQ(resolvePaths({}, "/base"), "/base");
  EXPECT_EQ(resolvePaths({"../../../.."}, "/base"), "/");
}

TEST(Paths, NameParts) {
  struct Case {
    // A leading dot does not begin an extension, so ".bashrc" has none, while the closing dot of
    // "name." counts as one by itself.
    const char *path, *base, *folder, *extension;
  } cases[] = {
      {"/home/u/backup.json", "backup.json", "/home/u", ".json"},
      {"/home/u/archive.tar.gz", "archive.tar.gz", "/home/u", ".gz"},
      {"/home/u/folder/", "folder", "/home/u", ""},
      {"/home/u/.bashrc", ".bashrc", "/home/u", ""},
      {"name.", "name.", ".", "."},
      {"/a", "a", "/", ""},
      {"/", "", "/", ""},
      {"", "", ".", ""},
      {"..", "..", ".", ""},
      {"a//b", "b", "a", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(baseName(c.path), c.base) << c.path;
    EXPECT_EQ(folderName(c.path), c.folder) << c.path;
    EXPECT_EQ(extensionName(c.path), c.extension) << c.path;
  }
  EXPECT_EQ(baseName("/x/report.pdf", ".pdf"), "report");
  EXPECT_EQ(baseName("/x/.pdf", ".pdf"), ".pdf");  // the suffix is never the whole name
  EXPECT_EQ(baseName("/x/report.pdf", ".txt"), "report.pdf");
}
