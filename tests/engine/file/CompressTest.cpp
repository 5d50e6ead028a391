// The compression front-end: stream bytes, tables, round trips of every method, checks by
// independent decoders, bounded memory on long streams, and damaged streams.
#include "file/Compress.h"

#include <gtest/gtest.h>
#include <lzma.h>
#include <snappy-c.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <string>

#include "CompressTestData.h"
#include "FileTestSupport.h"
#include "PakFixture.h"
#include "services/Log.h"
#include "file/CompressMethods.h"
#include "file/File.h"
#include "file/LZHAMCodec.h"
#include "file/StreamDecoder.h"
#include "file/Pak.h"
#include "hash/XXHash.h"
#include "math/Random.h"
#include "math/Vec2.h"
#include "string/Str.h"
#include "support/PeakMemory.h"

using namespace XN;
using namespace XNTest;

namespace {
constexpr Long MiB = 1 << 20;

Bytes Compressed(const Bytes &data, UInt method, Int level = 5, Bool multi_threaded = false) {
  File src(data.data(), Int(data.size())), dest;
  dest.writeMem();
  EXPECT_TRUE(Compress(src, dest, method, level, multi_threaded)) << CompressionName(method);
  return Contents(dest);
}

// Decompresses a stream into a growing File (or, with memory, into an owned block).
Bool Decompressed(const Bytes &stream, Bytes &out, Bool memory = false, Long max_size = CompressMaxSize) {
  File src(stream.data(), Int(stream.size())), dest;
  dest.writeMem();
  Bool done = Decompress(src, dest, memory, max_size);
  out = done ? Contents(dest) : Bytes();
  return done;
}

// Runs of 20 to 2019 equal bytes, each of a random value.
Bytes RunBytes(size_t n, ULong seed) {
  Random random(seed, ~seed);
  Bytes b;
  while (b.size() < n) b.insert(b.end(), 20 + random.next() % 2000, Byte(random.next()));
  b.resize(n);
  return b;
}

// The stream header: kind 0, the method, the size (one byte below 128), the payload size.
Bytes Header(Byte method, Byte size, UInt payload) {
  return {0, method, size, Byte(payload), Byte(payload >> 8), Byte(payload >> 16), Byte(payload >> 24)};
}

// The stream with its recorded size replaced by claim.
Bytes Claiming(const Bytes &stream, UInt claim) {
  Int at = 2;  // after the kind and the method
  UInt recorded;
  EXPECT_TRUE(GetVarUIntMem(recorded, stream.data(), Int(stream.size()), at));
  Byte size[5];
  Int n = 0;
  PutVarUIntMem(claim, size, n);
  return Join(Join(Bytes(stream.begin(), stream.begin() + 2), Bytes(size, size + n)), Bytes(stream.begin() + at, stream.end()));
}
}  // namespace

TEST(CompressStream, BytesOfShortStreams) {
  EXPECT_EQ(Compressed({0x61, 0x62}, COMPRESS_ZLIB), Join(Header(COMPRESS_NONE, 2, 2), {0x61, 0x62}));
  Bytes empty = Compressed({}, COMPRESS_LZMA);
  EXPECT_EQ(empty, Bytes(7, 0));
  Bytes out{1};
  EXPECT_TRUE(Decompressed(empty, out));
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(Decompressed(empty, out, true, 0));
  EXPECT_TRUE(out.empty());
}

TEST(CompressStream, DecompressedSizeKeepsThePosition) {
  Bytes stream = Join({9, 9}, Compressed(Pattern(1000), COMPRESS_ZLIB));
  File f(stream.data(), Int(stream.size()));
  f.pos(2);
  EXPECT_EQ(DecompressedSize(f), 1000);
  EXPECT_EQ(f.pos(), 2);
  const Byte unknown[] = {5, 0, 0, 0, 0, 0, 0, 0};
  File g(unknown, Int(sizeof(unknown)));
  EXPECT_EQ(DecompressedSize(g), -1);
  EXPECT_EQ(g.pos(), 0);
  File cut(stream.data() + 2, 4);  // the header ends inside the payload size
  EXPECT_EQ(DecompressedSize(cut), -1);
  EXPECT_EQ(cut.pos(), 0);
}

