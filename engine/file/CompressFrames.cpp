// The frame loop of the editor's Snappy and LZ4.
#include "file/CompressFrames.h"

#include "file/File.h"
#include "memory/Memory.h"
#include "memory/TempBuffer.h"

namespace XN {
Bool FramesEncode(File &src, File &dest, Long block_most, FrameEncodeFunc encode, void *state) {
  TempBuffer ring_hold(2 * FrameData), out_hold(block_most);
  Byte *ring = ring_hold.data(), *out = out_hold.data();
  // The halves alternate, so the third piece overwrites the first while the second, which its
  // block may copy from, is still intact.
  for (Int half = 0; !src.end(); half ^= 1) {
    Byte *piece = ring + half * FrameData;
    Int n = Int(src.left() < FrameData ? src.left() : FrameData);
    if (!src.getRaw(piece, n)) return false;
    Long made = encode(state, piece, n, out, block_most);
    // A 1-byte block is stored with length 0, which leaves no form for an empty block; an encoder
    // result of 0 therefore fails just as -1 does.
    if (made <= 0 || made > block_most || !dest.putVarUInt(UInt(made - 1)).put(out, Int(made))) return false;
  }
  return true;
}

Bool FramesDecoder::start(File &src, Long size) {
  src_ = &src;
  left_ = size;
  block_ = nullptr;
  block_at_ = block_count_ = 0;
  restart();
  return true;
}

// The block's length is checked against the bound and the bytes left before it is read.
Bool FramesDecoder::nextBlock(Byte *direct) {
  UInt stored = src_->getVarUInt();
  // Blocks do not record how much data they make: it is FrameData bytes, or what left_ still holds
  // for the last one. A further block after that finds want at 0 and fails.
  Long n = Long(stored) + 1, want = left_ < FrameData ? left_ : FrameData;
  if (!src_->ok() || n > block_most_ || n > src_->left() || want <= 0) return false;
  const Byte *in = src_->memRun(n);
  if (in ? !src_->pos(src_->pos() + n) : !src_->getRaw(in_, Int(n))) return false;
  block_ = decodeBlock(in ? in : in_, Int(n), Int(want), direct);
  if (!block_) return false;
  block_at_ = 0;
  block_count_ = Int(want);
  left_ -= want;
  return true;
}

Long FramesDecoder::decode(Byte *out, Long n) {
  Long made = 0;
  while (made < n) {
    if (block_at_ == block_count_) {
      // Running out of source between blocks is an ordinary stop that returns fewer than n bytes;
      // a block that cannot be read or decoded gives -1.
      if (src_->end()) break;
      Long want = left_ < FrameData ? left_ : FrameData;
      Byte *direct = n - made >= want ? out + made : nullptr;
      if (!nextBlock(direct)) return -1;
      // A null direct cannot match here, since nextBlock has already failed when block_ is null.
      if (block_ == direct) {  // decoded where the caller wanted it
        made += block_count_;
        block_at_ = block_count_;
        continue;
      }
    }
    Long k = block_count_ - block_at_ < n - made ? block_count_ - block_at_ : n - made;
    Copy(out + made, block_ + block_at_, Int(k));
    block_at_ += Int(k);
    made += k;
  }
  callDone();
  return made;
}

Bool FramesDecoder::ended() const { return block_at_ == block_count_ && src_->end(); }
}  // namespace XN
