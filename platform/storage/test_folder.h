// Tests: a fresh temporary folder, removed with everything in it when the object dies.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace platform {

class TestFolder {
 public:
  TestFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kitchen_chop_test_XXXXXX").string();
    _path = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }
  ~TestFolder() {
    std::error_code error;
    if (!_path.empty()) std::filesystem::remove_all(_path, error);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::string& Path() const { return _path; }
  std::string File(const std::string& name) const { return _path + "/" + name; }

 private:
  std::string _path;
};

}  // namespace platform