TEST(CompressStream, RunLengthTokens) {
  struct Case {
    Bytes data, payload;
  } cases[] = {
      {{0x41, 0x41, 0x41, 0x41, 0x41, 0x42}, {0x05, 0x41, 0x00, 0x42}},
      {{0x41, 0x41, 0x41, 0x41, 0x42}, {0x03, 0x41, 0x00, 0x42}},
      {{0x41, 0x42, 0x41, 0x42}, {0x06, 0x41, 0x42, 0x41, 0x42}},
      {{0x42, 0x41, 0x41, 0x41}, {0x00, 0x42, 0x01, 0x41}},
  };
  for (const Case &c : cases) {
    Bytes stream = Compressed(c.data, COMPRESS_RLE);
    EXPECT_EQ(stream, Join(Header(COMPRESS_RLE, Byte(c.data.size()), UInt(c.payload.size())), c.payload));
    Bytes out;
    EXPECT_TRUE(Decompressed(stream, out));
    EXPECT_EQ(out, c.data);
  }
  // A run long enough for a two-byte token: 300 bytes = 2 * 297 + 1 = 595 = D3 04.
  EXPECT_EQ(Compressed(Bytes(300, 7), COMPRESS_RLE), Join({0, COMPRESS_RLE, 0xAC, 0x02, 3, 0, 0, 0}, {0xD3, 0x04, 7}));
}

// A literal longer than any window the encoder reads through, long runs, then short literals
// between short runs (which the editor's rule weighs): 3 MiB.
Bytes MixedRunBytes() {
  Bytes b = Join(RandomBytes(1600000, 3), RunBytes(400000, 4));
  Random random(5, 6);
  while (b.size() < 3 * MiB) {
    Bytes literal = RandomBytes(1 + random.next() % 140, random.next());
    b.insert(b.end(), literal.begin(), literal.end());
    b.insert(b.end(), 3 + random.next() % 6, Byte(random.next()));
  }
  b.resize(3 * MiB);
  return b;
}

// Both run-length rules over data of every kind, read from memory or from a disk File: the
// tokens are the ones written before (their CRC-32 and length kept here) and decode back.
TEST(CompressStream, RunLengthOverLongData) {
  TempFolder tmp;
  Bytes data = MixedRunBytes();
  WriteBytes(tmp / "data", data);
  struct Rule {
    Bool spare_literals;
    size_t size;
    uLong crc;
  } rules[] = {{false, 2717369, 3585738110u}, {true, 2717166, 806417863u}};
  for (const Rule &rule : rules) {
    SCOPED_TRACE(rule.spare_literals);
    for (Bool disk : {false, true}) {
      File memory(data.data(), Int(data.size())), file, dest;
      ASSERT_TRUE(disk ? file.read(Name(tmp / "data")) : true);
      dest.writeMem();
      ASSERT_TRUE(RLECompress(disk ? file : memory, dest, rule.spare_literals));
      Bytes payload = Contents(dest);
      EXPECT_EQ(payload.size(), rule.size);
      EXPECT_EQ(crc32(0, payload.data(), uInt(payload.size())), rule.crc);
      File src(payload.data(), Int(payload.size()));
      dest.writeMem();
      ASSERT_TRUE(RLEDecompress(src, dest, Long(payload.size()), Long(data.size())));
      EXPECT_TRUE(Contents(dest) == data);
    }
  }
}

