#pragma once
// The seam for an LZHAM codec. No LZHAM library exists for this platform, so this build has
// none and method 7 of the compression front-end fails with a log line. A codec set here
// serves LZHAMCompress and LZHAMDecompress (CompressMethods.h), which decide the parameters;
// the codec turns them into a standard LZHAM stream and back.
//
// The codec is not owned; set it before any thread compresses and keep it alive while set.
// Its calls may run on several threads at once over different Files.
#include "base/Types.h"

namespace XN {
class File;

struct LZHAMCodec {
  virtual ~LZHAMCodec() = default;
  // Compresses the rest of src onto dest with a dictionary of 2^dict_log2 bytes, the level
  // (0-4) and extreme parsing when asked; deterministic parsing always. With multi_threaded
  // the codec picks its worker count, else it uses none.
  virtual Bool compress(File &src, File &dest, Int dict_log2, Int level, Bool extreme_parsing, Bool multi_threaded) = 0;
  // Decodes payload_size bytes of src into exactly size bytes at dest's position.
  virtual Bool decompress(File &src, File &dest, Int dict_log2, Long payload_size, Long size) = 0;
};

// The codec in use, null when there is none (the start state of this build).
LZHAMCodec *LZHAMCodecUsed();
void LZHAMCodecSet(LZHAMCodec *codec);

// The dictionary size (log2) of a stream of size uncompressed bytes: ceil(log2(size)) clamped
// to 15-26; the reader derives it the same way.
Int LZHAMDictLog2(Long size);
}  // namespace XN
