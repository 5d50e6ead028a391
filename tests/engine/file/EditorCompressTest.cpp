// The editor's compression front-end: stream bytes, frames and run-length codes, payloads read
// by the libraries themselves, the archive front-end's streams, bounded memory, damaged streams;
// and the program's Compress and Decompress in both programs.
#include "file/EditorCompress.h"

#include <gtest/gtest.h>
#include <lz4.h>
#include <lzma.h>
#include <snappy-c.h>
#include <zlib.h>

#include <string>

#include "CompressTestData.h"
#include "FileTestSupport.h"
#include "PakFixture.h"
#include "base/Variant.h"
#include "file/Compress.h"
#include "file/File.h"
#include "file/Pak.h"
#include "support/PeakMemory.h"

using namespace XN;
using namespace XNTest;

namespace {
constexpr Long EditorMiB = 1 << 20;

Bytes EditorCompressed(const Bytes &data, UInt method, Int level = 0) {
  File src(data.data(), Int(data.size())), dest;
  dest.writeMem();
  EXPECT_TRUE(EditorCompress(src, dest, method, level)) << method;
  return Contents(dest);
}

// Decompresses into a growing File, or with memory into the owned block the call makes.
Bool EditorDecompressed(const Bytes &stream, Bytes &out, Bool memory = false, Long max_size = 1ll << 40) {
  File src(stream.data(), Int(stream.size())), dest;
  dest.writeMem();
  Bool done = EditorDecompress(src, dest, memory, max_size);
  out = done ? Contents(dest) : Bytes();
  if (done) {
    EXPECT_EQ(src.pos(), src.size());
  }
  return done;
}

// The var-uint64 bytes of a value (File::putVarUInt64).
Bytes VarBytes(ULong value) {
  File f;
  f.writeMem();
  f.putVarUInt64(value);
  return Contents(f);
}

// The header of an editor stream: method + 1, the size, the payload size in its field.
Bytes EditorHeader(UInt method, ULong size, ULong payload) {
  Bytes h = Join({Byte(method + 1)}, VarBytes(size));
  if (method != EDITOR_COMPRESS_NONE)
    for (Int i = 0; i < EditorSizeBytes(size); i++) h.push_back(Byte(payload >> (8 * i)));
  return h;
}

// Where the payload of an editor stream starts.
size_t PayloadStart(const Bytes &stream) {
  size_t at = 1;
  ULong size = 0;
  for (Int shift = 0;; shift += 7) {
    size |= ULong(stream[at] & 0x7F) << shift;
    if (!(stream[at++] & 0x80)) break;
  }
  return at + (stream[0] == 1 ? 0 : size_t(EditorSizeBytes(size)));
}

// The framed blocks of a payload: each block's bytes.
std::vector<Bytes> Frames(const Bytes &payload) {
  std::vector<Bytes> blocks;
  for (size_t at = 0; at < payload.size();) {
    UInt length = 0;
    Int pos = Int(at);
    EXPECT_TRUE(GetVarUIntMem(length, payload.data(), Int(payload.size()), pos));
    at = size_t(pos) + length + 1;
    blocks.emplace_back(payload.begin() + pos, payload.begin() + std::min(at, payload.size()));
  }
  return blocks;
}

struct MethodLevels {
  UInt method;
  std::vector<Int> levels;
};
const MethodLevels EditorMethods[] = {
    {EDITOR_COMPRESS_NONE, {0}},   {EDITOR_COMPRESS_ZLIB, {0, 9}}, {EDITOR_COMPRESS_LZMA, {0, 5}},
    {EDITOR_COMPRESS_SNAPPY, {0}}, {EDITOR_COMPRESS_RLE, {0}},     {EDITOR_COMPRESS_LZ4, {0, 1, 16}},
};
const MethodLevels ArchiveMethods[] = {
    {COMPRESS_NONE, {0}}, {COMPRESS_ZLIB, {1, 9}}, {COMPRESS_LZMA, {0, 5}},        {COMPRESS_SNAPPY, {0}},
    {COMPRESS_RLE, {0}},  {COMPRESS_LZ4, {0}},     {COMPRESS_LZ4_HC, {1, 16}},
};

std::vector<Bytes> SampleData() {
  std::vector<Bytes> data;
  for (size_t n : {0, 3, 4, 255, 256, 65536, 65537}) data.push_back(TextBytes(n));
  data.push_back(RandomBytes(EditorMiB, 5));
  data.push_back(Bytes(EditorMiB, 0));
  data.push_back(TextBytes(EditorMiB));
  return data;
}
}  // namespace