TEST(CompressStream, MethodTables) {
  const char *names[] = {"None", "Zlib", "LZMA", "Snappy", "RLE", "LZ4 HC", "LZ4", "LZHAM"};
  const VecI2 levels[] = {{0, 0}, {1, 9}, {0, 9}, {0, 0}, {0, 0}, {1, 16}, {0, 0}, {0, 5}};
  for (UInt m = 0; m < COMPRESS_NUM; m++) {
    EXPECT_STREQ(CompressionName(m), names[m]);
    EXPECT_EQ(CompressionLevels(m).x, levels[m].x) << m;
    EXPECT_EQ(CompressionLevels(m).y, levels[m].y) << m;
  }
  EXPECT_EQ(CompressionName(COMPRESS_NUM), nullptr);
  EXPECT_EQ(CompressionMemUsage(COMPRESS_ZLIB, 9), 262144u);
  EXPECT_EQ(CompressionMemUsage(COMPRESS_LZHAM, 0), 1028653056u);
  EXPECT_EQ(CompressionMemUsage(COMPRESS_LZMA, 0), 16384u * 23 / 2 + 6307840);
  EXPECT_EQ(CompressionMemUsage(COMPRESS_LZMA, -3), CompressionMemUsage(COMPRESS_LZMA, 0));
  EXPECT_EQ(CompressionMemUsage(COMPRESS_LZMA, 5), (1u << 24) / 2 * 23 + 6307840);
  EXPECT_EQ(CompressionMemUsage(COMPRESS_LZMA, 6), (1u << 25) / 2 * 23 + 6307840);
  EXPECT_EQ(CompressionMemUsage(COMPRESS_LZMA, 12), (1u << 26) / 2 * 23 + 6307840);
  EXPECT_FALSE(ShouldCompressFileType(u"PNG"));
  EXPECT_FALSE(ShouldCompressFileType(u"Jpeg"));
  EXPECT_FALSE(ShouldCompressFileType(u"xz"));
  EXPECT_TRUE(ShouldCompressFileType(u"txt"));
  EXPECT_TRUE(ShouldCompressFileType(u""));
  EXPECT_TRUE(ShouldCompressFileType(u"pngx"));
}

TEST(CompressStream, VarUIntOverBytes) {
  struct Case {
    UInt value;
    Bytes bytes;
  } cases[] = {{0, {0}}, {127, {0x7F}}, {128, {0x80, 1}}, {300, {0xAC, 2}}, {16384, {0x80, 0x80, 1}},
               {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}}};
  for (const Case &c : cases) {
    Byte buffer[8] = {};
    Int at = 1;
    PutVarUIntMem(c.value, buffer, at);
    EXPECT_EQ(at, 1 + Int(c.bytes.size()));
    EXPECT_EQ(Bytes(buffer + 1, buffer + at), c.bytes);
    EXPECT_EQ(VarUIntSize(c.value), Int(c.bytes.size()));
    UInt value = 1;
    Int read_at = 1;
    EXPECT_TRUE(GetVarUIntMem(value, buffer, at, read_at));
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(read_at, at);
    read_at = 1;
    EXPECT_FALSE(GetVarUIntMem(value, buffer, at - 1, read_at));  // the array ends first
  }
}

TEST(CompressStream, EveryMethodRoundTrips) {
  struct Input {
    const char *what;
    Bytes data;
  } inputs[] = {{"0 bytes", {}},          {"1 byte", {0x41}},
                {"2 bytes", {1, 2}},       {"3 bytes", {3, 3, 3}},
                {"5 bytes", {9, 8, 9, 8, 9}}, {"1 MiB random", RandomBytes(MiB, 42)},
                {"1 MiB text", TextBytes(MiB)}};
  for (UInt method = 0; method < COMPRESS_LZHAM; method++)
    for (const Input &in : inputs) {
      SCOPED_TRACE(std::string(CompressionName(method)) + ", " + in.what);
      Int level = CompressionLevels(method).x + 1;
      Bytes stream = Compressed(in.data, method, level);
      File header(stream.data(), Int(stream.size()));
      EXPECT_EQ(DecompressedSize(header), Long(in.data.size()));
      EXPECT_EQ(stream[1], in.data.size() <= 2 ? UInt(COMPRESS_NONE) : method);
      for (Bool memory : {false, true}) {
        Bytes out;
        EXPECT_TRUE(Decompressed(stream, out, memory, Long(in.data.size())));
        EXPECT_EQ(out, in.data);
      }
      File hashed(stream.data(), Int(stream.size()));
      EXPECT_EQ(ArchiveDataHash(hashed, Long(in.data.size())), xxHash32Mem(in.data.data(), Int(in.data.size())));
      // Followed by other bytes, the source stops right after the stream.
      Bytes tail = Join(stream, {0xEE});
      File src(tail.data(), Int(tail.size())), dest;
      dest.writeMem();
      EXPECT_TRUE(Decompress(src, dest, false, CompressMaxSize));
      EXPECT_EQ(src.left(), 1);
    }
}

