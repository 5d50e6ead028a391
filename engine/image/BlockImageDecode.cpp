/*
 * Walks the source by slice, block row and block column and hands each block to the decoder's rows
 * function. That function writes straight into dest or into a 64-byte scratch block whose pixels
 * are then stored singly. Both images stay locked for the whole walk, dest being locked first.
 */
#include "image/BlockImageDecode.h"

namespace XN {
Bool DecodeBlockImage(const Image &src, Image &dest, const BlockDecoder &decoder) {
  const VecI &size = src.size();
  if (!dest.type() && !dest.createEx(size.x, size.y, size.z, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1, 1, IMAGE_NONE)) return false;
  if (!SameImageSize(src, dest) || !dest.lock(LOCK_WRITE)) return false;
  if (!src.lockRead()) {
    dest.unlock();
    return false;
  }
  Bool direct = dest.hwType() == IMAGE_R8G8B8A8;
  // Blocks that fit completely: a side of 10 has 2, while the loops visit 3, so the third takes
  // the scratch path and cannot write past dest's rows.
  Int whole_x = size.x / 4, whole_y = size.y / 4;
  for (Int z = 0; z < size.z; z++)
    for (Int by = 0; by < (size.y + 3) / 4; by++)
      for (Int bx = 0; bx < (size.x + 3) / 4; bx++) {
        const Byte *block = src.data() + Long(z) * src.pitch2() + Long(by) * src.pitch() + Long(bx) * decoder.block_bytes;
        if (direct && bx < whole_x && by < whole_y) {
          decoder.rows(block, dest.data() + Long(z) * dest.pitch2() + Long(4 * by) * dest.pitch() + Long(16) * bx, dest.pitch());
          continue;
        }
        Byte texels[64];
        decoder.rows(block, texels, 16);
        for (Int i = 0; i < 16; i++) {
          const Byte *t = texels + 4 * i;
          Int x = 4 * bx + (i & 3), y = 4 * by + (i >> 2);
          if (decoder.float_colors)
            dest.setColorF3D(x, y, z, Vec4(t[0] / 255.0f, t[1] / 255.0f, t[2] / 255.0f, t[3] / 255.0f));
          else
            dest.setColor3D(x, y, z, Color(t[0], t[1], t[2], t[3]));
        }
      }
  src.unlockRead();
  dest.unlock();
  return true;
}
}  // namespace XN