// Compress and Decompress are the program's front-end: round trips of every method, the form
// its streams take, and the archive streams that both read.
TEST(CompressFrontVariants, EveryMethodRoundTrips) {
  Bool editor = EditorBuild();
  std::vector<Bytes> data = SampleData();
  for (const MethodLevels &m : editor ? std::vector(std::begin(EditorMethods), std::end(EditorMethods))
                                      : std::vector(std::begin(ArchiveMethods), std::end(ArchiveMethods)))
    for (Int level : m.levels)
      for (const Bytes &d : data) {
        // A level beyond a method's first round-trips the sample crossing a block and the long
        // text: each level sets its coder up anew for every sample, which for LZMA's larger
        // dictionaries means tens of megabytes each time.
        if (level != m.levels[0] && d.size() != 65537 && &d != &data.back()) continue;
        SCOPED_TRACE(testing::Message() << "method " << m.method << " level " << level << " size " << d.size());
        File src(d.data(), Int(d.size())), stream, out;
        ASSERT_TRUE(stream.writeMem());
        ASSERT_TRUE(Compress(src, stream, m.method, level));
        Bytes bytes = Contents(stream);
        // The editor's streams start with the method + 1, or 1 (None) for 3 bytes or fewer
        // and for payloads too long for their size field (255 bytes of text in RLE); the
        // archive's with the kind 0.
        if (!editor || d.size() <= 3) EXPECT_EQ(bytes[0], editor ? 1 : 0);
        else EXPECT_TRUE(bytes[0] == m.method + 1 || (bytes[0] == 1 && d.size() == 255)) << int(bytes[0]);
        for (Bool memory : {false, true}) {
          File packed(bytes.data(), Int(bytes.size()));
          ASSERT_TRUE(out.writeMem());
          ASSERT_TRUE(Decompress(packed, out, memory, Long(d.size())));
          EXPECT_TRUE(Contents(out) == d);
          EXPECT_EQ(packed.pos(), packed.size());
        }
      }
  // An archive stream of every archive method reads in both programs.
  for (const MethodLevels &m : ArchiveMethods)
    for (const Bytes &d : {data[5], data[7]}) {
      File src(d.data(), Int(d.size())), stream, out;
      ASSERT_TRUE(stream.writeMem());
      ASSERT_TRUE(ArchiveCompress(src, stream, m.method, m.levels.back()));
      stream.pos(0);
      ASSERT_TRUE(out.writeMem());
      EXPECT_TRUE(Decompress(stream, out, false, Long(d.size())) && Contents(out) == d) << m.method;
    }
}

// An archive entry stored as an editor stream: the editor reads it, the tutorial refuses it.
TEST(CompressFrontVariants, ArchiveEntryOfTheEditorForm) {
  Bytes data = TextBytes(200000);
  std::vector<PakItem> items;
  for (UInt method : {EDITOR_COMPRESS_ZLIB, EDITOR_COMPRESS_LZMA, EDITOR_COMPRESS_SNAPPY, EDITOR_COMPRESS_RLE, EDITOR_COMPRESS_LZ4})
    items.push_back({"m" + std::to_string(method), EditorCompressed(data, method, 1), PAK_FILE_COMPRESSED, UInt(data.size())});
  PakFixture fixture;
  Bytes archive = fixture.write(items);
  Pak pak;
  ASSERT_TRUE(pak.loadMem(archive.data(), Int(archive.size())));
  for (const PakItem &item : items) {
    SCOPED_TRACE(item.path);
    const PakFile *entry = pak.find(Name(item.path));
    ASSERT_TRUE(entry);
    File f;
    ASSERT_EQ(f.readEntry(*entry, pak), EditorBuild());
    if (!EditorBuild()) continue;
    // Read in small pieces: the decoders hand out blocks a part at a time.
    Bytes read;
    Byte piece[1000];
    while (Int n = f.getBytes(piece, Int(sizeof(piece)))) read.insert(read.end(), piece, piece + n);
    EXPECT_TRUE(read == data);
    EXPECT_EQ(f.decodeError(), nullptr);
  }
}

