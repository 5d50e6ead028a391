// LZMA through liblzma's raw LZMA1 coder: the 5 property bytes, then the data ended by the
// end marker; in the editor's form without the marker (liblzma's LZMA1 filter with the extended
// options, told the data's size when decoding). The coder's memory comes from the engine's
// allocator.
#include <lzma.h>

#include "file/Compress.h"
#include "file/CompressMethods.h"
#include "file/File.h"
#include "file/StreamDecoder.h"
#include "memory/Memory.h"

namespace XN {
constexpr Int LZMAPiece = 65536;
constexpr Int LZMAPropsSize = 5;

static void *LZMAAlloc(void *, size_t count, size_t size) {
  if (size && count > size_t(0x7FFFFFFF) / size) return nullptr;  // more than one block can be
  size_t bytes = count * size;
  return Alloc(Int(bytes > 0 ? bytes : 1));
}
static void LZMAFree(void *, void *data) { Free(data); }
static const lzma_allocator LZMAEngineAllocator = {LZMAAlloc, LZMAFree, nullptr};

// The encoder settings of a level: the dictionary grows with it, levels below 5 use the fast
// mode with hash chains and the others the normal mode with binary trees.
static void LZMALevelOptions(lzma_options_lzma &options, Int level) {
  level = level < 0 ? 0 : level > 9 ? 9 : level;
  lzma_lzma_preset(&options, UInt(level));
  options.dict_size = level <= 5 ? 1u << (2 * level + 14) : level == 6 ? 1u << 25 : 1u << 26;
  options.mode = level < 5 ? LZMA_MODE_FAST : LZMA_MODE_NORMAL;
  options.mf = level < 5 ? LZMA_MF_HC4 : LZMA_MF_BT4;
  options.nice_len = level < 7 ? 32 : 64;
  options.depth = 0;
}

// Runs the encoder over src's rest into dest in pieces.
static Bool LZMAEncode(lzma_stream &stream, File &src, File &dest) {
  Byte in[LZMAPiece], out[LZMAPiece];
  for (;;) {
    if (!stream.avail_in && !src.end()) {
      Int n = Int(src.left() < LZMAPiece ? src.left() : LZMAPiece);
      if (!src.getRaw(in, n)) return false;
      stream.next_in = in;
      stream.avail_in = size_t(n);
    }
    stream.next_out = out;
    stream.avail_out = LZMAPiece;
    lzma_ret result = lzma_code(&stream, src.end() ? LZMA_FINISH : LZMA_RUN);
    if (!dest.put(out, LZMAPiece - Int(stream.avail_out))) return false;
    if (result == LZMA_STREAM_END) return true;
    if (result != LZMA_OK) return false;
  }
}

Bool LZMACompress(File &src, File &dest, Int level, Bool, Bool end_marker) {
  lzma_options_lzma options;
  LZMALevelOptions(options, level);
  options.ext_flags = 0;  // no marker
  options.ext_size_low = options.ext_size_high = 0;
  lzma_filter filters[] = {{end_marker ? LZMA_FILTER_LZMA1 : LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
  Byte props[LZMAPropsSize];
  if (lzma_properties_encode(filters, props) != LZMA_OK || !dest.put(props, LZMAPropsSize)) return false;
  lzma_stream stream = LZMA_STREAM_INIT;
  stream.allocator = &LZMAEngineAllocator;
  Bool done = lzma_raw_encoder(&stream, filters) == LZMA_OK && LZMAEncode(stream, src, dest);
  lzma_end(&stream);
  return done;
}

// The most bytes one byte of LZMA data can make. A bit decoded at the most certain
// probability (2017 of 2048) uses about 0.022 bits of data, and the longest match (273 bytes)
// takes 14 such bits, so a byte of data makes at most about 7100 bytes; this leaves a margin.
constexpr Long LZMAMostPerByte = 16384;

// The decoder never looks back further than the data it made, so a dictionary larger than what
// the data can make (the recorded size, and what the payload's bytes can make at most) is cut
// to it: neither damaged properties nor a claimed size take memory the data does not need.
static Bool LZMAStartDecoder(lzma_stream &stream, const Byte (&props)[LZMAPropsSize], Long size, Long payload, Bool end_marker) {
  Long most = payload < size / LZMAMostPerByte ? payload * LZMAMostPerByte : size;
  lzma_filter filters[] = {{end_marker ? LZMA_FILTER_LZMA1 : LZMA_FILTER_LZMA1EXT, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
  if (lzma_properties_decode(filters, &LZMAEngineAllocator, props, LZMAPropsSize) != LZMA_OK) return false;
  auto *options = static_cast<lzma_options_lzma *>(filters[0].options);
  if (Long(options->dict_size) > most) options->dict_size = UInt(most < LZMA_DICT_SIZE_MIN ? LZMA_DICT_SIZE_MIN : most);
  if (!end_marker) {
    options->ext_flags = 0;
    options->ext_size_low = UInt(ULong(size));
    options->ext_size_high = UInt(ULong(size) >> 32);
  }
  Bool started = lzma_raw_decoder(&stream, filters) == LZMA_OK;
  LZMAFree(nullptr, filters[0].options);
  return started;
}

namespace {
// The decoder over the payload at a source File's position: the property bytes, then the data
// through the 64 KiB input piece. Its dictionary is at most what the data can make.
class LZMADecoder final : public StreamDecoder {
 public:
  explicit LZMADecoder(Bool end_marker) : end_marker_(end_marker) {}
  ~LZMADecoder() override { lzma_end(&stream_); }

  Bool start(File &src, Long size) override {
    lzma_end(&stream_);
    stream_ = LZMA_STREAM_INIT;
    stream_.allocator = &LZMAEngineAllocator;
    piece_.start(src);
    ended_ = false;
    Byte props[LZMAPropsSize];
    Long payload = src.left();  // the payload's bytes that are there
    return src.getRaw(props, LZMAPropsSize) && LZMAStartDecoder(stream_, props, size, payload, end_marker_);
  }

  Long decode(Byte *out, Long n) override {
    Long made = 0;
    while (made < n && !ended_) {
      Bool more = piece_.fill(1);  // without more, the coder may still hold output
      stream_.next_in = piece_.data();
      stream_.avail_in = size_t(piece_.unread());
      stream_.next_out = out + made;
      stream_.avail_out = size_t(n - made);
      lzma_ret result = lzma_code(&stream_, LZMA_RUN);
      piece_.take(piece_.unread() - Int(stream_.avail_in));
      Long got = n - made - Long(stream_.avail_out);
      made += got;
      if (result == LZMA_STREAM_END) ended_ = true;
      else if (result != LZMA_OK && result != LZMA_BUF_ERROR) return -1;
      else if (!got && !more) break;  // the payload ended before the end marker
    }
    return made;
  }

  // Data without a marker ends at its size, which the coder is told: the payload must end
  // there too.
  Bool ended() const override { return ended_ && (end_marker_ || piece_.end()); }

 private:
  lzma_stream stream_ = LZMA_STREAM_INIT;
  PayloadPiece piece_;
  const Bool end_marker_;
  Bool ended_ = false;
};
}  // namespace

std::unique_ptr<StreamDecoder> NewLZMADecoder(Bool end_marker) { return std::make_unique<LZMADecoder>(end_marker); }

Bool LZMADecompress(File &src, File &dest, Long payload_size, Long size) {
  LZMADecoder decoder(true);
  return DecodeWhole(decoder, src, dest, payload_size, size);
}
}  // namespace XN
