#pragma once
// A folder of the fuzz process's own under the system's temporary folder, for targets whose
// code under test reads files by name; made at first use and removed when the process ends.
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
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
  // Writes the folder's file NAME anew: the previous one is removed first, as a file truncated
  // and written again in place is written out to the disk when it is closed (ext4 does so to
  // keep replaced contents safe), a disk write for every input.
  std::filesystem::path write(const char *name, const void *data, size_t size) const {
    std::filesystem::path file = path / name;
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    std::ofstream(file, std::ios::binary).write(static_cast<const char *>(data), std::streamsize(size));
    return file;
  }
  FuzzProcessFolder(const FuzzProcessFolder &) = delete;
  FuzzProcessFolder &operator=(const FuzzProcessFolder &) = delete;
};