TEST(EditorCompress, HeaderBytes) {
  for (UInt method = 0; method < EDITOR_COMPRESS_NUM; method++) EXPECT_EQ(EditorCompressed({}, method), Bytes({1, 0}));
  EXPECT_EQ(EditorCompressed({7, 8, 9}, EDITOR_COMPRESS_ZLIB), Bytes({1, 3, 7, 8, 9}));
  EXPECT_EQ(EditorSizeBytes(0), 0);
  EXPECT_EQ(EditorSizeBytes(255), 1);
  EXPECT_EQ(EditorSizeBytes(256), 2);
  EXPECT_EQ(EditorSizeBytes(65535), 2);
  EXPECT_EQ(EditorSizeBytes(~0ull), 8);
  // A 1-byte payload size field for 255 bytes, a 2-byte one for 256.
  for (size_t n : {255, 256}) {
    Bytes data = TextBytes(n), stream = EditorCompressed(data, EDITOR_COMPRESS_ZLIB, 6);
    Bytes header = EditorHeader(EDITOR_COMPRESS_ZLIB, n, stream.size() - PayloadStart(stream));
    ASSERT_EQ(PayloadStart(stream), header.size());
    EXPECT_EQ(Bytes(stream.begin(), stream.begin() + Long(header.size())), header);
    Bytes payload(stream.begin() + Long(header.size()), stream.end()), out(n);
    uLongf made = uLongf(n);
    EXPECT_EQ(uncompress(out.data(), &made, payload.data(), uLong(payload.size())), Z_OK);
    EXPECT_TRUE(made == n && out == data);
  }
  // 250 random bytes need more than 255 bytes of LZMA with its property bytes: stored instead.
  Bytes random = RandomBytes(250, 3);
  EXPECT_EQ(EditorCompressed(random, EDITOR_COMPRESS_LZMA, 5), Join(EditorHeader(EDITOR_COMPRESS_NONE, 250, 250), random));
  // The stored fall-back also replaces what the long payload had written into a memory block.
  File src(random.data(), Int(random.size())), dest;
  ASSERT_TRUE(dest.writeMemBlockUpTo(4096));
  ASSERT_TRUE(EditorCompress(src, dest, EDITOR_COMPRESS_LZMA, 5));
  EXPECT_EQ(dest.size(), 253);
}

