// A fresh temporary folder for one test, removed afterwards.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

namespace pelverin::test_support {

struct TestDir {
  std::filesystem::path path;
  TestDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "pelverin-test-XXXXXX").string();
    path = ::mkdtemp(templ.data());
    path = std::filesystem::canonical(path);
  }
  ~TestDir() { std::filesystem::remove_all(path); }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
};

}  // namespace pelverin::test_support
