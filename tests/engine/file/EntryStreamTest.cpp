// Archive entries decoded as they are read: every method in reads of any step, seeks in every
// direction, the archive's and the caller's ciphers, bounded memory over a long entry, and
// damaged or lying entries found as they are read while the archive's other entries still read.
#include "file/EntryStream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include "FileTestSupport.h"
#include "PakFixture.h"
#include "file/Compress.h"
#include "file/Pak.h"
#include "support/PeakMemory.h"

using namespace XN;
using namespace XNTest;

namespace {
constexpr Long EntryMiB = 1 << 20;

// Text with runs and a stretch of noise, so that every method has work of each kind.
Bytes EntryData(size_t n) {
  static const char *words[] = {"rows ", "of ", "terrain ", "values ", "\n"};
  Bytes b;
  UInt seed = 7;
  for (size_t i = 0; b.size() < n; i++) {
    const char *w = words[(i * 3 + i / 7) % 5];
    b.insert(b.end(), w, w + std::strlen(w));
    if (i % 50 == 0) b.insert(b.end(), 40 + i % 30, Byte(i));
    if (i % 400 == 0)
      for (int k = 0; k < 300; k++) b.push_back(Byte((seed = seed * 1664525u + 1013904223u) >> 24));
  }
  b.resize(n);
  return b;
}

Bytes EntryPacked(const Bytes &data, UInt method, Int level = 5) {
  File src(data.data(), Int(data.size())), dest;
  dest.writeMem();
  EXPECT_TRUE(Compress(src, dest, method, level)) << CompressionName(method);
  return Contents(dest);
}

// The rest of f read in steps of step bytes; stops at the first short step.
Bytes ReadInSteps(File &f, Int step) {
  Bytes out;
  Bytes piece(static_cast<size_t>(step));
  for (;;) {
    Int got = f.getBytes(piece.data(), step);
    out.insert(out.end(), piece.begin(), piece.begin() + got);
    if (got < step) return out;
  }
}

// A version-3 archive on disk holding the items, loaded into pak.
void LoadArchive(Pak &pak, const TempFolder &dir, const std::vector<PakItem> &items, Cipher *cipher = nullptr) {
  PakFixture fixture;
  fixture.cipher = cipher;
  Str name = dir.file("a.pak", fixture.write(items));
  ASSERT_TRUE(pak.load(name, cipher));
}
}  // namespace

TEST(EntryStream, EveryMethodInAnyStep) {
  TempFolder dir;
  Bytes data = EntryData(300000);
  for (UInt method : {COMPRESS_NONE, COMPRESS_ZLIB, COMPRESS_LZMA, COMPRESS_SNAPPY, COMPRESS_RLE, COMPRESS_LZ4_HC, COMPRESS_LZ4}) {
    SCOPED_TRACE(CompressionName(method));
    Pak pak;
    LoadArchive(pak, dir, {{"e", EntryPacked(data, method), PAK_FILE_COMPRESSED, UInt(data.size())}});
    for (Int step : {1, 7, 4096, 65536, 100000, 300001}) {
      SCOPED_TRACE(step);
      File f;
      Bool processed = false;
      ASSERT_TRUE(f.readEntry(*pak.find(u"e"), pak, nullptr, &processed));
      EXPECT_TRUE(processed);
      EXPECT_EQ(f.storage(), FILE_STORAGE_STREAM);
      EXPECT_EQ(f.size(), Long(data.size()));
      EXPECT_TRUE(ReadInSteps(f, step) == data);
      EXPECT_EQ(f.decodeError(), nullptr);
      EXPECT_TRUE(f.ok());
    }
  }
}

TEST(EntryStream, SeeksInEveryDirection) {
  Bytes data = EntryData(size_t(EntryMiB));
  PakFixture fixture;
  Bytes archive = fixture.write({{"z", EntryPacked(data, COMPRESS_ZLIB), PAK_FILE_COMPRESSED, UInt(data.size())}});
  Pak pak;
  ASSERT_TRUE(pak.loadMem(archive.data(), Int(archive.size())));
  File f;
  ASSERT_TRUE(f.readEntry(*pak.find(u"z"), pak));
  UInt seed = 1;
  Bytes piece(200000);
  for (int i = 0; i < 300; i++) {
    seed = seed * 1664525u + 1013904223u;
    // Mostly short moves around the last read (the kept window), some far back or ahead, some
    // past the end.
    Long at = i % 5 ? Long(f.pos()) - 70000 + Long(seed % 140000) : Long(seed % (data.size() + 1000));
    if (at < 0) at = 0;
    Int n = Int(1 + (seed >> 8) % (i % 7 ? 3000 : piece.size()));
    ASSERT_TRUE(f.pos(at));
    Long expected = std::max<Long>(0, std::min<Long>(n, Long(data.size()) - at));
    ASSERT_EQ(f.getBytes(piece.data(), n), expected) << "at " << at;
    ASSERT_TRUE(std::equal(piece.begin(), piece.begin() + expected, data.begin() + at)) << "at " << at;
  }
  // Skipping ahead without reading, then reading the last bytes.
  ASSERT_TRUE(f.pos(0));
  EXPECT_EQ(f.getBytes(nullptr, Int(data.size()) - 3), Int(data.size()) - 3);
  Byte last[3];
  EXPECT_TRUE(f.get(last, 3));
  EXPECT_TRUE(std::equal(last, last + 3, data.end() - 3));
  EXPECT_EQ(f.decodeError(), nullptr);
}

