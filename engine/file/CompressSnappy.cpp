// Snappy: one block of the whole data, made by the library from the source read 64 KiB at a time
// and read piece by piece by a decoder of our own; or the editor's frames of independent blocks.
#include <snappy-c.h>
#include <snappy-sinksource.h>
#include <snappy.h>

#include "file/CompressBlock.h"
#include "file/CompressFrames.h"
#include "file/CompressMethods.h"
#include "file/File.h"
#include "file/StreamDecoder.h"

namespace XN {
namespace {
// The rest of a File as the library's source: in place from a memory block, else read through a
// 64 KiB piece. The library compresses its input in independent 64 KiB fragments, so the block
// it makes is the one it makes from the whole data in memory, and no more than a fragment of the
// input is held. A read that fails hands out zeros for the rest, so that the library still ends,
// and leaves the source not whole.
class SnappyFileSource final : public snappy::Source {
 public:
  explicit SnappyFileSource(File &src) : src_(src), left_(src.left() > 0 ? src.left() : 0) {
    in_place_ = src.memRun(left_) != nullptr;
    piece_.start(src);
  }
  size_t Available() const override { return size_t(left_); }
  const char *Peek(size_t *n) override {
    const Byte *at = nullptr;
    Long count = left_;
    if (in_place_) {
      at = src_.memRun(left_);
    } else if (whole_ && piece_.fill(1)) {
      at = piece_.data();
      count = piece_.unread();
    } else {
      whole_ = false;
      at = Zeros;
      count = left_ < Long(sizeof(Zeros)) ? left_ : Long(sizeof(Zeros));
    }
    *n = size_t(count);
    return reinterpret_cast<const char *>(at);
  }
  void Skip(size_t n) override {
    left_ -= Long(n);
    if (in_place_) src_.pos(src_.pos() + Long(n));
    else if (whole_) piece_.take(Int(n));
  }
  Bool whole() const { return whole_; }

 private:
  static constexpr Byte Zeros[4096] = {};
  File &src_;
  Long left_;
  Bool in_place_ = false, whole_ = true;
  PayloadPiece piece_;
};

// The block written to a File as the library makes it; after a failed write nothing more is.
class SnappyFileSink final : public snappy::Sink {
 public:
  explicit SnappyFileSink(File &dest) : dest_(dest) {}
  void Append(const char *bytes, size_t n) override { ok_ = ok_ && dest_.put(bytes, Int(n)); }
  Bool ok() const { return ok_; }

 private:
  File &dest_;
  Bool ok_ = true;
};
}  // namespace

static Long SnappyEncode(const Byte *in, Long n, Byte *out, Long capacity) {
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

Bool SnappyCompress(File &src, File &dest) {
  SnappyFileSource source(src);
  SnappyFileSink sink(dest);
  snappy::Compress(&source, &sink);
  return source.whole() && sink.ok();
}

Bool SnappyDecompress(File &src, File &dest, Long payload_size, Long size) {
  return BlockDecode(src, dest, payload_size, size, SnappyMeasure, SnappyDecode);
}
static Long SnappyFrameEncode(void *, const Byte *in, Int n, Byte *out, Long capacity) { return SnappyEncode(in, n, out, capacity); }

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