TEST(EditorCompress, PayloadsReadByTheLibraries) {
  Bytes text = TextBytes(300000);
  Bytes stream = EditorCompressed(text, EDITOR_COMPRESS_LZMA, 3);
  Bytes payload(stream.begin() + Long(PayloadStart(stream)), stream.end());
  // Raw LZMA without an end marker, told the size.
  lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
  ASSERT_EQ(lzma_properties_decode(filters, nullptr, payload.data(), 5), LZMA_OK);
  auto *options = static_cast<lzma_options_lzma *>(filters[0].options);
  options->ext_flags = 0;
  options->ext_size_low = UInt(text.size());
  options->ext_size_high = 0;
  Bytes out(text.size());
  size_t in_pos = 5, out_pos = 0;
  EXPECT_EQ(lzma_raw_buffer_decode(filters, nullptr, payload.data(), &in_pos, payload.size(), out.data(), &out_pos, out.size()), LZMA_OK);
  free(filters[0].options);
  EXPECT_EQ(in_pos, payload.size());
  EXPECT_TRUE(out == text);

  // Snappy and LZ4: one block up to 65536 bytes, framed blocks beyond, each within its bound.
  for (size_t n : {65536, 65537, 300000}) {
    Bytes data = TextBytes(n);
    for (UInt method : {EDITOR_COMPRESS_SNAPPY, EDITOR_COMPRESS_LZ4}) {
      SCOPED_TRACE(testing::Message() << method << " " << n);
      Bytes s = EditorCompressed(data, method), p(s.begin() + Long(PayloadStart(s)), s.end());
      std::vector<Bytes> blocks = n <= 65536 ? std::vector<Bytes>{p} : Frames(p);
      EXPECT_EQ(blocks.size(), (n + 65535) / 65536);
      Bytes made(n);
      LZ4_streamDecode_t lz4;
      LZ4_setStreamDecode(&lz4, nullptr, 0);
      size_t at = 0;
      for (const Bytes &b : blocks) {
        size_t want = std::min<size_t>(65536, n - at);
        char *to = reinterpret_cast<char *>(made.data() + at);
        const char *from = reinterpret_cast<const char *>(b.data());
        if (method == EDITOR_COMPRESS_SNAPPY) {
          EXPECT_LE(b.size(), 76490u);
          size_t got = want;
          EXPECT_EQ(snappy_uncompress(from, b.size(), to, &got), SNAPPY_OK);
          EXPECT_EQ(got, want);
        } else {
          EXPECT_LE(b.size(), 65809u);
          EXPECT_EQ(LZ4_decompress_safe_continue(&lz4, from, to, int(b.size()), int(want)), int(want));
        }
        at += want;
      }
      EXPECT_TRUE(made == data);
    }
  }
}

TEST(EditorCompress, RunLengthCodes) {
  Bytes distinct(70);
  for (size_t i = 0; i < distinct.size(); i++) distinct[i] = Byte(i);
  struct Case {
    Bytes data, payload;
  } cases[] = {
      {Bytes(10, 0x41), {0x0F, 0x41}},
      {{1, 2, 3, 4}, {0x06, 1, 2, 3, 4}},
      // After 70 literals (a 2-byte code) a run must reach 5 bytes to end them.
      {Join(distinct, Bytes(4, 9)), Join({0x92, 0x01}, Join(distinct, Bytes(4, 9)))},
      {Join(distinct, Bytes(5, 9)), Join(Join({0x8A, 0x01}, distinct), {0x05, 9})},
  };
  for (const Case &c : cases) {
    Bytes stream = EditorCompressed(c.data, EDITOR_COMPRESS_RLE);
    EXPECT_EQ(stream, Join(EditorHeader(EDITOR_COMPRESS_RLE, c.data.size(), c.payload.size()), c.payload));
    Bytes out;
    EXPECT_TRUE(EditorDecompressed(stream, out));
    EXPECT_EQ(out, c.data);
  }
}

TEST(EditorCompress, ToMemoryMakesABlockOfTheSize) {
  Bytes data = TextBytes(100000);
  for (UInt method = 0; method < EDITOR_COMPRESS_LZHAM; method++) {
    Bytes stream = EditorCompressed(data, method, 1);
    File src(stream.data(), Int(stream.size())), dest;
    ASSERT_TRUE(EditorDecompress(src, dest, true, Long(data.size())));
    EXPECT_EQ(dest.storage(), FILE_STORAGE_MEMORY);
    EXPECT_EQ(dest.size(), Long(data.size()));
    EXPECT_EQ(dest.pos(), Long(data.size()));
    EXPECT_TRUE(Contents(dest) == data);
    // One byte less than the size as the limit refuses it.
    src.pos(0);
    EXPECT_FALSE(EditorDecompress(src, dest, true, Long(data.size()) - 1));
  }
}

