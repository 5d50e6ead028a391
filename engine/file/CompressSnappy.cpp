// Snappy through the library's C interface: one block of the whole data, read piece by piece by
// a decoder of our own; or the editor's frames of independent blocks.
#include <snappy-c.h>

#include "file/CompressBlock.h"
#include "file/CompressFrames.h"
#include "file/CompressMethods.h"
#include "file/StreamDecoder.h"

namespace XN {
static Long SnappyBound(Long n) { return Long(snappy_max_compressed_length(size_t(n))); }

static Long SnappyEncode(const Byte *in, Long n, Byte *out, Long capacity, Int) {
  size_t made = size_t(capacity);
  if (snappy_compress(reinterpret_cast<const char *>(in), size_t(n), reinterpret_cast<char *>(out), &made) != SNAPPY_OK)
    return -1;
  return Long(made);
}

// The block's own length field, once the library has checked that its tags make exactly that
// many bytes (without writing them).
static Long SnappyMeasure(const Byte *in, Long n) {
  const char *data = reinterpret_cast<const char *>(in);
  size_t length = 0;
  if (snappy_uncompressed_length(data, size_t(n), &length) != SNAPPY_OK) return -1;
  return snappy_validate_compressed_buffer(data, size_t(n)) == SNAPPY_OK ? Long(length) : -1;
}

// The block's own length field is checked against the expected size before decoding.
static Bool SnappyDecode(const Byte *in, Long n, Byte *out, Long size) {
  const char *data = reinterpret_cast<const char *>(in);
  size_t length = 0;
  if (snappy_uncompressed_length(data, size_t(n), &length) != SNAPPY_OK || Long(length) != size) return false;
  return snappy_uncompress(data, size_t(n), reinterpret_cast<char *>(out), &length) == SNAPPY_OK && Long(length) == size;
}

Bool SnappyCompress(File &src, File &dest) { return BlockEncode(src, dest, SnappyBound, SnappyEncode, 0); }

Bool SnappyDecompress(File &src, File &dest, Long payload_size, Long size) {
  return BlockDecode(src, dest, payload_size, size, SnappyMeasure, SnappyDecode);
}
static Long SnappyFrameEncode(void *, const Byte *in, Int n, Byte *out, Long capacity) { return SnappyEncode(in, n, out, capacity, 0); }

Bool SnappyFramesCompress(File &src, File &dest) { return FramesEncode(src, dest, SnappyFrameMost, SnappyFrameEncode, nullptr); }

namespace {
// Each block alone: straight into the caller's room when it has some, else into a piece.
class SnappyFramesDecoder final : public FramesDecoder {
 public:
  SnappyFramesDecoder() : FramesDecoder(SnappyFrameMost) {}

 private:
  const Byte *decodeBlock(const Byte *in, Int n, Int want, Byte *direct) override {
    Byte *out = direct ? direct : piece_;
    return SnappyDecode(in, n, out, want) ? out : nullptr;
  }
  Byte piece_[FrameData];
};

// The block starts with the data's length (a variable-length unsigned, which must be the
// recorded size), then elements: a tag byte whose low 2 bits say 0 literal (length - 1 in the
// upper 6 bits, or for 60-63 in the 1-4 bytes that follow), 1 copy of 4-11 bytes with an 11-bit
// offset, 2 and 3 copies of 1-64 bytes with a 2- or 4-byte offset.
class SnappyDecoder final : public CopyDecoder {
 private:
  Bool begin(Long size) override {
    UInt length;
    return piece_.varUInt(length) && Long(length) == size;
  }
  Bool next() override {
    Byte tag;
    UInt value = 0;
    if (!piece_.byte(tag)) return false;
    switch (tag & 3) {
      case 0:
        if (tag >> 2 >= 60 && !piece_.number((tag >> 2) - 59, value)) return false;
        literal_ = Long(tag >> 2 >= 60 ? value : UInt(tag >> 2)) + 1;
        return true;
      case 1:
        if (!piece_.number(1, value)) return false;
        match_ = 4 + ((tag >> 2) & 7);
        offset_ = Long(tag >> 5) << 8 | value;
        return true;
      default:
        if (!piece_.number((tag & 3) == 2 ? 2 : 4, value)) return false;
        match_ = 1 + (tag >> 2);
        offset_ = value;
        return true;
    }
  }
};
}  // namespace

std::unique_ptr<StreamDecoder> NewSnappyDecoder() { return std::make_unique<SnappyDecoder>(); }
std::unique_ptr<StreamDecoder> NewSnappyFramesDecoder() { return std::make_unique<SnappyFramesDecoder>(); }
}  // namespace XN
