// LZHAM: the parameters of the stream, handed to the codec set through LZHAMCodec.h. This
// build has no codec, so both directions log why and fail.
#include "services/Log.h"
#include "file/CompressMethods.h"
#include "file/File.h"
#include "file/LZHAMCodec.h"
#include "math/IntMath.h"
#include "string/Str.h"

namespace XN {
static LZHAMCodec *UsedLZHAMCodec = nullptr;

LZHAMCodec *LZHAMCodecUsed() { return UsedLZHAMCodec; }
void LZHAMCodecSet(LZHAMCodec *codec) { UsedLZHAMCodec = codec; }

Int LZHAMDictLog2(Long size) {
  Int log2 = CeilLog2(UInt(size < 0 ? 0 : size > 0xFFFFFFFFll ? 0xFFFFFFFFll : size));
  return log2 < 15 ? 15 : log2 > 26 ? 26 : log2;
}

static LZHAMCodec *LZHAMCodecOrLog() {
  LZHAMCodec *codec = LZHAMCodecUsed();
  if (!codec) LogLine(u"LZHAM is not available in this build");
  return codec;
}

Bool LZHAMCompress(File &src, File &dest, Int level, Bool multi_threaded) {
  LZHAMCodec *codec = LZHAMCodecOrLog();
  Int clamped = level < 0 ? 0 : level > 4 ? 4 : level;
  return codec && codec->compress(src, dest, LZHAMDictLog2(src.left()), clamped, level > 4, multi_threaded);
}

Bool LZHAMDecompress(File &src, File &dest, Long payload_size, Long size) {
  LZHAMCodec *codec = LZHAMCodecOrLog();
  return codec && codec->decompress(src, dest, LZHAMDictLog2(size), payload_size, size);
}
}  // namespace XN
