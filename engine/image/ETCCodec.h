#pragma once
// The ETC codecs of whole images, reached by ImageCompress and ImageDecompress (ImageCodecs.h).
// The engine encodes ETC1 only (ImageCompress refuses the ETC2 family and PVRTC); the ETC2
// family and ETC1 are decoded (block formats in image/ETCFormat.h).
//
// Threads: each call works on the caller's thread and touches only its arguments; the ETC1
// encoder's constant tables are built once on first use. The caller serialises access to the
// images. Failure: false for a wrong type, a size mismatch or a failed create or lock, with
// nothing left locked and nothing written.
#include "base/Types.h"

namespace XN {
class Image;

// Fills an existing ETC1 dest (every slice, whole blocks) from src's level 0; the last column,
// row and slice of src repeat into blocks beyond it. False for an empty src.
Bool CompressETC1(const Image &src, Image &dest);
// Decodes an ETC1 src: dest becomes a software R8G8B8A8 image of whole blocks (src's sides
// rounded up to multiples of 4, src's depth), then shows src's size (Image::setPartialSize). A
// src of another type gives false and leaves dest alone; a failed lock of src leaves the created
// dest undecoded (false).
Bool DecompressETC1(const Image &src, Image &dest);
// Decodes an ETC2, ETC2_A1 or ETC2_A8 src. An empty dest is created as a software R8G8B8A8
// image of src's size; an existing dest must have src's size and is written in its own format.
Bool DecompressETC2(const Image &src, Image &dest);
}  // namespace XN