// The block methods take room for up to DecompressRoomPerByte bytes per payload byte before
// decoding; runs compress far beyond that, so their size is first measured from the payload.
// Either way the data comes back whole, and a recorded size one byte off fails.
TEST(CompressStream, BlockMethodsBeyondTheRoomPerByte) {
  struct Input {
    const char *what;
    Bytes data;
    Bool beyond;
  } inputs[] = {{"1 MiB of runs", RunBytes(MiB, 7), true}, {"1 MiB text", TextBytes(MiB), false}};
  for (UInt method : {COMPRESS_SNAPPY, COMPRESS_RLE, COMPRESS_LZ4_HC, COMPRESS_LZ4})
    for (const Input &in : inputs) {
      if (method == COMPRESS_RLE && !in.beyond) continue;  // text has no runs
      SCOPED_TRACE(std::string(CompressionName(method)) + ", " + in.what);
      Bytes stream = Compressed(in.data, method);
      EXPECT_EQ(Long(in.data.size()) > Long(stream.size()) * DecompressRoomPerByte, in.beyond) << stream.size();
      for (Bool memory : {false, true}) {
        Bytes out;
        EXPECT_TRUE(Decompressed(stream, out, memory));
        EXPECT_EQ(out, in.data);
        for (UInt claim : {UInt(in.data.size() - 1), UInt(in.data.size() + 1)}) {
          EXPECT_FALSE(Decompressed(Claiming(stream, claim), out, memory)) << claim;
        }
      }
    }
}

TEST(CompressStream, TextShrinksAndThreadsChangeNothing) {
  Bytes text = TextBytes(MiB);
  for (UInt method = COMPRESS_ZLIB; method < COMPRESS_LZHAM; method++) {
    if (method == COMPRESS_RLE) continue;  // text has no runs
    EXPECT_LT(Compressed(text, method).size(), text.size() / 2) << CompressionName(method);
  }
  EXPECT_EQ(Compressed(text, COMPRESS_LZMA, 3, true), Compressed(text, COMPRESS_LZMA, 3, false));
}

TEST(CompressStream, LongStreamsInBoundedMemory) {
  // The generated bytes have no runs: run-length makes one literal of them all, whose bytes it
  // reads from the source a second time when its token is written.
  for (auto [method, most_stream] :
       {std::pair{COMPRESS_ZLIB, MiB}, std::pair{COMPRESS_LZMA, MiB}, std::pair{COMPRESS_RLE, GeneratedRoundTripSize + MiB}}) {
    SCOPED_TRACE(CompressionName(method));
    GeneratedRoundTrip([&](File &src, File &dest) { return Compress(src, dest, method, 1); },
                       [](File &src, File &dest) { return Decompress(src, dest, false, CompressMaxSize); }, most_stream);
  }
  // Snappy's whole-stream decompression holds its output; its incremental decoder (the one
  // archive entries are read through) does not.
  GeneratedRoundTrip([&](File &src, File &dest) { return Compress(src, dest, COMPRESS_SNAPPY); },
                     [](File &src, File &dest) {
                       StreamHeader header;
                       return ReadStreamHeader(src, header) &&
                              DecodeWhole(*NewSnappyDecoder(), src, dest, header.payload, header.size);
                     },
                     8 * MiB);
}

