// LZ4 through the library: one block of the whole data, made by the fast or the
// high-compression encoder, read by the bounds-checking decoder.
#include <lz4.h>
#include <lz4hc.h>

#include "file/CompressBlock.h"
#include "file/CompressMethods.h"

namespace XN {
static Long LZ4Bound(Long n) { return n <= LZ4_MAX_INPUT_SIZE ? LZ4_compressBound(int(n)) : -1; }

static Long LZ4FastEncode(const Byte *in, Long n, Byte *out, Long capacity, Int) {
  int made = LZ4_compress_default(reinterpret_cast<const char *>(in), reinterpret_cast<char *>(out), int(n), int(capacity));
  return made > 0 ? made : -1;
}

static Long LZ4HighEncode(const Byte *in, Long n, Byte *out, Long capacity, Int level) {
  level = level < 1 ? 1 : level > 16 ? 16 : level;
  int made = LZ4_compress_HC(reinterpret_cast<const char *>(in), reinterpret_cast<char *>(out), int(n), int(capacity), level);
  return made > 0 ? made : -1;
}

static Bool LZ4Decode(const Byte *in, Long n, Byte *out, Long size) {
  if (n > LZ4_MAX_INPUT_SIZE || size > 0x7FFFFFFF) return false;
  return LZ4_decompress_safe(reinterpret_cast<const char *>(in), reinterpret_cast<char *>(out), int(n), int(size)) == size;
}

Bool LZ4Compress(File &src, File &dest, Bool high_compression, Int level) {
  return BlockEncode(src, dest, LZ4Bound, high_compression ? LZ4HighEncode : LZ4FastEncode, level);
}

Bool LZ4Decompress(File &src, File &dest, Long payload_size, Long size) {
  return BlockDecode(src, dest, payload_size, size, LZ4Decode);
}
}  // namespace XN
