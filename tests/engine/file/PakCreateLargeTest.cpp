// Archive entries above what workers compress ahead: the writer compresses them straight into
// the archive. The stored bytes are the stream Compress makes, ciphered entries read back, data
// that does not shrink is stored as it is (the file cut to its end), and creation does not hold
// the entry, nor the data of a stream it hashes. What is written goes to the disk as it comes,
// and all of it before the rename.
#include <gtest/gtest.h>

#include <fstream>

#include "PakCreateSupport.h"
#include "hash/XXHash.h"
#include "memory/Memb.h"
#include "support/PeakMemory.h"

using namespace XN;
using namespace XNTest;

namespace {
constexpr Long LargeMiB = 1 << 20;

// n bytes of text with runs (compressible) or of noise (incompressible).
Bytes LargeData(size_t n, bool noise) {
  Bytes b(n);
  UInt seed = 99;
  for (size_t i = 0; i < n; i++)
    b[i] = noise ? Byte((seed = seed * 1664525u + 1013904223u) >> 24) : Byte(i % 50 < 20 ? '-' : "terrain rows "[i % 13] + i / 3000000);
  return b;
}

Bytes LargePacked(const Bytes &data) {
  File src(data.data(), Int(data.size())), dest;
  dest.writeMem(65536);
  EXPECT_TRUE(Compress(src, dest, COMPRESS_ZLIB, 6));
  return Contents(dest);
}

// The stored bytes of the archive's entry of that path, deciphered by the archive's cipher.
Bytes StoredBytes(const Pak &pak, CChar *path) {
  File f;
  if (!f.readRaw(*pak.find(path), pak)) return {};
  Bytes b(static_cast<size_t>(f.size()));
  f.get(b.data(), Int(b.size()));
  return b;
}
}  // namespace

TEST(PakCreateLarge, WriterCompressesLargeEntriesInPlace) {
  TempFolder tmp;
  std::filesystem::create_directories(tmp / "src");
  // Sorted by name, the incompressible entry comes last: storing it as it is must cut what the
  // longer compressed attempt wrote past it.
  Bytes text = LargeData(size_t(20 * LargeMiB), false), noise = LargeData(size_t(17 * LargeMiB), true), small = LargeData(3000, false);
  WriteBytes(tmp / "src/a.txt", text);
  WriteBytes(tmp / "src/b.txt", small);
  WriteBytes(tmp / "src/c.bin", noise);
  PositionCipher cipher;
  for (Cipher *c : {static_cast<Cipher *>(nullptr), static_cast<Cipher *>(&cipher)}) {
    SCOPED_TRACE(c ? "ciphered" : "plain");
    FixedCreateCalls calls;
    calls.processors = 2;
    UsingCreateCalls using_calls(calls);
    Pak pak, back;
    Str error;
    std::string name = tmp / "large.pak";
    ASSERT_TRUE(CreateFromFolder(pak, tmp / "src", name, &error, PAK_SHORTEN, c)) << Narrow(error);
    ASSERT_TRUE(back.load(Name(name), c));
    ExpectSameContents(ReadBack(back), {{"a.txt", text}, {"b.txt", small}, {"c.bin", noise}});
    EXPECT_TRUE(back.find(u"a.txt")->flags & PAK_FILE_COMPRESSED);
    EXPECT_FALSE(back.find(u"c.bin")->flags & PAK_FILE_COMPRESSED);
    // The bytes are those of the stream Compress makes, as when a worker compressed the entry.
    EXPECT_TRUE(StoredBytes(back, u"a.txt") == LargePacked(text));
    const PakFile &last = *back.find(u"c.bin");
    EXPECT_EQ(Long(std::filesystem::file_size(name)), back.dataArea() + Long(last.data_offset) + Long(noise.size()));
  }
}

TEST(PakCreateLarge, CreationDoesNotHoldTheEntry) {
  TempFolder tmp;
  std::filesystem::create_directories(tmp / "src");
  const Long size = 96 * LargeMiB;
  {
    std::ofstream out(tmp / "src/big.txt", std::ios::binary);
    Bytes chunk = LargeData(size_t(4 * LargeMiB), false);
    for (Long at = 0; at < size; at += Long(chunk.size())) out.write(reinterpret_cast<const char *>(chunk.data()), std::streamsize(chunk.size()));
  }
  ULong start = ResetPeakMemory();
  Pak pak;
  Str error;
  ASSERT_TRUE(CreateFromFolder(pak, tmp / "src", tmp / "big.pak", &error)) << Narrow(error);
  EXPECT_LT(Long(PeakMemory()) - Long(start), 16 * 1024) << "KiB, for an entry of 96 MiB";
  EXPECT_TRUE(pak.find(u"big.txt")->flags & PAK_FILE_COMPRESSED);
  Pak back;
  ASSERT_TRUE(back.load(Name(tmp / "big.pak")));
  File f;
  ASSERT_TRUE(f.readEntry(*back.find(u"big.txt"), back));
  EXPECT_EQ(f.size(), size);
  EXPECT_EQ(f.getBytes(nullptr, Int(size - 1)), Int(size - 1));
  Byte last;
  EXPECT_TRUE(f.get(last));
  EXPECT_EQ(f.decodeError(), nullptr);
}

