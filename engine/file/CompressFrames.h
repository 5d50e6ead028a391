#pragma once
// The frame loop shared by the editor's Snappy and LZ4 (CompressMethods.h): the encoder reads
// the source in pieces of FrameData bytes, which stay in place in a ring of two pieces (an LZ4
// block may copy from the piece before it), and writes each block after its length - 1; the
// decoder reads block after block and hands out the data each makes.
#include "base/Types.h"
#include "file/CompressMethods.h"
#include "file/StreamDecoder.h"

namespace XN {
class File;

// Encodes the n bytes at in (the data before them stays in place) into out (capacity bytes):
// the bytes made, or -1.
using FrameEncodeFunc = Long (*)(void *state, const Byte *in, Int n, Byte *out, Long capacity);
Bool FramesEncode(File &src, File &dest, Long block_most, FrameEncodeFunc encode, void *state);

class FramesDecoder : public StreamDecoder {
 public:
  explicit FramesDecoder(Long block_most) : block_most_(block_most) {}
  Bool start(File &src, Long size) override;
  Long decode(Byte *out, Long n) override;
  Bool ended() const override;

 protected:
  // Decodes the block of n bytes at in into exactly want bytes (at most FrameData): where they
  // are, null when the block is bad. direct is room for want bytes the method may decode into
  // (null when the caller has none).
  virtual const Byte *decodeBlock(const Byte *in, Int n, Int want, Byte *direct) = 0;
  virtual void restart() {}
  // At the end of each decode call, whose room the caller may then reuse.
  virtual void callDone() {}

 private:
  Bool nextBlock(Byte *direct);

  File *src_ = nullptr;
  const Long block_most_;
  Long left_ = 0;  // data bytes of the blocks not yet decoded
  const Byte *block_ = nullptr;
  Int block_at_ = 0, block_count_ = 0;
  Byte in_[SnappyFrameMost > LZ4FrameMost ? SnappyFrameMost : LZ4FrameMost];
};
}  // namespace XN
