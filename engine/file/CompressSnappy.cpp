// Snappy through the library's C interface: one block of the whole data.
#include <snappy-c.h>

#include "file/CompressBlock.h"
#include "file/CompressMethods.h"

namespace XN {
static Long SnappyBound(Long n) { return Long(snappy_max_compressed_length(size_t(n))); }

static Long SnappyEncode(const Byte *in, Long n, Byte *out, Long capacity, Int) {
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

Bool SnappyCompress(File &src, File &dest) { return BlockEncode(src, dest, SnappyBound, SnappyEncode, 0); }

Bool SnappyDecompress(File &src, File &dest, Long payload_size, Long size) {
  return BlockDecode(src, dest, payload_size, size, SnappyMeasure, SnappyDecode);
}
}  // namespace XN