// Records that are already compressed streams are hashed as their data decodes: neither the data
// nor a charge for it is held. A stream whose payload makes less than its header claims gets no
// hash, and the creation stores it as it came.
TEST(PakCreateLarge, CompressedRecordsHashAsTheyDecode) {
  TempFolder tmp;
  const Long size = 64 * LargeMiB;
  Bytes whole, lying;
  UInt want;
  {
    Bytes data = LargeData(size_t(size), false);
    want = xxHash32Mem(data.data(), Int(size));
    whole = LargePacked(data);
    // Half the data under a header that names all of it (both sizes take 4 bytes after the
    // kind and method bytes).
    data.resize(data.size() / 2);
    lying = LargePacked(data);
    ASSERT_EQ(VarUIntSize(UInt(size)), VarUIntSize(UInt(size / 2)));
    Int at = 2;
    PutVarUIntMem(UInt(size), lying.data(), at);
  }
  Memb<PakFileData> records;
  for (auto [name, stream] : {std::pair{u"whole.txt", &whole}, std::pair{u"lying.txt", &lying}}) {
    PakFileData &r = records.New();
    r.name = name;
    r.data.writeMem();
    r.data.put(stream->data(), Int(stream->size()));
    r.compressed = true;
  }
  FixedCreateCalls calls;
  calls.processors = 2;
  UsingCreateCalls using_calls(calls);
  ULong start = ResetPeakMemory();
  Pak pak, back;
  Str error;
  ASSERT_TRUE(pak.create(Memp<PakFileData>(records), Name(tmp / "h.pak"), PAK_SET_HASH, nullptr, COMPRESS_ZLIB, 6, &error, nullptr))
      << Narrow(error);
  if (PeakMemoryMeasured) {
    EXPECT_LT(Long(PeakMemory()) - Long(start), 16 * 1024) << "KiB, for entries of 64 MiB";
  }
  EXPECT_LT(calls.peak.load(), 4 * LargeMiB);  // the codecs' working memory, no entry
  ASSERT_TRUE(back.load(Name(tmp / "h.pak")));
  const PakFile &w = *back.find(u"whole.txt"), &l = *back.find(u"lying.txt");
  EXPECT_EQ(w.data_hash, want);
  EXPECT_EQ(l.data_hash, 0u);
  EXPECT_EQ(w.data_size, UInt(size));
  EXPECT_EQ(l.data_size, UInt(size));
  EXPECT_EQ(l.data_size_compressed, UInt(lying.size()));
}

// Creation hands what it wrote to the disk in steps as it goes, so the sync at the end waits for
// little, and still syncs the whole archive before it takes the target's name.
TEST(PakCreateLarge, WrittenDataGoesToTheDiskAsItComes) {
  TempFolder tmp;
  std::filesystem::create_directories(tmp / "src");
  PakContents made;
  for (int i = 0; i < 4; i++) {
    std::string name = "f" + std::to_string(i) + ".bin";
    made[name] = LargeData(size_t(5 * LargeMiB) + size_t(i), true);
    WriteBytes(tmp / ("src/" + name), made[name]);
  }
  CountingCalls calls;
  Pak pak, back;
  {
    UsingCalls using_calls(calls);
    Str error;
    std::string name = tmp / "stored.pak";
    Str source = Name(tmp / "src");
    ASSERT_TRUE(pak.create(source, Name(name), PAK_SHORTEN, nullptr, nullptr, COMPRESS_NONE, 0, nullptr, &error, nullptr)) << Narrow(error);
  }
  EXPECT_EQ(calls.write_backs, 2);  // after 10 and after 20 MiB; the sync takes the rest
  EXPECT_TRUE(calls.syncedAs(tmp / "stored.pak@new", tmp / "stored.pak"));
  ASSERT_TRUE(back.load(Name(tmp / "stored.pak")));
  ExpectSameContents(ReadBack(back), made);
}
