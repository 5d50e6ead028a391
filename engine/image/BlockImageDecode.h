#pragma once
// Whole block-compressed images decoded block by block, shared by the block codecs: an empty
// destination is created as a software R8G8B8A8 image of the source's size; an existing one must
// have that size and is written in its own format. Blocks wholly inside an R8G8B8A8 destination
// are written as rows straight into it, the others pixel by pixel through the destination's
// colour writes (which drop pixels outside the image). False for a size mismatch or a failed
// create or lock (nothing stays locked). The caller serialises access to the images.
#include "base/Types.h"
#include "image/Image.h"

namespace XN {
// The decoder of one block format into 4 rows of 4 R8G8B8A8 pixels, rows pitch bytes apart;
// float_colors writes the other blocks as float colours (byte / 255) rather than 8-bit ones.
struct BlockDecoder {
  Int block_bytes;
  void (*rows)(const Byte *block, Byte *dest, Int pitch);
  Bool float_colors;
};

Bool DecodeBlockImage(const Image &src, Image &dest, const BlockDecoder &decoder);

inline Bool SameImageSize(const Image &a, const Image &b) {
  return a.size().x == b.size().x && a.size().y == b.size().y && a.size().z == b.size().z;
}
}  // namespace XN
