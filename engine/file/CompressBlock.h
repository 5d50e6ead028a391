#pragma once
// The frame of the block compression methods (Snappy, RLE, LZ4): the whole input is taken as
// one contiguous run and the whole output made in one. A memory File read without a cipher is
// used in place; an owned memory block written without a cipher with room at its position
// (the archive entry being opened) receives the output directly; anything else goes through
// temporary buffers, on the stack up to 64 KiB. Everything taken is freed on every path.
#include "base/Types.h"

namespace XN {
class File;

// The most bytes the encoding of n bytes can take, or -1 when n is too large for the method.
using BlockBoundFunc = Long (*)(Long n);
// Encodes the n bytes at in into out (capacity bytes, from the bound); the bytes made, or -1.
using BlockEncodeFunc = Long (*)(const Byte *in, Long n, Byte *out, Long capacity, Int level);
// Decodes the n bytes at in into exactly size bytes at out; false for anything else.
using BlockDecodeFunc = Bool (*)(const Byte *in, Long n, Byte *out, Long size);

// Encodes the rest of src and writes the result at dest's position.
Bool BlockEncode(File &src, File &dest, BlockBoundFunc bound, BlockEncodeFunc encode, Int level);
// Decodes payload_size bytes at src's position into size bytes at dest's position. A payload
// that runs past src's size, or sizes above one allocation, fail before anything is allocated.
Bool BlockDecode(File &src, File &dest, Long payload_size, Long size, BlockDecodeFunc decode);
}  // namespace XN
