// Compression and decompression through the front-end (memory-block Files; decompression
// makes the exact block an archive entry gets) next to the library called directly on the
// same 4 MiB of text in the same run. The methods' levels: zlib 6, LZMA 1, LZ4 HC 9.
// Arguments: the method number.
#include <benchmark/benchmark.h>
#include <lz4.h>
#include <lz4hc.h>
#include <lzma.h>
#include <snappy-c.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "file/Compress.h"
#include "file/File.h"

using namespace XN;

namespace {
using Bytes = std::vector<Byte>;

// The text is built on the first call and kept, so the engine and library sides work on identical
// bytes and later calls cost nothing.
const Bytes &Text() {
  static Bytes text = [] {
    static const char *words[] = {"the ", "noise ", "module ", "renders ", "terrain ", "rows ", "of ", "values, ", "and\r\n", "42 "};
    Bytes b;
    // Unsigned wrap-around makes the sequence the same in every run. The index comes from bits 16
    // and up, as the low bits of such a generator repeat quickly; i = 1 gives word 0, "the ".
    // Whole words are appended, so the text may end up to 7 bytes past 4 MiB.
    for (unsigned i = 1; b.size() < (4u << 20); i = i * 1103515245u + 12345u) {
      const char *w = words[(i >> 16) % 10];
      b.insert(b.end(), w, w + std::strlen(w));
    }
    return b;
  }();
  return text;
}

// These must agree with the levels written out in DirectCompress, or the two sides do different
// work. Methods without a level get 0.
Int Level(UInt method) { return method == COMPRESS_ZLIB ? 6 : method == COMPRESS_LZMA ? 1 : method == COMPRESS_LZ4_HC ? 9 : 0; }

// Each method's stream is made once through the front-end and kept. It holds the header as well as
// the payload, so LibraryDecompress has to skip the former.
const Bytes &Stream(UInt method) {
  static Bytes streams[COMPRESS_NUM];
  Bytes &s = streams[method];
  if (s.empty()) {
    File src(Text().data(), Int(Text().size())), dest;
    dest.writeMem(1 << 16);
    Compress(src, dest, method, Level(method));
    s.resize(size_t(dest.size()));
    // The size is taken before rewinding; the read then starts at the stream's first byte.
    dest.pos(0);
    dest.get(s.data(), Int(s.size()));
  }
  return s;
}

void LZMAOptions(lzma_options_lzma &o) {
  // The preset fills every field, so it has to come before the overrides. A raw LZMA stream
  // doesn't record its options, which is why encoder and decoder both take them from here.
  lzma_lzma_preset(&o, 1);
  o.dict_size = 1 << 16, o.mode = LZMA_MODE_FAST, o.mf = LZMA_MF_HC4, o.nice_len = 32, o.depth = 0;
}

// The library on its own: the whole input in one call into a buffer of its bound.
size_t DirectCompress(UInt method, const Bytes &in, Bytes &out) {
  const char *src = reinterpret_cast<const char *>(in.data());
  char *dst = reinterpret_cast<char *>(out.data());
  switch (method) {
    case COMPRESS_ZLIB: {
      // n goes in as the room in out and comes back as the bytes written; Snappy's n works the
      // same way.
      uLongf n = uLongf(out.size());
      compress2(out.data(), &n, in.data(), uLong(in.size()), 6);
      return n;
    }
    case COMPRESS_LZMA: {
      lzma_options_lzma o;
      LZMAOptions(o);
      lzma_filter f[] = {{LZMA_FILTER_LZMA1, &o}, {LZMA_VLI_UNKNOWN, nullptr}};
      // Here n is a write position, so it starts at 0 and ends as the compressed size.
      size_t n = 0;
      lzma_raw_buffer_encode(f, nullptr, in.data(), in.size(), out.data(), &n, out.size());
      return n;
    }
    case COMPRESS_SNAPPY: {
      size_t n = out.size();
      snappy_compress(src, in.size(), dst, &n);
      return n;
    }
    case COMPRESS_LZ4_HC: return size_t(LZ4_compress_HC(src, dst, int(in.size()), int(out.size()), 9));
    case COMPRESS_LZ4: return size_t(LZ4_compress_default(src, dst, int(in.size()), int(out.size())));
    default: return 0;
  }
}

// The library on its own, decoding a payload into a new buffer of the known size.
void DirectDecompress(UInt method, const Byte *in, size_t n, Bytes &out) {
  const char *src = reinterpret_cast<const char *>(in);
  char *dst = reinterpret_cast<char *>(out.data());
  switch (method) {
    case COMPRESS_ZLIB: {
      // out must already have the full decoded size, since its length is the limit given to each
      // library.
      uLongf size = uLongf(out.size());
      uncompress(out.data(), &size, in, uLong(n));
    } break;
    case COMPRESS_LZMA: {
      lzma_options_lzma o;
      LZMAOptions(o);
      lzma_filter f[] = {{LZMA_FILTER_LZMA1, &o}, {LZMA_VLI_UNKNOWN, nullptr}};
      size_t in_pos = 5, out_pos = 0;  // after the property bytes
      lzma_raw_buffer_decode(f, nullptr, in, &in_pos, n, out.data(), &out_pos, out.size());
    } break;
    case COMPRESS_SNAPPY: {
      size_t size = out.size();
      snappy_uncompress(src, n, dst, &size);
    } break;
    case COMPRESS_LZ4_HC:
    // Both LZ4 compressors produce the same block format, so one decoder serves them.
    case COMPRESS_LZ4: LZ4_decompress_safe(src, dst, int(n), int(out.size())); break;
    default: break;
  }
}

void FrontCompress(benchmark::State &state) {
  UInt method = UInt(state.range(0));
  const Bytes &in = Text();
  File src, dest;
  dest.writeMemBlock(Int(in.size() * 2 + 1024));
  for (auto _ : state) {
    // Compress reads src to its end and advances dest, so both are set back before each pass;
    // dest's block is reused.
    src.readMem(in.data(), Int(in.size()));
    dest.pos(0);
    Compress(src, dest, method, Level(method));
    benchmark::DoNotOptimize(dest.pos());
  }
  state.SetBytesProcessed(state.iterations() * Long(in.size()));
  // Compressed size over input size, header included: 0.25 means a quarter, and lower is better.
  state.counters["ratio"] = Dbl(Stream(method).size()) / Dbl(in.size());
}

void LibraryCompress(benchmark::State &state) {
  UInt method = UInt(state.range(0));
  const Bytes &in = Text();
  Bytes out(in.size() * 2 + 1024);
  for (auto _ : state) benchmark::DoNotOptimize(DirectCompress(method, in, out));
  state.SetBytesProcessed(state.iterations() * Long(in.size()));
}

void FrontDecompress(benchmark::State &state) {
  UInt method = UInt(state.range(0));
  // Fetched before the loop, so compressing is not timed.
  const Bytes &stream = Stream(method);
  File src, dest;
  for (auto _ : state) {
    src.readMem(stream.data(), Int(stream.size()));
    Decompress(src, dest, true, Long(Text().size()));
    benchmark::DoNotOptimize(dest.memCur());
  }
  // Decompression speed counts decoded bytes, which makes it comparable with the compression
  // figures.
  state.SetBytesProcessed(state.iterations() * Long(Text().size()));
}

void LibraryDecompress(benchmark::State &state) {
  UInt method = UInt(state.range(0));
  const Bytes &stream = Stream(method);
  // The sum is 10, so for LZMA, whose decoder skips 5 more, the data starts at byte 15 of the
  // stream. It must match what Compress writes.
  size_t header = 1 + 1 + 4 + 4;  // kind, method, the 4-byte size of 4 MiB, payload size
  for (auto _ : state) {
    // Allocated inside the loop because the front-end also makes a new block for each result.
    Bytes out(Text().size());
    DirectDecompress(method, stream.data() + header, stream.size() - header, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * Long(Text().size()));
}

void Methods(benchmark::internal::Benchmark *b) {
  for (UInt m : {COMPRESS_ZLIB, COMPRESS_LZMA, COMPRESS_SNAPPY, COMPRESS_LZ4_HC, COMPRESS_LZ4}) b->Arg(m);
}
// RLE runs only through the front-end: the direct functions have no case for it and would time an
// empty call.
void AllMethods(benchmark::internal::Benchmark *b) {
  Methods(b);
  b->Arg(COMPRESS_RLE);
}
}  // namespace

BENCHMARK(FrontCompress)->Apply(AllMethods)->Unit(benchmark::kMillisecond);
BENCHMARK(LibraryCompress)->Apply(Methods)->Unit(benchmark::kMillisecond);
BENCHMARK(FrontDecompress)->Apply(AllMethods)->Unit(benchmark::kMillisecond);
BENCHMARK(LibraryDecompress)->Apply(Methods)->Unit(benchmark::kMillisecond);
