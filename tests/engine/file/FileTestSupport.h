#pragma once
// What the File tests share: a fresh temporary folder per test, engine names for its files,
// byte helpers, a descriptor-call table that counts and can fail calls, and a cipher whose
// output depends on every bit of a byte's position.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "file/File.h"
#include "file/FileCalls.h"
#include "hash/Cipher.h"
#include "string/Str8.h"
#include "support/Bytes.h"
#include "support/StrText.h"

namespace XNTest {

// A folder of its own under the test temporary folder, removed at the end.
struct TempFolder {
  std::string path;
  TempFolder() {
    std::string pattern = testing::TempDir() + "xn_file_XXXXXX";
    path = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
  std::string operator/(const std::string &name) const { return path + "/" + name; }
  // Writes a file of the folder and gives its engine name.
  XN::Str file(const std::string &name, const std::vector<XN::Byte> &bytes) const;
};

// The texts sorted and joined by spaces.
inline std::string SortedJoined(std::vector<std::string> items) {
  std::sort(items.begin(), items.end());
  std::string out;
  for (const std::string &item : items) out += (out.empty() ? "" : " ") + item;
  return out;
}

// Runs in another current directory for the life of the object.
struct InFolder {
  std::string old;
  explicit InFolder(const std::string &dir) : old(std::filesystem::current_path()) { std::filesystem::current_path(dir); }
  ~InFolder() { std::filesystem::current_path(old); }
};

// An engine name (UTF-16) of an ASCII or UTF-8 path.
inline XN::Str Name(const std::string &path) {
  std::u16string wide;
  for (size_t i = 0; i < path.size();) {
    unsigned char c = path[i];
    char32_t cp = c;
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (more) cp = c & (0x3F >> more);
    for (int k = 1; k <= more; k++) cp = cp << 6 | (path[i + k] & 0x3F);
    i += 1 + more;
    wide += char16_t(cp);
  }
  return XN::Str(wide.c_str());
}

inline void WriteBytes(const std::string &path, const Bytes &bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}
inline XN::Str TempFolder::file(const std::string &name, const Bytes &bytes) const {
  WriteBytes(*this / name, bytes);
  return Name(*this / name);
}
// The bytes object.save(f, path) writes into a memory file (the save expected to succeed).
template <typename T> Bytes SavedBytes(const T &object, const XN::Str &path) {
  XN::File f;
  f.writeMem();
  EXPECT_TRUE(object.save(f, path));
  const XN::Byte *data = f.memData();
  return Bytes(data, data + f.size());
}
// The bytes object.save(f) writes into a memory file (the save expected to succeed).
template <typename T> Bytes SavedBytes(const T &object) {
  XN::File f;
  f.writeMem();
  EXPECT_TRUE(object.save(f));
  return Bytes(f.memData(), f.memData() + f.size());
}
inline Bytes ReadBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
// Every path below a folder with the bytes of its files ("name=bytes", folders "name/"), sorted.
inline std::string Tree(const std::string &folder) {
  std::vector<std::string> items;
  for (const auto &e : std::filesystem::recursive_directory_iterator(folder)) {
    std::string rel = e.path().lexically_relative(folder).string();
    if (e.is_directory()) {
      items.push_back(rel + "/");
    } else {
      std::string bytes;
      for (XN::Byte b : ReadBytes(e.path())) bytes += std::to_string(b);
      items.push_back(rel + "=" + bytes);
    }
  }
  return SortedJoined(items);
}
// n bytes with a pattern that does not repeat within 251 bytes.
inline Bytes Pattern(size_t n, XN::Byte seed = 0) {
  Bytes b(n);
  for (size_t i = 0; i < n; i++) b[i] = XN::Byte(i * 7 + i / 251 + seed);
  return b;
}
// The characters of a text, for comparisons.

// The bytes of a memory or growing File from its start.
inline Bytes Contents(const XN::File &f) { return f.size() ? Bytes(f.memData(), f.memData() + f.size()) : Bytes(); }

// A file flushed to the disk: the path its descriptor had then, and which file it is.
struct SyncedFile {
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
};

// Counts the descriptor calls and the sizes asked of read; can fail a chosen write or flush to
// the disk, or cap how much each write takes. Records every file flushed to the disk.
struct CountingCalls : XN::FileCalls {
  int opens = 0, reads = 0, writes = 0, seeks = 0, locks = 0, syncs = 0, write_backs = 0;
  std::vector<XN::Long> read_sizes, write_sizes;
  std::vector<SyncedFile> synced;
  int fail_write = -1;         // index of the write that fails (-1: none)
  int full_from = -1;          // index of the first write a full disk refuses, as every later one (-1: none)
  int fail_sync = -1;          // index of the flush to the disk that fails (-1: none)
  XN::Long write_cap = -1;     // most bytes one write takes (-1: all)

