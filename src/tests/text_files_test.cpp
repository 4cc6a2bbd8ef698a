// Whole-file text writes replace the file atomically.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/partial_files.hpp"
#include "core/text_files.hpp"
#include "test_dir.hpp"

using namespace pelverin;
namespace fs = std::filesystem;

// Drives the atomic write and the read against real files in a temporary folder, then checks how
// partial file names are built and parsed. A write is judged by what it leaves behind: the
// target's bytes, read here without the reader under test, and the number of entries in the
// folder, which gives away a leftover temporary file. Failures arrive as a FileError whose text
// holds the path and the system's reason. One test swaps in its own WriteCall to fail in the
// middle of a file.
static std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(TextFileWrite, CreatesAndReplacesWhole) {
  test_support::TestDir dir;
  const std::string path = dir / "backup.json";
  // The long text goes first, so that a tail left over from its 100000 bytes would show behind the
  // 11 bytes of the second write.
  writeTextFileAtomically(path, std::string(100000, 'x'));
  writeTextFileAtomically(path, "{\"caf\xC3\xA9\":1}");
  EXPECT_EQ(contents(path), "{\"caf\xC3\xA9\":1}");  // UTF-8 as given, no byte-order mark, nothing left over
  EXPECT_EQ(readTextFile(path), "{\"caf\xC3\xA9\":1}");
  // The iterator skips the dot entries but does count hidden files, so 1 means the target alone.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);  // no temporary file left
}

TEST(TextFileWrite, FailingWriteLeavesTheOldFileWhole) {
  test_support::TestDir dir;
  const std::string path = dir / "backup.json";
  std::ofstream(path) << "old contents";
  int calls = 0;
  // The disk fills up part-way: the first write goes through partly, the next fails.
  WriteCall failing = [&](int fd, const void* data, std::size_t size) -> ssize_t {
    // Half the bytes really reach the file and the short count is returned, so the writer has to
    // call again for the rest; that second call meets the error.
    if (calls++ == 0) return ::write(fd, data, size / 2);
    // The reason in the exception's text comes from errno, so it has to be set before the -1 is
    // returned.
    errno = ENOSPC;
    return -1;
  };
  try {
    writeTextFileAtomically(path, std::string(4096, 'n'), failing);
    FAIL() << "the write should fail";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
  }
  EXPECT_EQ(contents(path), "old contents");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(TextFileWrite, KeepsTheModeOfAReplacedFile) {
  test_support::TestDir dir;
  const std::string path = dir / "shared.json";
  std::ofstream(path) << "a";
  ::chmod(path.c_str(), 0640);
  writeTextFileAtomically(path, "b");
  struct stat st {};
  ::stat(path.c_str(), &st);
  // st_mode also holds the file type; the mask leaves just the permission bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(TextFileWrite, ErrorsNameThePath) {
  test_support::TestDir dir;
  struct Case {
    std::string path;
    const char* reason;
  } cases[] = {
      {dir / "missing-folder/backup.json", "No such file or directory"},
      {dir.path.string(), "Is a directory"},
  };
  for (const auto& c : cases) {
    try {
      writeTextFileAtomically(c.path, "x");
      // ADD_FAILURE lets the loop go on to the next case, where FAIL would leave the test.
      ADD_FAILURE() << c.path;
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find("Failed to write the file " + c.path + ": " + c.reason), std::string::npos)
          << e.what();
    }
  }
  EXPECT_THROW(readTextFile(dir / "none.json"), FileError);
}

TEST(TextFileWrite, PathWithANulByteIsNamedWholeAndNothingIsWritten) {
  test_support::TestDir dir;
  // The explicit length keeps the text behind the NUL: 6 bytes, the NUL and 5 more make 12.
  // Without it the string would end at backup.
  const std::string path = dir / std::string("backup\0.json", 12);
  try {
    writeTextFileAtomically(path, "x");
    FAIL() << "the write should fail";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "Failed to write the file " + dir / "backup\\x00.json" + ": Invalid argument");
  }
  try {
    readTextFile(path);
    FAIL() << "the read should fail";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "Failed to open the file " + dir / "backup\\x00.json" + ": Invalid argument");
  }
  // A path cut at the NUL would have left a file named backup here.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 0);
}

// A temporary file's name says that it is this program's and which process made it; nothing else counts as one.
TEST(PartialFiles, OnlyTheProgramsOwnNamesAreItsTemporaryFiles) {
  const std::string made = partialFileTemplate("/f", "backup.json");
  EXPECT_EQ(made, "/f/.backup.json.pelverin-partial-" + std::to_string(::getpid()) + "-XXXXXX");
  // An owner is found only behind a leading dot, a target name and the marker, with a process id
  // above zero in plain digits and exactly six letters or digits at the end.
  const std::vector<std::pair<std::string, std::optional<pid_t>>> cases = {
      {".backup.json.pelverin-partial-4242-aB3xZ9", 4242},
      {".a.pelverin-partial-1-000000", 1},
      {".backup.json.Ab12Cd", std::nullopt},                       // another program's (or an older version's)
      {"backup.json.pelverin-partial-4242-aB3xZ9", std::nullopt},  // not hidden
      {".pelverin-partial-4242-aB3xZ9", std::nullopt},             // no target name
      {".backup.json.pelverin-partial-4242-aB3xZ", std::nullopt},  // five letters
      {".backup.json.pelverin-partial-4242-aB3xZ9.json", std::nullopt},
      {".backup.json.pelverin-partial--aB3xZ9", std::nullopt},
      {".backup.json.pelverin-partial-0-aB3xZ9", std::nullopt},
      {".backup.json.pelverin-partial-12a-aB3xZ9", std::nullopt},
      {".backup.json.pelverin-partial-4242-aB3x.9", std::nullopt},
  };
  for (const auto& [name, owner] : cases) EXPECT_EQ(partialFileOwner(name), owner) << name;
}

// A target name near the system's limit still gets a temporary file beside it.
TEST(PartialFiles, ALongTargetNameStillWrites) {
  test_support::TestDir dir;
  // The name takes 245 bytes of the 255 that common Linux file systems allow. The dot, marker,
  // process id and suffix add at least 27, so the temporary name cannot carry the target's name
  // whole.
  const std::string path = dir / (std::string(240, 'n') + ".json");
  writeTextFileAtomically(path, "x");
  EXPECT_EQ(contents(path), "x");
}
