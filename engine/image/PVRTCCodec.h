#pragma once
// The PVRTC1 decoder (2 and 4 bits per pixel), reached by ImageDecompress (ImageCodecs.h). The
// engine has no PVRTC encoder.
//
// Format: square power-of-two textures (at least 16 x 8 at 2 bits, 8 x 8 at 4 bits) of 64-bit
// words, one per 8 x 4 (2 bits) or 4 x 4 (4 bits) pixels, stored in Morton order (the bits of
// the word's row and column interleaved, the row's lower in each pair, the longer side's
// remaining bits above). A word holds its modulation bits in its first four bytes and two
// colours in the last four (little-endian). Each pixel blends the two colours of the four
// nearest words (bilinear, wrapping around the edges) by its modulation weight out of 8.
//
// Threads: the calls work on the caller's thread and touch only their arguments. Failure: false
// for a source of another type or a failed create or lock.
#include "base/Types.h"

namespace XN {
class Image;

// Decodes one slice of w x h pixels (powers of two, whole words: w at least 16 at 2 bits, 8 at 4,
// h at least 8) from its (w / 8 or w / 4) x (h / 4) words into R8G8B8A8 rows of w x 4 bytes.
void DecompressPVRTCSlice(const Byte *words, Byte *pixels, Int w, Int h, Int bits_per_pixel);
// dest becomes a software R8G8B8A8 image of src's stored (square) size, every slice decoded,
// and is then given src's size with Image::setPartialSize. A src of another type gives false
// and leaves dest alone; a failed lock of src leaves the created dest undecoded (false).
Bool DecompressPVRTC(const Image &src, Image &dest);
}  // namespace XN