// An archive entry whose record and stream both claim 0x7FFFFFF0 bytes over the few bytes of
// a real stream, in every method: it is refused when opened (stored bytes) or its reading
// stops short with a decode error, without taking memory for the claim, and the archive's
// other entries still read; decompressed into memory, such a stream fails the same way.
TEST(CompressStream, ClaimedSizeTakesNoMemory) {
  const UInt claim = 0x7FFFFFF0;
  Bytes data = TextBytes(40);
  std::vector<PakItem> items = {{"plain", data}};
  for (UInt method = 0; method < COMPRESS_LZHAM; method++) {
    Bytes stream = Compressed(data, method);
    std::string name = CompressionName(method);
    items.push_back({name + "/claim", Claiming(stream, claim), PAK_FILE_COMPRESSED, claim});
    items.push_back({name + "/right", stream, PAK_FILE_COMPRESSED, UInt(data.size())});
  }
  PakFixture fixture;
  Bytes archive = fixture.write(items);
  Pak pak;
  ASSERT_TRUE(pak.loadMem(archive.data(), Int(archive.size())));
  ULong start = ResetPeakMemory();
  for (UInt method = 0; method < COMPRESS_LZHAM; method++) {
    SCOPED_TRACE(CompressionName(method));
    const PakFile *entry = pak.find(Name(std::string(CompressionName(method)) + "/claim"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->data_size, claim);
    File f;
    if (f.readEntry(*entry, pak)) {
      Byte piece[4096];
      Long got = 0;
      while (Int n = f.getBytes(piece, Int(sizeof(piece)))) got += n;
      EXPECT_LT(got, Long(data.size()) + 1);
      EXPECT_NE(f.decodeError(), nullptr);
    } else {
      EXPECT_EQ(f.storage(), FILE_STORAGE_NONE);
    }
    Bytes out;
    EXPECT_FALSE(Decompressed(items[1 + 2 * method].stored, out, true));
  }
  EXPECT_LT(Long(PeakMemory()) - Long(start), 16 * 1024) << "KiB";
  for (const PakItem &item : items) {
    if (item.data_size == claim) continue;
    SCOPED_TRACE(item.path);
    File f;
    ASSERT_TRUE(f.readEntry(*pak.find(Name(item.path)), pak));
    Bytes back(data.size() + 1);
    EXPECT_EQ(f.getBytes(back.data(), Int(back.size())), Int(data.size()));
    back.pop_back();
    EXPECT_EQ(back, data);
  }
}

// The LZMA dictionary is cut to what the payload can make: properties asking for 1 GiB over a
// stream that claims 1 GiB and holds a few KiB take no such address space while it decodes.
TEST(CompressStream, LZMADictionaryFollowsThePayload) {
  GeneratedCalls calls;
  calls.source_size = MiB;
  UsingCalls using_calls(calls);
  File src, dest;
  ASSERT_TRUE(src.read(u"/xn-gen/source"));
  ASSERT_TRUE(dest.write(u"/xn-gen/sink"));
  ASSERT_TRUE(Compress(src, dest, COMPRESS_LZMA, 1));
  ASSERT_TRUE(dest.flushOK());
  const UInt gib = 1u << 30;
  Bytes stream = Claiming(calls.kept, gib);
  const size_t props = 2 + 5 + 4;  // kind, method, the 5-byte claim, payload size
  ASSERT_LT(stream.size(), props + 16384);
  std::memcpy(&stream[props + 1], &gib, 4);  // the dictionary size

  ULong before = 0, most = 0;
  ProcField("/proc/self/status", "VmSize", before);
  calls.check = true;
  calls.on_write = [&] {
    ULong now = 0;
    ProcField("/proc/self/status", "VmSize", now);
    most = std::max(most, now);
  };
  File packed(stream.data(), Int(stream.size()));
  ASSERT_TRUE(dest.write(u"/xn-gen/sink"));
  EXPECT_FALSE(Decompress(packed, dest, false, CompressMaxSize));  // 1 GiB less a MiB short
  EXPECT_TRUE(dest.flushOK());
  EXPECT_EQ(calls.sink_at, MiB);
  EXPECT_TRUE(calls.matched);
  ASSERT_GT(most, 0u);  // sampled while the decoder was alive
  EXPECT_LT(Long(most) - Long(before), 256 * 1024) << "KiB";
}

TEST(CompressStream, SourcesOf4GiBAreRefused) {
  GeneratedCalls calls;
  calls.source_size = CompressMaxSize + 1;
  UsingCalls using_calls(calls);
  File src, dest;
  ASSERT_TRUE(src.read(u"/xn-gen/source"));
  dest.writeMem();
  EXPECT_FALSE(Compress(src, dest, COMPRESS_NONE));
  EXPECT_EQ(dest.size(), 0);
  EXPECT_EQ(calls.source_at, 0);
}

TEST(CompressStream, OlderStreamForm) {
  Bytes plain = Join({'C', 1, 2, 3, 4, COMPRESS_NONE, 3, 0, 0, 0, 3, 0, 0, 0}, {'a', 'b', 'c'});
  Bytes out;
  EXPECT_TRUE(Decompressed(plain, out));
  EXPECT_EQ(out, Bytes({'a', 'b', 'c'}));
  File f(plain.data(), Int(plain.size()));
  EXPECT_EQ(DecompressedSize(f), 3);

  Bytes text = TextBytes(5000);
  uLongf packed_size = compressBound(uLong(text.size()));
  Bytes packed(packed_size);
  ASSERT_EQ(compress2(packed.data(), &packed_size, text.data(), uLong(text.size()), 6), Z_OK);
  packed.resize(packed_size);
  Bytes zlib = {'C', 0, 0, 0, 0, COMPRESS_ZLIB, 0x88, 0x13, 0, 0};
  for (int i = 0; i < 4; i++) zlib.push_back(Byte(packed_size >> (8 * i)));
  EXPECT_TRUE(Decompressed(Join(zlib, packed), out, true, 5000));
  EXPECT_EQ(out, text);

  // The older form knows methods 0-2 only.
  Bytes snappy = plain;
  snappy[5] = COMPRESS_SNAPPY;
  EXPECT_FALSE(Decompressed(snappy, out));
}

// Compressions one after another on a thread, at changing levels, each make the payload zlib
// makes for that level alone.
TEST(CompressStream, ZlibPayloadsOneAfterAnother) {
  const size_t header = 2 + 3 + 4;  // kind, method, var-uint of the size, payload size
  Bytes text = TextBytes(300000), runs = RunBytes(200000, 7);
  struct Step {
    const Bytes *data;
    Int level;
  } steps[] = {{&text, 6}, {&runs, 6}, {&text, 6}, {&text, 1}, {&runs, 9}, {&text, 6}};
  for (const Step &s : steps) {
    SCOPED_TRACE(s.level);
    Bytes stream = Compressed(*s.data, COMPRESS_ZLIB, s.level), alone(compressBound(uLong(s.data->size())));
    uLongf made = uLongf(alone.size());
    ASSERT_EQ(compress2(alone.data(), &made, s.data->data(), uLong(s.data->size()), s.level), Z_OK);
    alone.resize(made);
    EXPECT_TRUE(Bytes(stream.begin() + header, stream.end()) == alone);
  }
}

TEST(CompressStream, PayloadsReadByOtherDecoders) {
  Bytes text = TextBytes(300000);
  Bytes zlib = Compressed(text, COMPRESS_ZLIB, 9);
  const size_t header = 2 + 3 + 4;  // kind, method, var-uint 300000, payload size
  Bytes out(text.size());
  uLongf out_size = uLongf(out.size());
  ASSERT_EQ(uncompress(out.data(), &out_size, zlib.data() + header, uLong(zlib.size() - header)), Z_OK);
  EXPECT_EQ(out, text);

  // The LZMA payload with an unknown size (eight FF bytes) after its properties is an
  // ".lzma" file.
  Bytes lzma = Compressed(text, COMPRESS_LZMA, 4);
  Bytes alone(lzma.begin() + header, lzma.begin() + header + 5);
  alone.insert(alone.end(), 8, 0xFF);
  alone.insert(alone.end(), lzma.begin() + header + 5, lzma.end());
  lzma_stream stream = LZMA_STREAM_INIT;
  ASSERT_EQ(lzma_alone_decoder(&stream, UINT64_MAX), LZMA_OK);
  stream.next_in = alone.data();
  stream.avail_in = alone.size();
  stream.next_out = out.data();
  stream.avail_out = out.size();
  EXPECT_EQ(lzma_code(&stream, LZMA_FINISH), LZMA_STREAM_END);
  EXPECT_EQ(stream.avail_out, 0u);
  lzma_end(&stream);
  EXPECT_EQ(out, text);

  // And the other way: a ".lzma" file made by liblzma, without its size field, is a payload.
  lzma_options_lzma options;
  lzma_lzma_preset(&options, 2);
  stream = LZMA_STREAM_INIT;
  ASSERT_EQ(lzma_alone_encoder(&stream, &options), LZMA_OK);
  Bytes made(text.size() + 1000);
  stream.next_in = text.data();
  stream.avail_in = text.size();
  stream.next_out = made.data();
  stream.avail_out = made.size();
  ASSERT_EQ(lzma_code(&stream, LZMA_FINISH), LZMA_STREAM_END);
  made.resize(made.size() - stream.avail_out);
  lzma_end(&stream);
  Bytes payload = made;
  payload.erase(payload.begin() + 5, payload.begin() + 13);  // the size field
  Bytes ours = Join({0, COMPRESS_LZMA, 0xE0, 0xA7, 0x12}, {Byte(payload.size()), Byte(payload.size() >> 8), Byte(payload.size() >> 16), 0});
  EXPECT_TRUE(Decompressed(Join(ours, payload), out));
  EXPECT_EQ(out, text);
}

// Snappy compresses its source a piece at a time, in place from memory or read from a disk
// File: the block is the one the library makes from the whole data at once.
TEST(CompressStream, SnappyBlockIsTheLibrarys) {
  TempFolder tmp;
  for (size_t n : {size_t(3), size_t(65536), size_t(65537), size_t(300007)}) {
    Bytes data = Join(TextBytes(n / 2), RandomBytes(n - n / 2, n));
    Bytes block(snappy_max_compressed_length(n));
    size_t made = block.size();
    ASSERT_EQ(snappy_compress(reinterpret_cast<const char *>(data.data()), n, reinterpret_cast<char *>(block.data()), &made), SNAPPY_OK);
    block.resize(made);
    WriteBytes(tmp / "data", data);
    File disk, dest;
    ASSERT_TRUE(disk.read(Name(tmp / "data")));
    dest.writeMem();
    ASSERT_TRUE(Compress(disk, dest, COMPRESS_SNAPPY));
    Bytes from_memory = Compressed(data, COMPRESS_SNAPPY), from_disk = Contents(dest);
    EXPECT_TRUE(from_disk == from_memory) << n;
    size_t header = from_memory.size() - made;  // kind, method, size, payload size
    EXPECT_TRUE(Bytes(from_memory.begin() + Long(header), from_memory.end()) == block) << n;
  }
}

TEST(CompressStream, BlockDecoderFillsAnExactBlockInPlace) {
  Bytes text = TextBytes(16 * MiB);
  Bytes stream = Compressed(text, COMPRESS_LZ4);
  File src(stream.data(), Int(stream.size()));
  ASSERT_EQ(DecompressedSize(src), Long(text.size()));
  src.pos(10);  // kind, method, 4-byte size, payload size
  File dest;
  ASSERT_TRUE(dest.writeMemBlock(Int(text.size())));
  const Byte *block = dest.memRoom(Long(text.size()));
  ULong start = ResetPeakMemory();
  ASSERT_TRUE(LZ4Decompress(src, dest, Long(stream.size()) - 10, Long(text.size())));
  EXPECT_LT(Long(PeakMemory()) - Long(start), 4 * 1024) << "KiB: no second copy of 16 MiB";
  EXPECT_EQ(dest.pos(), Long(text.size()));
  EXPECT_EQ(std::memcmp(block, text.data(), text.size()), 0);
}

// Damaged streams: every case is false, with nothing allocated for the recorded size.
TEST(CompressStream, DamagedStreamsFail) {
  Bytes data = TextBytes(1000);
  std::vector<std::pair<std::string, Bytes>> cases;
  for (UInt method = 0; method < COMPRESS_LZHAM; method++) {
    Bytes good = Compressed(data, method);
    std::string name = CompressionName(method);
    cases.push_back({name + " cut short", Bytes(good.begin(), good.end() - 1)});
    Bytes more = good, less = good;  // 1000 is E8 07 in bytes 2 and 3
    more[2] = 0xE9, less[2] = 0xE7;
    cases.push_back({name + " size one more", more});
    cases.push_back({name + " size one less", less});
    Bytes payload_long = good;  // the payload size one more than the bytes there
    UInt payload;
    std::memcpy(&payload, &good[4], 4);
    payload++;
    std::memcpy(&payload_long[4], &payload, 4);
    cases.push_back({name + " payload past the end", payload_long});
  }
  cases.push_back({"RLE one byte too many", Join(Header(COMPRESS_RLE, 4, 2), {0x05, 0x41})});
  cases.push_back({"RLE literal past the payload", Join(Header(COMPRESS_RLE, 4, 3), {0x06, 0x41, 0x41})});
  cases.push_back({"RLE run without its byte", Join(Header(COMPRESS_RLE, 3, 1), {0x01})});
  cases.push_back({"unknown kind", Join({5}, Header(COMPRESS_NONE, 0, 0))});
  cases.push_back({"unknown method", Header(COMPRESS_NUM, 0, 0)});
  cases.push_back({"LZHAM", Join(Header(COMPRESS_LZHAM, 4, 4), {1, 2, 3, 4})});
  cases.push_back({"4 GiB - 1 recorded", Join({0, COMPRESS_LZ4, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 2, 0, 0, 0}, {0x10, 0x41})});
  cases.push_back({"4 GiB - 1 stored", Join({0, COMPRESS_NONE, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF}, {1})});
  cases.push_back({"header cut short", {0, COMPRESS_ZLIB, 0x80}});
  for (const auto &[what, stream] : cases) {
    for (Bool memory : {false, true}) {
      SCOPED_TRACE(what + (memory ? " into memory" : ""));
      Bytes out;
      EXPECT_FALSE(Decompressed(stream, out, memory, memory ? 1000 : CompressMaxSize));
    }
    File src(stream.data(), Int(stream.size()));
    EXPECT_EQ(ArchiveDataHash(src, CompressMaxSize), 0u) << what;
  }
  // A recorded size above the caller's limit is refused before the block is made.
  Bytes good = Compressed(data, COMPRESS_ZLIB);
  File src(good.data(), Int(good.size())), dest;
  EXPECT_FALSE(Decompress(src, dest, true, 999));
  EXPECT_EQ(dest.storage(), FILE_STORAGE_NONE);
}

// The LZHAM seam: without a codec both directions log and fail; a codec receives the
// parameters of the stream.
struct RecordingLZHAM : LZHAMCodec {
  Int dict_log2 = -1, level = -1;
  Bool extreme = false;
  Long payload = -1, size = -1;
  Bool compress(File &src, File &dest, Int d, Int l, Bool e, Bool) override {
    dict_log2 = d, level = l, extreme = e;
    return src.copyTo(dest);
  }
  Bool decompress(File &src, File &dest, Int d, Long p, Long s) override {
    dict_log2 = d, payload = p, size = s;
    return src.copyTo(dest, s);
  }
};

TEST(CompressStream, LZHAMHasNoCodecHere) {
  TempFolder folder;
  Str saved = LogName();
  LogName(Name(folder / "log.txt"));
  Bytes ten = Pattern(10);
  File src(ten.data(), 10), dest;
  dest.writeMem();
  EXPECT_FALSE(Compress(src, dest, COMPRESS_LZHAM));
  LogName(saved);
  Bytes log = ReadBytes(folder / "log.txt");
  std::string ascii;
  for (size_t i = 2; i < log.size(); i += 2) ascii += char(log[i]);
  EXPECT_NE(ascii.find("LZHAM is not available in this build"), std::string::npos) << ascii;

  RecordingLZHAM codec;
  LZHAMCodecSet(&codec);
  Bytes data = Pattern(MiB + 1);
  Bytes stream = Compressed(data, COMPRESS_LZHAM, 5);
  EXPECT_EQ(codec.dict_log2, 21);
  EXPECT_EQ(codec.level, 4);
  EXPECT_TRUE(codec.extreme);
  Bytes out;
  EXPECT_TRUE(Decompressed(stream, out));
  EXPECT_EQ(out, data);
  EXPECT_EQ(codec.size, MiB + 1);
  LZHAMCodecSet(nullptr);
  EXPECT_EQ(LZHAMDictLog2(1000), 15);
  EXPECT_EQ(LZHAMDictLog2(CompressMaxSize), 26);
}
