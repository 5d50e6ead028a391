#pragma once
// The block codecs that image copies reach through ImageCompress and ImageDecompress: the
// whole-image encoders and decoders of the BC, ETC and PVRTC formats. Every entry starts set to
// the engine's codec; while an entry is null, converting into or out of its formats fails
// cleanly (false, nothing written). The ETC2 family and PVRTC have decoders only.
// Tests put fakes in; assigning {} restores the start.
//
// Encoders fill an existing destination of their format from a source of the same size.
// Decoders create an empty destination as a software R8G8B8A8 image of the source's size, or
// fill an existing one of that size in its own format; the ETC1 and PVRTC decoders always make
// the destination anew, of whole blocks (PVRTC: the stored square), showing the source's size.
#include "base/Types.h"
#include "image/BCCodec.h"
#include "image/ETCCodec.h"
#include "image/PVRTCCodec.h"

namespace XN {
class Image;

struct ImageCodecTable {
  Bool (*compressBC)(const Image &src, Image &dest, Bool compression_flag) = CompressBC;  // BC1, BC2, BC3
  Bool (*compressBC7)(const Image &src, Image &dest) = CompressBC7;
  // quality -1: default; the engine's ETC1 encoder has no settings and takes neither.
  Bool (*compressETC1)(const Image &src, Image &dest, Int quality, Bool flag) = [](const Image &src, Image &dest, Int, Bool) {
    return CompressETC1(src, dest);
  };
  Bool (*decompressBC)(const Image &src, Image &dest) = DecompressBC;  // BC1, BC2, BC3
  Bool (*decompressBC7)(const Image &src, Image &dest) = DecompressBC7;
  Bool (*decompressETC1)(const Image &src, Image &dest) = DecompressETC1;
  Bool (*decompressETC2)(const Image &src, Image &dest) = DecompressETC2;  // ETC2, ETC2_A1, ETC2_A8
  Bool (*decompressPVRTC)(const Image &src, Image &dest) = DecompressPVRTC;
};
inline constinit ImageCodecTable ImageCodecs;

// Encodes src into dest by dest's hwType: BC1-BC3 with the compression flag, BC7, and ETC1
// (quality -1 and the inverted flag). False for every other type and for a missing codec.
Bool ImageCompress(const Image &src, Image &dest, Bool compression_flag);
// Decodes src by its hwType (BC1-BC3, BC7, ETC1, the ETC2 family, PVRTC2 and PVRTC4). False for
// every other type and for a missing codec.
Bool ImageDecompress(const Image &src, Image &dest);
}  // namespace XN
