// The editor's compression front-end next to the libraries called directly on the same
// buffers in the same run, on 1 MiB and 64 MiB of text: compression from a memory block into an
// owned block, decompression into the exact block Decompress makes. Snappy and LZ4 go in
// 64 KiB blocks both ways (the library calls get the same blocks, LZ4's streaming calls seeing
// the blocks before in place). Levels: zlib 6, LZMA 1, LZ4 0 (fast) and 9 (HC).
// Arguments: the method (EDITOR_COMPRESS_TYPE), the size in MiB, the level.
#include <benchmark/benchmark.h>
#include <lz4.h>
#include <lz4hc.h>
#include <lzma.h>
#include <snappy-c.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "file/EditorCompress.h"
#include "file/Compress.h"
#include "file/File.h"

using namespace XN;

namespace {
using Bytes = std::vector<Byte>;
// Input bytes per Snappy or LZ4 block: 1 MiB makes 16 blocks, 64 MiB makes 1,024.
constexpr size_t EditorBlock = 65536;

const Bytes &EditorText(Int mib) {
  // A std::map leaves references to its elements valid when others are inserted, so the text
  // returned for one size may be held while another size is made.
  static std::map<Int, Bytes> texts;
  Bytes &b = texts[mib];
  if (b.empty()) {
    static const char *words[] = {"the ", "noise ", "module ", "renders ", "terrain ", "rows ", "of ", "values, ", "and\r\n", "42 "};
    // A linear congruential generator with a fixed seed, so the text is the same in each run;
    // unsigned overflow wraps by definition. The word comes from the bits from 16 up: i = 1 gives
    // 0, "the "; the next i is 1103527590, which gives 16838 % 10 = 8, "and\r\n".
    for (unsigned i = 1; b.size() < (size_t(mib) << 20); i = i * 1103515245u + 12345u) {
      const char *w = words[(i >> 16) % 10];
      b.insert(b.end(), w, w + std::strlen(w));
    }
    // The last word may run past the target; the cut makes the size exactly mib << 20.
    b.resize(size_t(mib) << 20);
  }
  return b;
}

// The front-end's stream of the text, and where its payload starts.
const Bytes &EditorStream(UInt method, Int mib, Int level, size_t &payload_start) {
  // Cached by method, size and level, so the timed and untimed users of one case share a single
  // compression.
  static std::map<std::tuple<UInt, Int, Int>, Bytes> streams;
  Bytes &s = streams[{method, mib, level}];
  const Bytes &in = EditorText(mib);
  if (s.empty()) {
    File src(in.data(), Int(in.size())), dest;
    dest.writeMem(1 << 16);
    EditorCompress(src, dest, method, level);
    s.resize(size_t(dest.size()));
    // Back to the start before the whole stream is copied out.
    dest.pos(0);
    dest.get(s.data(), Int(s.size()));
  }
  // The header is parsed on cached calls too, since payload_start is an output of each call. The
  // payload begins after one byte, a variable-length integer and the EditorSizeBytes of the text's
  // size.
  File header(s.data(), Int(s.size()));
  header.getByte();
  header.getVarUInt64();
  payload_start = size_t(header.pos() + EditorSizeBytes(in.size()));
  return s;
}

void EditorLZMAOptions(lzma_options_lzma &o, ULong size) {
  // The preset has to come first: it fills the options that the next line then partly overrides,
  // such as the dictionary, set to 64 KiB.
  lzma_lzma_preset(&o, 1);
  o.dict_size = 1 << 16, o.mode = LZMA_MODE_FAST, o.mf = LZMA_MF_HC4, o.nice_len = 32, o.depth = 0;
  // With no flags set there is no end marker, so the LZMA1EXT decoder needs the uncompressed size,
  // split here into two 32-bit halves. The encoder ignores it, which is why the compressing side
  // passes 0.
  o.ext_flags = 0;
  o.ext_size_low = UInt(size);
  o.ext_size_high = UInt(size >> 32);
}

// The library on its own: one call over the whole input, or one per 64 KiB block.
size_t EditorDirectCompress(UInt method, Int level, const Bytes &in, Bytes &out) {
  const char *src = reinterpret_cast<const char *>(in.data());
  char *dst = reinterpret_cast<char *>(out.data());
  size_t made = 0;
  switch (method) {
    case EDITOR_COMPRESS_ZLIB: {
      // n goes in as the room in out and comes back as the bytes written. The 6 is fixed here, as
      // is the preset of LZMA: a different level in EditorCases would reach only the front-end.
      uLongf n = uLongf(out.size());
      compress2(out.data(), &n, in.data(), uLong(in.size()), 6);
      return n;
    }
    case EDITOR_COMPRESS_LZMA: {
      lzma_options_lzma o;
      EditorLZMAOptions(o, 0);
      lzma_filter f[] = {{LZMA_FILTER_LZMA1EXT, &o}, {LZMA_VLI_UNKNOWN, nullptr}};
      lzma_raw_buffer_encode(f, nullptr, in.data(), in.size(), out.data(), &made, out.size());
      return made;
    }
    case EDITOR_COMPRESS_SNAPPY:
      for (size_t at = 0; at < in.size(); at += EditorBlock) {
        // Snappy takes the room left and replaces it with the compressed size. Blocks are packed
        // end to end without the length that the front-end's payload has before each one.
        size_t n = out.size() - made;
        snappy_compress(src + at, std::min(EditorBlock, in.size() - at), dst + made, &n);
        made += n;
      }
      return made;
    case EDITOR_COMPRESS_LZ4: {
      LZ4_stream_t fast;
      // Level 0 uses the fast stream on the stack, 1 and up the HC stream on the heap. Either is
      // set up once and kept across the blocks, so a block can refer back to earlier input, which
      // must stay in place in memory.
      LZ4_streamHC_t *high = level >= 1 ? LZ4_createStreamHC() : nullptr;
      if (high) LZ4_resetStreamHC_fast(high, level);
      else LZ4_initStream(&fast, sizeof(fast));
      for (size_t at = 0; at < in.size(); at += EditorBlock) {
        // LZ4 takes int sizes, so the room is capped at 1 << 30 before the conversion.
        int n = int(std::min(EditorBlock, in.size() - at)), room = int(std::min<size_t>(out.size() - made, 1 << 30));
        made += size_t(high ? LZ4_compress_HC_continue(high, src + at, dst + made, n, room)
                            : LZ4_compress_fast_continue(&fast, src + at, dst + made, n, room, 1));
      }
      LZ4_freeStreamHC(high);
      return made;
    }
    default: return 0;
  }
}

// The library on its own, decoding the front-end's payload into a buffer of the known size.
void EditorDirectDecompress(UInt method, const Byte *in, size_t n, Bytes &out) {
  const char *src = reinterpret_cast<const char *>(in);
  char *dst = reinterpret_cast<char *>(out.data());
  switch (method) {
    case EDITOR_COMPRESS_ZLIB: {
      uLongf size = uLongf(out.size());
      uncompress(out.data(), &size, in, uLong(n));
    } break;
    case EDITOR_COMPRESS_LZMA: {
      lzma_options_lzma o;
      // The five property bytes are skipped, not parsed, so these options must agree with those
      // the front-end encoded with.
      EditorLZMAOptions(o, out.size());
      lzma_filter f[] = {{LZMA_FILTER_LZMA1EXT, &o}, {LZMA_VLI_UNKNOWN, nullptr}};
      size_t in_pos = 5, out_pos = 0;  // after the property bytes
      lzma_raw_buffer_decode(f, nullptr, in, &in_pos, n, out.data(), &out_pos, out.size());
    } break;
    case EDITOR_COMPRESS_SNAPPY:
    case EDITOR_COMPRESS_LZ4: {
      LZ4_streamDecode_t lz4;
      LZ4_setStreamDecode(&lz4, nullptr, 0);
      // Each block is a variable-length integer holding its compressed length minus 1, then the
      // data. A stored 99 whose integer ends at pos 1 means 100 bytes, so the next block starts at
      // 101. Output advances by a full block each time; only the last may be shorter, and want is
      // cut to fit it.
      for (size_t at = 0, made = 0; at < n; made += EditorBlock) {
        UInt length = 0;
        Int pos = Int(at);
        GetVarUIntMem(length, in, Int(n), pos);
        size_t want = std::min(EditorBlock, out.size() - made);
        if (method == EDITOR_COMPRESS_SNAPPY) snappy_uncompress(src + pos, length + 1, dst + made, &want);
        else LZ4_decompress_safe_continue(&lz4, src + pos, dst + made, int(length + 1), int(want));
        at = size_t(pos) + length + 1;
      }
    } break;
    default: break;
  }
}

void EditorFrontCompress(benchmark::State &state) {
  UInt method = UInt(state.range(0));
  Int level = Int(state.range(2));
  const Bytes &in = EditorText(Int(state.range(1)));
  File src, dest;
  // Room for text that grows: 1 MiB gets 1,180,672 bytes, the same allowance as the library side's
  // buffer. The block is made once and rewound in each iteration, so its allocation is not timed.
  dest.writeMemBlock(Int(in.size() + in.size() / 8 + 1024));
  for (auto _ : state) {
    src.readMem(in.data(), Int(in.size()));
    dest.pos(0);
    if (!EditorCompress(src, dest, method, level)) state.SkipWithError("compress failed");
    benchmark::DoNotOptimize(dest.pos());
  }
  // The rate counts uncompressed bytes, here and in the other three benchmarks, so methods with
  // different ratios can be compared.
  state.SetBytesProcessed(state.iterations() * Long(in.size()));
}

void EditorLibraryCompress(benchmark::State &state) {
  UInt method = UInt(state.range(0));
  const Bytes &in = EditorText(Int(state.range(1)));
  Bytes out(in.size() + in.size() / 8 + 1024);
  for (auto _ : state) benchmark::DoNotOptimize(EditorDirectCompress(method, Int(state.range(2)), in, out));
  state.SetBytesProcessed(state.iterations() * Long(in.size()));
}

void EditorFrontDecompress(benchmark::State &state) {
  UInt method = UInt(state.range(0));
  size_t start;
  // The stream is built before the timed loop. The front-end reads it from its header on, so start
  // is needed only by the library side.
  const Bytes &stream = EditorStream(method, Int(state.range(1)), Int(state.range(2)), start);
  Long size = Long(EditorText(Int(state.range(1))).size());
  File src, dest;
  for (auto _ : state) {
    src.readMem(stream.data(), Int(stream.size()));
    if (!EditorDecompress(src, dest, true, size)) state.SkipWithError("decompress failed");
    benchmark::DoNotOptimize(dest.memCur());
  }
  state.SetBytesProcessed(state.iterations() * size);
}

void EditorLibraryDecompress(benchmark::State &state) {
  UInt method = UInt(state.range(0));
  size_t start;
  const Bytes &stream = EditorStream(method, Int(state.range(1)), Int(state.range(2)), start);
  const Bytes &text = EditorText(Int(state.range(1)));
  Bytes check(text.size());
  // An untimed trial run: EditorDirectDecompress returns nothing, so comparing the text is what
  // reveals a wrong payload start or LZMA options that do not match.
  EditorDirectDecompress(method, stream.data() + start, stream.size() - start, check);
  if (check != text) state.SkipWithError("direct decoding differs");
  for (auto _ : state) {
    // Made inside the loop so that the cost of obtaining the output block is timed, as it is for
    // the front-end.
    Bytes out(text.size());
    EditorDirectDecompress(method, stream.data() + start, stream.size() - start, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * Long(text.size()));
}

// Arguments go in the order method, MiB, level, which the benchmarks read as range(0) to range(2).
// All four apply the same ten cases, so each front-end row has a library row to be set against.
void EditorCases(benchmark::internal::Benchmark *b) {
  for (Int mib : {1, 64}) {
    b->Args({EDITOR_COMPRESS_ZLIB, mib, 6});
    b->Args({EDITOR_COMPRESS_LZMA, mib, 1});
    b->Args({EDITOR_COMPRESS_SNAPPY, mib, 0});
    b->Args({EDITOR_COMPRESS_LZ4, mib, 0});
    b->Args({EDITOR_COMPRESS_LZ4, mib, 9});
  }
}
}  // namespace

BENCHMARK(EditorFrontCompress)->Apply(EditorCases)->Unit(benchmark::kMillisecond);
BENCHMARK(EditorLibraryCompress)->Apply(EditorCases)->Unit(benchmark::kMillisecond);
BENCHMARK(EditorFrontDecompress)->Apply(EditorCases)->Unit(benchmark::kMillisecond);
BENCHMARK(EditorLibraryDecompress)->Apply(EditorCases)->Unit(benchmark::kMillisecond);
