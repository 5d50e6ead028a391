// LZ4 through the library: one block of the whole data, made by the fast or the
// high-compression encoder, read by the bounds-checking decoder; read piece by piece by a
// decoder of our own; or the editor's frames of blocks made by the streaming encoders, which
// copy from the block before, and read by the library's streaming bounds-checking decoder.
#include <lz4.h>
#include <lz4hc.h>

#include "file/CompressBlock.h"
#include "file/CompressFrames.h"
#include "file/CompressMethods.h"
#include "file/StreamDecoder.h"
#include "memory/Memory.h"

namespace XN {
static Long LZ4Bound(Long n) { return n <= LZ4_MAX_INPUT_SIZE ? LZ4_compressBound(int(n)) : -1; }

static Long LZ4FastEncode(const Byte *in, Long n, Byte *out, Long capacity, Int) {
  int made = LZ4_compress_default(reinterpret_cast<const char *>(in), reinterpret_cast<char *>(out), int(n), int(capacity));
  return made > 0 ? made : -1;
}

static Long LZ4HighEncode(const Byte *in, Long n, Byte *out, Long capacity, Int level) {
  level = level < 1 ? 1 : level > 16 ? 16 : level;
  int made = LZ4_compress_HC(reinterpret_cast<const char *>(in), reinterpret_cast<char *>(out), int(n), int(capacity), level);
  return made > 0 ? made : -1;
}

// A length of the block's sequences: the 4-bit part from the token, and when it is 15, the
// bytes that follow added on until one below 255. False when the block ends first.
static Bool LZ4AddLength(const Byte *in, Long n, Long &at, Long &length) {
  for (;;) {
    if (at >= n) return false;
    Byte more = in[at++];
    length += more;
    if (more != 255) return true;
  }
}

// The bytes the block's sequences make, from their tokens and lengths alone (the literals and
// copies are not made): each sequence is a token, its literals and, unless the block ends with
// them, a 2-byte distance (1 up to the bytes made so far) and a match of 4 bytes or more. The
// decoder still checks everything else.
static Long LZ4Measure(const Byte *in, Long n) {
  Long at = 0, made = 0;
  for (;;) {
    if (at >= n) return -1;
    Byte token = in[at++];
    Long literals = token >> 4, match = token & 15;
    if ((literals == 15 && !LZ4AddLength(in, n, at, literals)) || literals > n - at) return -1;
    at += literals;
    made += literals;
    if (at == n) return made;
    if (n - at < 2) return -1;
    Long distance = in[at] | in[at + 1] << 8;
    at += 2;
    if (!distance || distance > made || (match == 15 && !LZ4AddLength(in, n, at, match))) return -1;
    made += match + 4;
  }
}

static Bool LZ4Decode(const Byte *in, Long n, Byte *out, Long size) {
  if (n > LZ4_MAX_INPUT_SIZE || size > 0x7FFFFFFF) return false;
  return LZ4_decompress_safe(reinterpret_cast<const char *>(in), reinterpret_cast<char *>(out), int(n), int(size)) == size;
}

Bool LZ4Compress(File &src, File &dest, Bool high_compression, Int level) {
  return BlockEncode(src, dest, LZ4Bound, high_compression ? LZ4HighEncode : LZ4FastEncode, level);
}

Bool LZ4Decompress(File &src, File &dest, Long payload_size, Long size) {
  return BlockDecode(src, dest, payload_size, size, LZ4Measure, LZ4Decode);
}

// The streaming encoders: the piece before stays in place in the frame loop's ring.
static Long LZ4FastFrameEncode(void *state, const Byte *in, Int n, Byte *out, Long capacity) {
  int made = LZ4_compress_fast_continue(static_cast<LZ4_stream_t *>(state), reinterpret_cast<const char *>(in),
                                        reinterpret_cast<char *>(out), n, int(capacity), 1);
  return made > 0 ? made : -1;
}
static Long LZ4HighFrameEncode(void *state, const Byte *in, Int n, Byte *out, Long capacity) {
  int made = LZ4_compress_HC_continue(static_cast<LZ4_streamHC_t *>(state), reinterpret_cast<const char *>(in),
                                      reinterpret_cast<char *>(out), n, int(capacity));
  return made > 0 ? made : -1;
}

Bool LZ4FramesCompress(File &src, File &dest, Int level) {
  if (level < 1) {
    LZ4_stream_t *stream = LZ4_createStream();
    Bool done = stream && FramesEncode(src, dest, LZ4FrameMost, LZ4FastFrameEncode, stream);
    LZ4_freeStream(stream);
    return done;
  }
  LZ4_streamHC_t *stream = LZ4_createStreamHC();
  if (!stream) return false;
  LZ4_resetStreamHC_fast(stream, level > 16 ? 16 : level);
  Bool done = FramesEncode(src, dest, LZ4FrameMost, LZ4HighFrameEncode, stream);
  LZ4_freeStreamHC(stream);
  return done;
}

namespace {
// Each block is decoded with the block before as its dictionary: straight into the caller's
// room when it has some (the blocks of one call then lie one after the other), else into the
// half of a two-piece ring that does not hold the block before. The caller's bytes may move
// once its call returns, so a last block left there is kept in the ring.
class LZ4FramesDecoder final : public FramesDecoder {
 public:
  LZ4FramesDecoder() : FramesDecoder(LZ4FrameMost) {}

