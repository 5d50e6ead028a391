#pragma once
// What the sound stream tests of every kind share: the same file opened from memory, from the
// disk, from an archive entry and through the "Sound" cache; the seek table; damaged copies.
#include <gtest/gtest.h>

#include <string>

#include "engine/file/FileTestSupport.h"
#include "file/Compress.h"
#include "file/Pak.h"
#include "file/PakCreate.h"
#include "file/PakSet.h"
#include "memory/Memb.h"
#include "memory/Memp.h"
#include "sound/SoundCache.h"
#include "sound/SoundStream.h"
#include "support/SoundSignals.h"

namespace XNTest {
inline void ExpectSameInfo(const XN::SoundStreamInfo &a, const XN::SoundStreamInfo &b) {
  EXPECT_EQ(a.bytes, b.bytes);
  EXPECT_EQ(a.channels, b.channels);
  EXPECT_EQ(a.block, b.block);
  EXPECT_EQ(a.frequency, b.frequency);
  EXPECT_EQ(a.size, b.size);
  EXPECT_EQ(a.bitRate, b.bitRate);
}

// Opens file (named with the extension ext) from memory, then from the disk, from a compressed
// entry of an archive in Paks and from the "Sound" cache: each gives the same kind, info and
// decoded bytes. Returns the decoded bytes.
inline Bytes ExpectSameFromEverySource(const Bytes &file, const std::string &ext) {
  XN::SoundStream mem;
  EXPECT_TRUE(mem.openMem(file.data(), XN::Int(file.size())));
  const Bytes decoded = ReadAll(mem);
  TempFolder tmp;
  const XN::Str disk = tmp.file("sound." + ext, file);
  XN::Memb<XN::PakFileData> records;
  XN::PakFileData &r = records.New();
  r.name = Name("sounds/sound." + ext);
  r.data.writeMem();
  r.data.put(file.data(), XN::Int(file.size()));
  XN::Pak pak;
  EXPECT_TRUE(pak.create(XN::Memp<XN::PakFileData>(records), Name(tmp / "sounds.pak"), 0, nullptr, XN::COMPRESS_ZLIB, 6,
                         nullptr, nullptr));
  EXPECT_TRUE(XN::Paks.addTry(Name(tmp / "sounds.pak")));
  struct Source {
    const char *what;
    XN::Str name;
    XN::FileStorage storage;
  } sources[] = {{"disk", disk, XN::FILE_STORAGE_DISK},
                 {"archive", Name("sounds/sound." + ext), XN::FILE_STORAGE_STREAM},
                 {"cache", disk, XN::FILE_STORAGE_MEMORY}};
  for (const Source &source : sources) {
    if (source.storage == XN::FILE_STORAGE_MEMORY) {
      EXPECT_TRUE(XN::SoundPreload(source.name));
    }
    XN::SoundStream s;
    if (!s.open(source.name)) {
      ADD_FAILURE() << source.what << " does not open";
      continue;
    }
    // An archive entry is a window of the archive, or decoded as it is read when compressed.
    if (source.storage == XN::FILE_STORAGE_STREAM) {
      EXPECT_TRUE(s.file().storage() == XN::FILE_STORAGE_STREAM || s.file().storage() == XN::FILE_STORAGE_DISK);
    } else {
      EXPECT_EQ(s.file().storage(), source.storage) << source.what;
    }
    EXPECT_EQ(s.kind(), mem.kind()) << source.what;
    ExpectSameInfo(s.info(), mem.info());
    EXPECT_TRUE(ReadAll(s) == decoded) << source.what;
  }
  XN::SoundCache.clear();
  EXPECT_TRUE(XN::Paks.remove(Name(tmp / "sounds.pak")));
  return decoded;
}

// The seek table of one file whose whole decode is `decoded`: the start, the middle, the last
// sample frame and past the end. After each seek the stream gives the decoded bytes from there
// (equal for lossless kinds, correlated for lossy ones, whose decoders may settle differently
// after a jump), and nothing past the end.
inline void ExpectSeeks(const Bytes &file, const Bytes &decoded, bool lossless) {
  XN::SoundStream s;
  ASSERT_TRUE(s.openMem(file.data(), XN::Int(file.size())));
  const XN::Long block = s.info().block, size = XN::Long(decoded.size());
  ASSERT_EQ(s.info().size, size);
  const XN::Long middle = size / block / 2 * block, last = size - block;
  for (XN::Long target : {middle, XN::Long(0), last, size + 10 * block, middle}) {
    SCOPED_TRACE(target);
    ASSERT_TRUE(s.seek(target));
    EXPECT_EQ(s.pos(), target);
    Bytes got = ReadAll(s, 4096);
    Bytes want(decoded.begin() + std::min(target, size), decoded.end());
    ASSERT_EQ(got.size(), want.size());
    if (lossless) {
      EXPECT_TRUE(got == want);
    } else if (want.size() >= 4096) {
      EXPECT_GT(Correlation(FromPcm16(got), FromPcm16(want)), 0.98);
    }
    EXPECT_LE(s.read(got.data(), 1), 0);  // reads after the end give nothing
  }
  // A seek to where the stream is changes nothing: the next read goes on as before.
  ASSERT_TRUE(s.seek(0));
  Bytes first(size_t(block) * 100), rest(size_t(block) * 100);
  ASSERT_EQ(s.read(first.data(), XN::Int(first.size())), XN::Int(first.size()));
  EXPECT_TRUE(s.seek(s.pos()));
  ASSERT_EQ(s.read(rest.data(), XN::Int(rest.size())), XN::Int(rest.size()));
  if (lossless) {
    EXPECT_TRUE(Bytes(decoded.begin(), decoded.begin() + XN::Long(first.size() * 2)) == Join(first, rest));
  }
  EXPECT_FALSE(s.seek(-block));
}

// Copies of file cut at many lengths and with bytes changed: each either fails to open, leaving
// the stream closed, or opens and reads to an end without a fault (the sanitizer builds check
// the memory).
inline void ExpectDamageHandled(const Bytes &file) {
  std::vector<Bytes> damaged;
  for (size_t cut = 0; cut < file.size(); cut += 1 + cut / 3) damaged.emplace_back(file.begin(), file.begin() + cut);
  uint32_t seed = 12345;
  for (int k = 0; k < 60; k++) {
    Bytes b = file;
    for (int flips = 0; flips < 1 + k % 4; flips++) {
      seed = seed * 1664525u + 1013904223u;
      size_t at = size_t(seed >> 8) % std::min<size_t>(b.size(), k < 30 ? 400 : b.size());
      b[at] ^= XN::Byte(1 + (seed & 0xFE));
    }
    damaged.push_back(b);
  }
  for (const Bytes &b : damaged) {
    XN::SoundStream s;
    if (!s.openMem(b.data(), XN::Int(b.size()))) {
      EXPECT_EQ(s.kind(), 0);
      EXPECT_EQ(s.info().block, 0);
      continue;
    }
    Bytes buf(16384);
    for (int reads = 0; reads < 4096 && s.read(buf.data(), XN::Int(buf.size())) > 0; reads++) {
    }
    s.seek(s.info().size > 0 ? s.info().size / 2 / s.info().block * s.info().block : 0);
    s.read(buf.data(), XN::Int(buf.size()));
  }
}
}  // namespace XNTest
