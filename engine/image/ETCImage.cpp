// Whole images through the ETC1 encoder and the ETC1 and ETC2 decoders.
#include "image/BlockImageDecode.h"
#include "image/ETC1Encoder.h"
#include "image/ETCCodec.h"
#include "image/ETCFormat.h"

namespace XN {
// dest must already exist as an ETC1 image, and its size, not the source's, sets how many blocks
// are written. Each failure returns with no lock left held.
Bool CompressETC1(const Image &src, Image &dest) {
  const VecI &from = src.size(), &size = dest.size();
  if (dest.hwType() != IMAGE_ETC1 || from.x <= 0 || from.y <= 0 || from.z <= 0 || !src.lockRead()) return false;
  if (!dest.lock(LOCK_WRITE)) {
    src.unlockRead();
    return false;
  }
  for (Int z = 0; z < size.z; z++)
    for (Int by = 0; by < (size.y + 3) / 4; by++)
      for (Int bx = 0; bx < (size.x + 3) / 4; bx++) {
        Int xs[4], ys[4];
        // Coordinates past the source's edge repeat its last column or row, so partial blocks are
        // filled with real pixels. With from.x = 6 and bx = 1, xs becomes 4, 5, 5, 5.
        for (Int i = 0; i < 4; i++) {
          xs[i] = 4 * bx + i < from.x ? 4 * bx + i : from.x - 1;
          ys[i] = 4 * by + i < from.y ? 4 * by + i : from.y - 1;
        }
        Int zs = z < from.z ? z : from.z - 1;
        Color pixels[16];
        src.gatherColor3D(pixels, xs, 4, ys, 4, &zs, 1);
        PackETC1Block(pixels, dest.data() + Long(z) * dest.pitch2() + Long(by) * dest.pitch() + Long(bx) * 8);
      }
  dest.unlock();
  src.unlockRead();
  return true;
}

// The two must be different images, because creating dest would release the pixels of src before
// they are read.
Bool DecompressETC1(const Image &src, Image &dest) {
  if (src.hwType() != IMAGE_ETC1) return false;
  const VecI &size = src.size();
  Int blocks_x = (size.x + 3) / 4, blocks_y = (size.y + 3) / 4;
  // The sides are rounded up to whole blocks because the decoder writes full 4 x 4 tiles: a 5 x 3
  // image gets 8 x 4 pixels.
  if (!dest.createTry(blocks_x * 4, blocks_y * 4, size.z, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1, true)) return false;
  Bool ok = src.lockRead();
  if (ok) {
    for (Int z = 0; z < size.z; z++)
      for (Int by = 0; by < blocks_y; by++)
        for (Int bx = 0; bx < blocks_x; bx++)
          UnpackETC1Block(src.data() + Long(z) * src.pitch2() + Long(by) * src.pitch() + Long(bx) * 8,
                          dest.data() + Long(z) * dest.pitch2() + Long(by) * 4 * dest.pitch() + Long(bx) * 16, Int(dest.pitch()));
    src.unlockRead();
  }
  // The rows and columns that whole blocks add stay hidden.
  dest.setPartialSize(size.x, size.y, size.z);
  // When the source cannot be locked, dest has already been recreated but holds no decoded pixels.
  return ok;
}

Bool DecompressETC2(const Image &src, Image &dest) {
  // The leading number is the block's size in bytes: 16 for A8, whose 8 bytes of alpha precede 8
  // of colour.
  static constexpr BlockDecoder ETC2{8, DecodeETC2Block, false}, Punch{8, DecodeETC2PunchBlock, false}, A8{16, DecodeETC2A8Block, false};
  switch (src.hwType()) {
    case IMAGE_ETC2: return DecodeBlockImage(src, dest, ETC2);
    case IMAGE_ETC2_A1: return DecodeBlockImage(src, dest, Punch);
    case IMAGE_ETC2_A8: return DecodeBlockImage(src, dest, A8);
    default: return false;
  }
}
}  // namespace XN
