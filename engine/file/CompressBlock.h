#pragma once
// The frame of the block compression methods (RLE and LZ4 encoding, Snappy and LZ4 decoding):
// the whole input is taken as one contiguous run and the whole output made in one. A memory
// File read without a cipher is used in place; an owned memory block written without a cipher
// with room at its position (the archive entry being opened) receives the output directly;
// anything else goes through temporary buffers, on the stack up to 64 KiB. Everything taken is freed on every path.
// Before room is taken for an output larger than DecompressRoomPerByte bytes per payload byte
// (CompressMethods.h), the payload's own tokens must make the expected size, so a size that
// was only claimed takes no memory beyond that.
#include "base/Types.h"

namespace XN {
class File;

// The most bytes the encoding of n bytes can take, or -1 when n is too large for the method.
using BlockBoundFunc = Long (*)(Long n);
// Encodes the n bytes at in into out (capacity bytes, from the bound); the bytes made, or -1.
using BlockEncodeFunc = Long (*)(const Byte *in, Long n, Byte *out, Long capacity, Int level);
// The bytes the n bytes at in decode to, read from their tokens without writing them, or -1
// when the tokens are not whole.
using BlockMeasureFunc = Long (*)(const Byte *in, Long n);
// Decodes the n bytes at in into exactly size bytes at out; false for anything else.
using BlockDecodeFunc = Bool (*)(const Byte *in, Long n, Byte *out, Long size);

// Encodes the rest of src and writes the result at dest's position.
Bool BlockEncode(File &src, File &dest, BlockBoundFunc bound, BlockEncodeFunc encode, Int level);
// Decodes payload_size bytes at src's position into size bytes at dest's position. A payload
// that runs past src's size, sizes above one allocation, or a size beyond
// DecompressRoomPerByte bytes per payload byte that the payload measures otherwise, fail
// before room is taken for the output.
Bool BlockDecode(File &src, File &dest, Long payload_size, Long size, BlockMeasureFunc measure, BlockDecodeFunc decode);
}  // namespace XN