TEST(EntryStream, ArchiveCipherThenTheCallers) {
  TempFolder dir;
  PositionCipher cipher;
  Bytes data = EntryData(200000);
  Pak pak;
  LoadArchive(pak, dir, {{"p", data}, {"z", EntryPacked(data, COMPRESS_LZMA), PAK_FILE_COMPRESSED, UInt(data.size())}}, &cipher);
  Bytes twice(data.size());
  cipher.decrypt(twice.data(), data.data(), Int(data.size()), 0);
  for (CChar *name : {u"p", u"z"}) {
    for (Cipher *caller : {static_cast<Cipher *>(nullptr), static_cast<Cipher *>(&cipher)}) {
      SCOPED_TRACE(testing::Message() << (name[0] == 'p' ? "plain" : "compressed") << (caller ? ", ciphered again" : ""));
      File f;
      ASSERT_TRUE(f.readEntry(*pak.find(name), pak, caller));
      EXPECT_EQ(f.storage(), name[0] == 'p' && !caller ? FILE_STORAGE_DISK : FILE_STORAGE_STREAM);
      EXPECT_TRUE(ReadInSteps(f, 9999) == (caller ? twice : data));
      // Reading again from the middle gives the same bytes: the caller's cipher follows the position.
      ASSERT_TRUE(f.pos(1234));
      Bytes rest = ReadInSteps(f, 70000);
      EXPECT_TRUE(std::equal(rest.begin(), rest.end(), (caller ? twice : data).begin() + 1234));
    }
  }
}

TEST(EntryStream, EntriesOfOneArchiveKeepItsDescriptor) {
  TempFolder dir;
  std::vector<PakItem> items;
  std::vector<Bytes> datas;
  for (int i = 0; i < 20; i++) {
    datas.push_back(EntryData(size_t(1000 + i * 500)));
    items.push_back({"e" + std::to_string(i), EntryPacked(datas.back(), COMPRESS_ZLIB), PAK_FILE_COMPRESSED, UInt(datas.back().size())});
  }
  Pak pak;
  LoadArchive(pak, dir, items);
  CountingCalls calls;
  FileCallsSet(&calls);
  File f;
  for (int i = 0; i < 20; i++) {
    ASSERT_TRUE(f.readEntry(*pak.find(Name("e" + std::to_string(i))), pak));
    EXPECT_TRUE(ReadInSteps(f, 512) == datas[size_t(i)]);
  }
  FileCallsSet(nullptr);
  EXPECT_EQ(calls.opens, 1);
}

TEST(EntryStream, LongEntryInBoundedMemory) {
  const Long size = 24 * EntryMiB;  // three times the peak allowed
  TempFolder dir;
  // Made once for every method and held from before the peak is reset, so it counts in none.
  Bytes data(static_cast<size_t>(size));
  for (Long i = 0; i < size; i++) data[size_t(i)] = Byte(i % 40 < 12 ? 'x' : "the rows of the terrain "[i % 24] + (i >> 20) % 3);
  for (UInt method : {COMPRESS_ZLIB, COMPRESS_LZMA, COMPRESS_RLE}) {
    SCOPED_TRACE(CompressionName(method));
    Bytes stream = EntryPacked(data, method, 1);
    Pak pak;
    LoadArchive(pak, dir, {{"long", stream, PAK_FILE_COMPRESSED, UInt(size)}});
    stream = Bytes();
    ULong start = ResetPeakMemory();
    File f;
    ASSERT_TRUE(f.readEntry(*pak.find(u"long"), pak));
    Bytes piece(300000);
    Long at = 0;
    Bool same = true;
    while (Int got = f.getBytes(piece.data(), Int(piece.size()))) {
      same &= at + got <= size && std::memcmp(piece.data(), data.data() + at, size_t(got)) == 0;
      at += got;
    }
    EXPECT_EQ(at, size);
    EXPECT_TRUE(same);
    EXPECT_EQ(f.decodeError(), nullptr);
    EXPECT_LT(f.memUsage(), 256 * 1024);
    // The dictionary of LZMA's level 1 is 64 KiB; nothing near the entry's 24 MiB was held.
    EXPECT_LT(Long(PeakMemory()) - Long(start), 8 * 1024) << "KiB";
  }
}