  int open(XN::CChar8 *path, int flags, int mode) override {
    opens++;
    return FileCalls::open(path, flags, mode);
  }
  XN::Long read(int fd, XN::Ptr data, XN::Long n) override {
    reads++;
    read_sizes.push_back(n);
    return FileCalls::read(fd, data, n);
  }
  XN::Long write(int fd, XN::CPtr data, XN::Long n) override {
    int index = writes++;
    write_sizes.push_back(n);
    if (index == fail_write || (full_from >= 0 && index >= full_from)) return -1;
    if (write_cap >= 0 && n > write_cap) n = write_cap;
    return n ? FileCalls::write(fd, data, n) : 0;
  }
  XN::Long seek(int fd, XN::Long offset) override {
    seeks++;
    return FileCalls::seek(fd, offset);
  }
  XN::Bool lock(int fd) override {
    locks++;
    return FileCalls::lock(fd);
  }
  XN::Bool sync(int fd) override {
    int index = syncs++;
    SyncedFile file;
    char link[4096];
    ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof(link));
    if (n > 0) file.path.assign(link, size_t(n));
    struct stat st;
    if (!fstat(fd, &st)) file.device = st.st_dev, file.inode = st.st_ino;
    synced.push_back(file);
    return index != fail_sync && FileCalls::sync(fd);
  }
  void writeBack(int fd) override {
    write_backs++;
    FileCalls::writeBack(fd);
  }
  int systemCalls() const { return reads + writes + seeks; }
  // Whether the file now at path was flushed to the disk while it was still named sibling, that
  // is before it was renamed over path.
  bool syncedAs(const std::string &sibling, const std::string &path) const {
    struct stat st;
    if (stat(path.c_str(), &st)) return false;
    std::string then = std::filesystem::weakly_canonical(sibling).string();
    return std::any_of(synced.begin(), synced.end(), [&](const SyncedFile &f) {
      return f.device == st.st_dev && f.inode == st.st_ino && f.path == then;
    });
  }
};

// Makes every disk file read as size bytes, head first and fill bytes after it, without
// reading the disk: for readers of files larger than a test can write.
struct LargeFileCalls : XN::FileCalls {
  Bytes head;
  XN::Long size = 0;
  XN::Byte fill = 'a';
  XN::Long at = 0;

  int open(XN::CChar8 *path, int flags, int mode) override {
    at = 0;
    return FileCalls::open(path, flags, mode);
  }
  XN::Long read(int, XN::Ptr data, XN::Long n) override {
    auto *d = static_cast<XN::Byte *>(data);
    XN::Long done = 0;
    for (; done < n && at < size; done++, at++) d[done] = at < XN::Long(head.size()) ? head[size_t(at)] : fill;
    return done;
  }
  XN::Long seek(int, XN::Long offset) override { return at = offset; }
  XN::Long length(int) override { return size; }
};

// Puts a call table in front for the life of the object.
struct UsingCalls {
  explicit UsingCalls(XN::FileCalls &calls) { XN::FileCallsSet(&calls); }
  ~UsingCalls() { XN::FileCallsSet(nullptr); }
};

// A cipher keyed by the whole position: byte p becomes (b + p * 7) ^ (p >> 8) ^ (p >> 16).
struct PositionCipher : XN::Cipher {
  static XN::Byte Key(XN::UInt p) { return XN::Byte(p * 7) ; }
  static XN::Byte Mask(XN::UInt p) { return XN::Byte((p >> 8) ^ (p >> 16)); }
  void randomize() override {}
  void encrypt(XN::Ptr dest, XN::CPtr src, XN::Int size, XN::Int offset) override {
    auto *d = static_cast<XN::Byte *>(dest);
    auto *s = static_cast<const XN::Byte *>(src);
    for (XN::Int i = 0; i < size; i++) {
      XN::UInt p = XN::UInt(offset) + XN::UInt(i);
      d[i] = XN::Byte((s ? s[i] : 0) + Key(p)) ^ Mask(p);
    }
  }
  void decrypt(XN::Ptr dest, XN::CPtr src, XN::Int size, XN::Int offset) override {
    auto *d = static_cast<XN::Byte *>(dest);
    auto *s = static_cast<const XN::Byte *>(src);
    for (XN::Int i = 0; i < size; i++) {
      XN::UInt p = XN::UInt(offset) + XN::UInt(i);
      d[i] = XN::Byte(((s ? s[i] : 0) ^ Mask(p)) - Key(p));
    }
  }
  Bytes encrypted(const Bytes &plain, XN::UInt offset = 0) {
    Bytes out(plain.size());
    encrypt(out.data(), plain.data(), XN::Int(plain.size()), XN::Int(offset));
    return out;
  }
};
}  // namespace XNTest