// Damaged streams fail without a stop and without taking memory for what they claim.
TEST(EditorCompress, DamagedStreamsFail) {
  Bytes data = TextBytes(200000);
  std::vector<std::pair<std::string, Bytes>> bad;
  for (UInt method = 0; method < EDITOR_COMPRESS_LZHAM; method++) {
    Bytes stream = EditorCompressed(data, method, 1);
    size_t start = PayloadStart(stream);
    for (size_t cut : {size_t(1), start - 1, start, start + 1, (start + stream.size()) / 2, stream.size() - 1})
      bad.push_back({"cut " + std::to_string(method) + "/" + std::to_string(cut), Bytes(stream.begin(), stream.begin() + Long(cut))});
    // The size one off either way (its var-uint keeps its length).
    for (Int off : {-1, 1}) {
      if (method == EDITOR_COMPRESS_NONE && off < 0) continue;  // a shorter stream before one byte more
      Bytes changed = Join(EditorHeader(method, data.size() + off, stream.size() - start), Bytes(stream.begin() + Long(start), stream.end()));
      bad.push_back({"size " + std::to_string(method) + (off < 0 ? "-1" : "+1"), changed});
    }
  }
  bad.push_back({"unknown method", {8, 4, 4, 1, 2, 3, 4}});
  bad.push_back({"method 255", {255, 4, 4, 1, 2, 3, 4}});
  bad.push_back({"LZHAM", Join(EditorHeader(EDITOR_COMPRESS_LZHAM, 8, 8), Bytes(8, 0))});
  bad.push_back({"LZMA without properties", Join(EditorHeader(EDITOR_COMPRESS_LZMA, 100, 3), {0x5D, 0, 0})});
  // Frame blocks one byte beyond their bounds (the length field holds the length - 1).
  bad.push_back({"Snappy block", Join(EditorHeader(EDITOR_COMPRESS_SNAPPY, 70000, 76494), Join({0xCA, 0xD5, 0x04}, Bytes(76491, 0)))});
  bad.push_back({"LZ4 block", Join(EditorHeader(EDITOR_COMPRESS_LZ4, 70000, 65813), Join({0x91, 0x82, 0x04}, Bytes(65810, 0)))});
  // 2^63 bytes claimed over a few bytes of payload.
  for (UInt method : {EDITOR_COMPRESS_NONE, EDITOR_COMPRESS_ZLIB, EDITOR_COMPRESS_LZ4})
    bad.push_back({"2^63 " + std::to_string(method), Join(EditorHeader(method, 1ull << 63, 4), {1, 2, 3, 4})});
  ULong start = ResetPeakMemory();
  for (const auto &[name, stream] : bad) {
    SCOPED_TRACE(name);
    Bytes out;
    EXPECT_FALSE(EditorDecompressed(stream, out, false));
    EXPECT_FALSE(EditorDecompressed(stream, out, true, 1ll << 62));
  }
  EXPECT_LT(Long(PeakMemory()) - Long(start), 16 * 1024) << "KiB";
  // The block lengths above are the bounds' next values.
  UInt length = 0;
  Int at = 0;
  const Byte snappy_length[] = {0xCA, 0xD5, 0x04}, lz4_length[] = {0x91, 0x82, 0x04};
  EXPECT_TRUE(GetVarUIntMem(length, snappy_length, 3, at));
  EXPECT_EQ(length + 1, 76491u);
  at = 0;
  EXPECT_TRUE(GetVarUIntMem(length, lz4_length, 3, at));
  EXPECT_EQ(length + 1, 65810u);
}

// Neither direction of the streaming methods holds the data.
TEST(EditorCompress, LongStreamsInBoundedMemory) {
  for (UInt method : {EDITOR_COMPRESS_ZLIB, EDITOR_COMPRESS_LZMA, EDITOR_COMPRESS_SNAPPY, EDITOR_COMPRESS_LZ4}) {
    SCOPED_TRACE(method);
    GeneratedRoundTrip([&](File &src, File &dest) { return EditorCompress(src, dest, method, 1); },
                       [](File &src, File &dest) { return EditorDecompress(src, dest, false, GeneratedRoundTripSize); },
                       8 * EditorMiB);
  }
}
