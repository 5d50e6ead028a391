#pragma once
// What the archive creation tests share: generated source trees, reading a created archive
// back, the creation calls a test installs, and a cipher that asks to stop once the first entry
// is being written.
#include <atomic>
#include <functional>
#include <map>
#include <string>

#include "FileTestSupport.h"
#include "file/Compress.h"
#include "file/Pak.h"
#include "file/PakCreate.h"
#include "memory/Memp.h"
#include "string/PathFolders.h"
#include "support/StrText.h"

namespace XNTest {
using PakContents = std::map<std::string, Bytes>;  // path inside the archive ('/') -> bytes

// Writes files under folder: n small texts in a few nested folders and a few larger binaries,
// some compressible, some not. Gives the paths relative to folder.
inline PakContents MakeSourceTree(const std::string &folder, int texts, int binaries, size_t binary_size) {
  PakContents made;
  std::filesystem::create_directories(folder);
  for (int i = 0; i < texts; i++) {
    std::string dir = "t" + std::to_string(i % 4) + (i % 3 ? "/s" + std::to_string(i % 3) : "");
    std::filesystem::create_directories(folder + "/" + dir);
    std::string text;
    for (int k = 0; k < 20 + i * 13 % 400; k++) text += "line " + std::to_string(k * i) + " of some text\n";
    std::string path = dir + "/file" + std::to_string(i) + ".txt";
    made[path] = Bytes(text.begin(), text.end());
  }
  for (int i = 0; i < binaries; i++) {
    Bytes b(binary_size);
    XN::UInt state = 12345u + XN::UInt(i);
    for (size_t k = 0; k < b.size(); k++) {
      state = state * 1103515245u + 12345u;
      b[k] = i % 2 ? XN::Byte(state >> 24) : XN::Byte(k / 64);  // odd ones incompressible
    }
    made["bin/data" + std::to_string(i) + ".bin"] = b;
  }
  std::filesystem::create_directories(folder + "/bin");
  for (const auto &[path, bytes] : made) WriteBytes(folder + "/" + path, bytes);
  return made;
}

// The same paths with the same bytes; names the first path that differs.
inline void ExpectSameContents(const PakContents &got, const PakContents &want) {
  EXPECT_EQ(got.size(), want.size());
  for (const auto &[path, bytes] : want) {
    auto it = got.find(path);
    EXPECT_TRUE(it != got.end() && it->second == bytes) << path;
  }
}

// Every file of the archive with its bytes, through the archive reader.
inline PakContents ReadBack(const XN::Pak &pak) {
  PakContents out;
  for (XN::Int i = 0; i < pak.entries(); i++) {
    const XN::PakFile &e = pak.entry(i);
    if (e.flags & (XN::PAK_FILE_FOLDER | XN::PAK_FILE_REMOVED)) continue;
    XN::File f;
    Bytes b;
    if (f.readEntry(e, pak)) {
      b.resize(size_t(f.size()));
      f.get(b.data(), XN::Int(b.size()));
    } else {
      b = {0xEE};
    }
    std::string name = Chars(XN::UnixPathUTF8(pak.fullName(i)));
    out[name] = b;
  }
  return out;
}

// The creation calls a test sets: fixed memory and processor counts, and the most memory the
// workers held.
struct FixedCreateCalls : XN::PakCreateCalls {
  XN::ULong memory = 1ull << 30;
  XN::Int processors = 1;
  std::atomic<XN::Long> held{0}, peak{0};
  std::function<void()> on_memory_asked;  // runs when the creation sizes its pool

  XN::ULong availableMemory() override {
    if (on_memory_asked) on_memory_asked();
    return memory;
  }
  XN::Int processorThreads() override { return processors; }
  void charged(XN::Long bytes) override {
    held = bytes;
    XN::Long p = peak;
    while (bytes > p && !peak.compare_exchange_weak(p, bytes)) {
    }
  }
};
struct UsingCreateCalls {
  explicit UsingCreateCalls(XN::PakCreateCalls &calls) { XN::PakCreateCallsSet(&calls); }
  ~UsingCreateCalls() { XN::PakCreateCallsSet(nullptr); }
};

// Memory that gives exactly `workers` workers for zlib level 6.
inline XN::ULong MemoryForWorkers(int workers) {
  return XN::ULong(workers) * (XN::CompressionMemUsage(XN::COMPRESS_ZLIB, 6) + 20971520ull) + 1024;
}

// Creates an archive of a folder's contents (PAK_SHORTEN) with zlib level 6.
inline bool CreateFromFolder(XN::Pak &pak, const std::string &folder, const std::string &name, XN::Str *error = nullptr,
                             XN::UInt flags = XN::PAK_SHORTEN, XN::Cipher *cipher = nullptr, XN::PakProgress *progress = nullptr) {
  XN::Str source = Name(folder);
  return pak.create(XN::Memp<XN::Str>(&source, 1), Name(name), flags, cipher, nullptr, XN::COMPRESS_ZLIB, 6, nullptr, error,
                    progress);
}
}  // namespace XNTest
