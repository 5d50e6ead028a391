#pragma once
// The BC block codecs: BC1, BC2 and BC3 (the S3TC formats DXT1, DXT3, DXT5) and BC7, encoded
// and decoded. ImageCompress and ImageDecompress (ImageCodecs.h) reach them by format; texel
// reads of block images go through the texel decoders (BlockTexel.h).
//
// Blocks are little-endian, pixel i = x + 4y of the 4 x 4 block. BC1 is 8 bytes: colour 0 and
// colour 1 (R5G6B5, red in the top bits), then 2-bit indices, pixel i in bits 2i, 2i + 1;
// colour 0 > colour 1 means four colours, otherwise three and index 3 is transparent black.
// BC2 is 16 bytes: 4-bit alphas, then a BC1 colour block read as four colours. BC3 is 16 bytes:
// alpha 0, alpha 1, 3-bit alpha indices (48 bits), then a four-colour BC1 block; alpha 0 >
// alpha 1 means eight levels, otherwise six plus 0 and 255.
//
// The encoder fits end points by weighted least squares (per-block channel weights) and
// diffuses the quantisation error of colour and alpha inside each block. The decoders use
// integer arithmetic only, so their results are exact and the same everywhere.
//
// Threads: everything here but CompressBC7 works on the caller's thread and touches only its
// arguments;
// the whole-image forms need the caller to serialise access to the images.
// Failure: the whole-image forms answer false for a wrong format, a size mismatch or a failed
// lock (nothing locked stays locked); the block functions cannot fail.
#include "base/Types.h"
#include "math/Color.h"
#include "math/Vec4.h"

namespace XN {
class Image;

// Encoder flags: error diffusion of the colour and of the alpha quantisation.
enum BC_FLAG : UInt {
  BC_DITHER_RGB = 0x10000,
  BC_DITHER_ALPHA = 0x20000,
};

// Fills an existing BC1, BC2 or BC3 dest (every slice, whole blocks) from src of the same size;
// the last row and column of src repeat into partial blocks. compression_flag chooses the
// channel weights meant for images stored further compressed (red halved, small constant
// offsets) over the perceptual ones. False for another dest type or a failed lock.
Bool CompressBC(const Image &src, Image &dest, Bool compression_flag);
// Fills an existing BC7 dest (slice 0) from src with the engine's BC7 encoder on its own thread
// pool (BC7Compress.h). A src of another type or size is first copied 1:1 into a software
// R8G8B8A8 image of dest's hardware size (the last row and column repeat). False for another
// dest type, a failed conversion or a failed lock.
Bool CompressBC7(const Image &src, Image &dest);
// Decode a BC1-BC3 (DecompressBC) or BC7 (DecompressBC7) src. An empty dest is created as a
// software R8G8B8A8 image of src's size; an existing dest must have src's size and is written
// in its own format. False for another src type, a size mismatch or a failed create or lock.
Bool DecompressBC(const Image &src, Image &dest);
Bool DecompressBC7(const Image &src, Image &dest);

// Block encoders: 16 colours in 0..1 (r, g, b, a) into one block. weights scale the colour
// channels while end points and indices are chosen (null: all 1). EncodeBC1 keys pixels whose
// (diffused) alpha rounds to 0 as transparent.
void EncodeBC1(Byte *block, const Vec4 colors[16], const Vec4 *weights, UInt flags);
void EncodeBC2(Byte *block, const Vec4 colors[16], const Vec4 *weights, UInt flags);
void EncodeBC3(Byte *block, const Vec4 colors[16], const Vec4 *weights, UInt flags);
// The 8-byte colour part shared by the three. With color_key, pixels whose alpha is below
// threshold become index 3 of a three-colour block (all of them: colour 0 = 0, colour 1 =
// 0xFFFF, every index 3); otherwise four colours with colour 0 > colour 1 (or equal ones).
void EncodeBC1Colors(Byte *block, const Vec4 colors[16], const Vec4 *weights, Bool color_key, Flt threshold, UInt flags);
// End points a, b of a line through 16 weighted colour points for a palette of steps (3 or 4)
// levels, by least squares on the quantised palette; only r, g, b are used.
void OptimizeRGB(Vec4 &a, Vec4 &b, const Vec4 points[16], Int steps, const Vec4 *weights);
// End points a <= b (each 0..1) of an alpha palette of steps levels (6 or 8) for 16 values;
// with 6 steps, values near 0 and 1 are left to the palette's fixed 0 and 1.
void OptimizeAlpha(Flt &a, Flt &b, const Flt points[16], Int steps);

// Block decoders: 4 rows of 4 R8G8B8A8 pixels, rows pitch bytes apart.
void DecodeBC1(const Byte *block, Byte *dest, Int pitch);
void DecodeBC2(const Byte *block, Byte *dest, Int pitch);
void DecodeBC3(const Byte *block, Byte *dest, Int pitch);
// Any 16 bytes decode: a block without a mode bit in its first byte is 16 transparent black
// texels. Channels are byte / 255.
void DecodeBC7(const Byte *block, Vec4 colors[16]);
// One texel (x, y in 0..3) of a block, equal to the whole-block decoders' value.
Color DecodeBC1Texel(const Byte *block, Int x, Int y);
Color DecodeBC2Texel(const Byte *block, Int x, Int y);
Color DecodeBC3Texel(const Byte *block, Int x, Int y);
Color DecodeBC7Texel(const Byte *block, Int x, Int y);
}  // namespace XN