 private:
  void restart() override {
    last_ = nullptr;
    last_size_ = half_ = 0;
  }
  const Byte *decodeBlock(const Byte *in, Int n, Int want, Byte *direct) override {
    Byte *out = direct ? direct : takeHalf();
    int made = LZ4_decompress_safe_usingDict(reinterpret_cast<const char *>(in), reinterpret_cast<char *>(out), n, want,
                                             reinterpret_cast<const char *>(last_), last_size_);
    if (made != want) return nullptr;
    last_ = out;
    last_size_ = want;
    return out;
  }
  void callDone() override {
    if (!last_ || (last_ >= ring_ && last_ < ring_ + 2 * FrameData)) return;
    Byte *keep = takeHalf();
    Copy(keep, last_, last_size_);
    last_ = keep;
  }
  Byte *takeHalf() {
    if (last_ == ring_ + half_ * FrameData) half_ ^= 1;
    Byte *half = ring_ + half_ * FrameData;
    half_ ^= 1;
    return half;
  }

  const Byte *last_ = nullptr;  // the block before
  Int last_size_ = 0, half_ = 0;
  Byte ring_[2 * FrameData];
};

// The block's sequences: a token (literal count in its high 4 bits, match length - 4 in its low
// 4, 15 meaning that bytes follow and add up until one is not 255), the literals, then, unless
// the block ends there, a 2-byte offset and the match.
class LZ4Decoder final : public CopyDecoder {
 private:
  Bool next() override {
    Byte token;
    if (!piece_.byte(token)) return false;
    match_bits_ = token & 15;
    return length(token >> 4, literal_);
  }
  Bool literalsDone() override {
    if (piece_.end()) return true;  // the last sequence has no match
    UInt offset;
    if (!piece_.number(2, offset) || !length(match_bits_, match_)) return false;
    offset_ = offset;
    match_ += 4;
    return true;
  }
  // A length field: the token's 4 bits, plus the bytes that follow while they are 255.
  Bool length(Int bits, Long &value) {
    value = bits;
    for (Byte more = 255; bits == 15 && more == 255; value += more)
      if (!piece_.byte(more)) return false;
    return true;
  }

  Int match_bits_ = 0;
};
}  // namespace

std::unique_ptr<StreamDecoder> NewLZ4Decoder() { return std::make_unique<LZ4Decoder>(); }
std::unique_ptr<StreamDecoder> NewLZ4FramesDecoder() { return std::make_unique<LZ4FramesDecoder>(); }
}  // namespace XN