// Damaged or lying compressed entries: opened (the header is right), found as they are read.
TEST(EntryStream, DamagedEntriesFailAsTheyAreRead) {
  static CChar8 *const damaged = "The entry's compressed data is damaged";
  static CChar8 *const short_data = "The entry's data ends before its size";
  static CChar8 *const long_data = "The entry's compressed data does not end at its size";
  Bytes data = EntryData(200000);
  // The stream of data with the method, its payload changed by cut, and the size both the
  // stream and the entry claim.
  auto stream = [&](UInt method, Long claimed, const std::function<void(Bytes &)> &change) {
    Bytes packed = EntryPacked(data, method);
    size_t header = 2 + 3 + 4;
    Bytes payload(packed.begin() + long(header), packed.end());
    change(payload);
    Bytes out = {0, Byte(method), Byte(0x80 | (claimed & 0x7F)), Byte(0x80 | ((claimed >> 7) & 0x7F)), Byte(claimed >> 14)};
    for (int k = 0; k < 4; k++) out.push_back(Byte(payload.size() >> (8 * k)));
    return Join(out, payload);
  };
  auto none = [](Bytes &) {};
  auto cut = [](Bytes &p) { p.resize(p.size() / 2); };
  auto last_flipped = [](Bytes &p) { p.back() ^= 0x55; };
  Long n = Long(data.size());
  struct Case {
    const char *name;
    UInt method;
    Long claimed;
    std::function<void(Bytes &)> change;
    CChar8 *error;       // null: any fault
    Bool opens = true;  // false: refused when opened (a payload's own size that differs)
  } cases[] = {
      {"zlib cut", COMPRESS_ZLIB, n, cut, short_data},
      {"zlib claims more", COMPRESS_ZLIB, n + 10, none, short_data},
      {"zlib claims less", COMPRESS_ZLIB, n - 10, none, long_data},
      {"zlib checksum wrong", COMPRESS_ZLIB, n, last_flipped, damaged},
      {"LZMA cut", COMPRESS_LZMA, n, cut, short_data},
      {"LZMA claims less", COMPRESS_LZMA, n - 1, none, long_data},
      {"RLE cut", COMPRESS_RLE, n, cut, nullptr},  // ends inside a token or between two
      {"RLE claims less", COMPRESS_RLE, n - 1, none, long_data},
      {"LZ4 cut", COMPRESS_LZ4, n, cut, nullptr},  // ends inside a sequence or between two
      {"LZ4 claims more", COMPRESS_LZ4, n + 10, none, short_data},
      {"LZ4 claims less", COMPRESS_LZ4, n - 1, none, long_data},
      {"Snappy cut", COMPRESS_SNAPPY, n, cut, nullptr},
      {"Snappy claims less", COMPRESS_SNAPPY, n - 1, none, nullptr, false},
      {"stored claims less", COMPRESS_NONE, n - 1, none, nullptr, false},
  };
  TempFolder dir;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Pak pak;
    LoadArchive(pak, dir, {{"bad", stream(c.method, c.claimed, c.change), PAK_FILE_COMPRESSED, UInt(c.claimed)}, {"good", EntryPacked(data, c.method), PAK_FILE_COMPRESSED, UInt(n)}});
    File f;
    if (!c.opens) {
      EXPECT_FALSE(f.readEntry(*pak.find(u"bad"), pak));
    } else {
      ASSERT_TRUE(f.readEntry(*pak.find(u"bad"), pak));
      Bytes all(static_cast<size_t>(c.claimed));
      EXPECT_FALSE(f.get(all.data(), Int(all.size())));
      EXPECT_FALSE(f.ok());
      ASSERT_NE(f.decodeError(), nullptr);
      if (c.error) {
        EXPECT_STREQ(f.decodeError(), c.error);
      }
      // The fault stays: reading again gives nothing more.
      EXPECT_EQ(f.getBytes(all.data(), 1), 0);
    }
    // The archive's other entry reads whole, through the same File and another.
    ASSERT_TRUE(f.readEntry(*pak.find(u"good"), pak));
    EXPECT_TRUE(ReadInSteps(f, 50000) == data);
    EXPECT_EQ(f.decodeError(), nullptr);
    File other;
    ASSERT_TRUE(other.readEntry(*pak.find(u"good"), pak));
    EXPECT_TRUE(ReadInSteps(other, 4096) == data);
  }
}

// Several threads read the compressed entries of one archive at once, each through its own
// Files: the archive is only read, every thread gets every entry whole.
TEST(EntryStreamThreaded, ThreadsReadEntriesOfOneArchive) {
  TempFolder dir;
  Bytes data = EntryData(150000);
  std::vector<PakItem> items;
  for (UInt method : {COMPRESS_ZLIB, COMPRESS_LZMA, COMPRESS_SNAPPY, COMPRESS_RLE, COMPRESS_LZ4})
    items.push_back({CompressionName(method), EntryPacked(data, method), PAK_FILE_COMPRESSED, UInt(data.size())});
  Pak pak;
  LoadArchive(pak, dir, items);
  std::atomic<int> whole{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; t++)
    threads.emplace_back([&, t] {
      File f;
      for (int round = 0; round < 2; round++)
        for (const PakItem &item : items)
          if (f.readEntry(*pak.find(Name(item.path)), pak) && ReadInSteps(f, 3000 + 7000 * t) == data) whole++;
    });
  for (std::thread &thread : threads) thread.join();
  EXPECT_EQ(whole.load(), 4 * 2 * int(items.size()));
}
