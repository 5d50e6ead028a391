// The ETC block decoders over arbitrary blocks: each 16 bytes of input go through the ETC1,
// ETC2, punch-through and EAC decoders, which must leave alpha as their format has it (opaque
// without alpha, 0 or 255 with punch-through, and the punch-through's transparent texels black).
// The input is then decoded as an ETC1, ETC2, ETC2_A1 and ETC2_A8 image through the whole-image
// decoders.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "image/ETCCodec.h"
#include "image/ETCFormat.h"
#include "image/Image.h"

namespace {
void EtcCheck(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  for (size_t at = 0; at + 16 <= size; at += 16) {
    const Byte *block = data + at;
    Byte etc1[64], etc2[64], punch[64], rgba[64];
    UnpackETC1Block(block, etc1, 16);
    DecodeETC2Block(block, etc2, 16);
    DecodeETC2PunchBlock(block, punch, 16);
    DecodeETC2A8Block(block, rgba, 16);
    for (Int i = 0; i < 16; i++) {
      EtcCheck(etc1[4 * i + 3] == 255 && etc2[4 * i + 3] == 255);
      const Byte *p = punch + 4 * i;
      EtcCheck(p[3] == 255 || (p[3] == 0 && p[0] == 0 && p[1] == 0 && p[2] == 0));
      // The colour of the RGBA block is its second half read as ETC2.
      Byte second[64];
      DecodeETC2Block(block + 8, second, 16);
      EtcCheck(std::memcmp(rgba + 4 * i, second + 4 * i, 3) == 0);
    }
  }
  Int blocks = Int(size / 16), side = 1;
  while (side < 4 && (side + 1) * (side + 1) <= blocks) side++;
  if (blocks) {
    for (IMAGE_TYPE type : {IMAGE_ETC1, IMAGE_ETC2, IMAGE_ETC2_A1, IMAGE_ETC2_A8}) {
      Image src, dest;
      Int w = 4 * side - Int(data[0] % 4);
      if (!src.createTry(w, w, 1, type, IMAGE_MODE_MEMORY)) continue;
      std::memcpy(src.data(), data, size_t(src.memUsage()) <= size ? size_t(src.memUsage()) : size);
      EtcCheck(type == IMAGE_ETC1 ? DecompressETC1(src, dest) : DecompressETC2(src, dest));
      EtcCheck(dest.size().x == w && dest.hwType() == IMAGE_R8G8B8A8);
    }
  }
  return 0;
}
