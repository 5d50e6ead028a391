#pragma once
// A folder of the fuzz process's own under the system's temporary folder, for targets whose
// code under test reads files by name; made at first use and removed when the process ends.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

struct FuzzProcessFolder {
  std::filesystem::path path;
  explicit FuzzProcessFolder(const char *prefix) : path(std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()))) {
    std::filesystem::create_directories(path);
  }
  ~FuzzProcessFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  FuzzProcessFolder(const FuzzProcessFolder &) = delete;
  FuzzProcessFolder &operator=(const FuzzProcessFolder &) = delete;
};
