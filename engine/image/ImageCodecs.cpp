/*
 * Picks a block codec from the ImageCodecs table by hardware type, the destination's when encoding
 * and the source's when decoding, and hands both images to it. The table is read on every call, so
 * a replaced entry takes effect with the next conversion.
 */
#include "image/ImageCodecs.h"

#include "image/Image.h"

namespace XN {
Bool ImageCompress(const Image &src, Image &dest, Bool compression_flag) {
  switch (dest.hwType()) {
    case IMAGE_BC1:
    case IMAGE_BC2:
    case IMAGE_BC3: return ImageCodecs.compressBC && ImageCodecs.compressBC(src, dest, compression_flag);
    case IMAGE_BC7: return ImageCodecs.compressBC7 && ImageCodecs.compressBC7(src, dest);
    case IMAGE_ETC1: return ImageCodecs.compressETC1 && ImageCodecs.compressETC1(src, dest, -1, !compression_flag);
    default: return false;  // no encoder: the ETC2 family, PVRTC and the uncompressed types
  }
}

Bool ImageDecompress(const Image &src, Image &dest) {
  // Stays null for a type without a case as well as for an empty table entry, so the one test at
  // the end covers both.
  Bool (*decode)(const Image &, Image &) = nullptr;
  switch (src.hwType()) {
    case IMAGE_BC1:
    case IMAGE_BC2:
    case IMAGE_BC3: decode = ImageCodecs.decompressBC; break;
    case IMAGE_BC7: decode = ImageCodecs.decompressBC7; break;
    case IMAGE_ETC1: decode = ImageCodecs.decompressETC1; break;
    case IMAGE_ETC2:
    case IMAGE_ETC2_A1:
    case IMAGE_ETC2_A8: decode = ImageCodecs.decompressETC2; break;
    case IMAGE_PVRTC2:
    case IMAGE_PVRTC4: decode = ImageCodecs.decompressPVRTC; break;
    default: break;
  }
  return decode && decode(src, dest);
}
}  // namespace XN
