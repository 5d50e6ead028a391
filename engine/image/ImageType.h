#pragma once
// The pixel formats of Image: the IMAGE_TYPE enumeration, one constant row per format
// (ImageTypeInfos) and the free functions that size a mip level of an image in pixels, block
// rows and bytes. Everything that allocates or walks pixels sizes itself through these.
//
// Channel naming: byte formats list their channels from the lowest address up (B8G8R8A8 holds
// blue in byte 0 and alpha in byte 3); packed 16- and 32-bit formats list their bit fields from
// the least significant bit up (B5G6R5: blue in bits 0-4, red in bits 11-15). Block-compressed
// formats store 4 x 4 pixel blocks (PVRTC2 8 x 4), one row of blocks covering four pixel rows.
//
// The table is constant data shared by all threads; the functions are pure and never fail.
// They take sizes up to 2^30 (the PVRTC formats round their base up to a power of two, limited
// to 2^30); a mip level below 0 counts as 0 and one past the chain still measures at least one
// pixel. Byte counts are 64-bit, so callers can refuse what their 32-bit fields cannot hold.
#include "base/Types.h"

namespace XN {
enum IMAGE_TYPE : Int {
  IMAGE_NONE,
  IMAGE_B8G8R8A8,
  IMAGE_R8G8B8A8,
  IMAGE_R8G8B8,
  IMAGE_R8G8,
  IMAGE_R8,
  IMAGE_A8,
  IMAGE_L8,
  IMAGE_L8A8,
  IMAGE_BC1,
  IMAGE_BC2,
  IMAGE_BC3,
  IMAGE_I8,
  IMAGE_I16,
  IMAGE_I24,
  IMAGE_I32,
  IMAGE_F16,
  IMAGE_F32,
  IMAGE_F16_2,
  IMAGE_F32_2,
  IMAGE_F16_3,
  IMAGE_F32_3,
  IMAGE_F16_4,
  IMAGE_F32_4,
  IMAGE_PVRTC2,
  IMAGE_PVRTC4,
  IMAGE_ETC1,
  IMAGE_ETC2,
  IMAGE_ETC2_A1,
  IMAGE_ETC2_A8,
  IMAGE_BC7,
  // 31 is no format: its row is empty and nothing produces it.
  IMAGE_B4G4R4X4 = 32,
  IMAGE_B4G4R4A4,
  IMAGE_B5G5R5X1,
  IMAGE_B5G5R5A1,
  IMAGE_B5G6R5,
  IMAGE_B8G8R8,
  IMAGE_B8G8R8X8,
  IMAGE_R8G8B8X8,
  IMAGE_R10G10B10A2,
  IMAGE_D16,
  IMAGE_D24X8,
  IMAGE_D24S8,
  IMAGE_D32,
  IMAGE_RAWZ,  // vendor depth formats a shader can sample
  IMAGE_INTZ,
  IMAGE_DF24,
  IMAGE_NULL,  // a colour target without memory, for depth-only rendering
  IMAGE_ALL_TYPES
};

struct ImageTypeInfo {
  CChar *name;         // display name; null for row 31
  Byte compressed;     // 1: block-compressed
  Byte highPrecision;  // 1: a channel needs more than 8 bits (colour access goes through Vec4)
  Byte bytePP;         // bytes per pixel; compressed: bits per pixel / 8 rounded down
  Byte bitPP;          // bits per pixel
  Byte r, g, b, a;     // channel bits (compressed: precision of the block end points)
  Byte d, s;           // depth and stencil bits
  Byte channels;       // 1 to 4 (0 for None, row 31 and NULL)
  UInt format;         // the Direct3D 9 format code of a device texture; 0: the device has none
};

// Indexed by IMAGE_TYPE; rows 0 to IMAGE_ALL_TYPES - 1.
extern const ImageTypeInfo ImageTypeInfos[IMAGE_ALL_TYPES];

// The row of a type; types outside 0..48 give the empty row.
const ImageTypeInfo &ImageTypeRow(Int type);

// Width and height in pixels of level mip as stored: PVRTC images are square powers of two
// (base CeilPow2(max(w, h))), every level is at least one pixel, PVRTC2 levels at least 16 x 8,
// PVRTC4 levels 8 x 8 and other compressed levels whole 4 x 4 blocks.
Int ImageWidthOfMip(Int w, Int h, Int mip, Int type);
Int ImageHeightOfMip(Int w, Int h, Int mip, Int type);
// Stored rows of level mip: the height, or for compressed formats the block rows (height / 4).
Int ImageRowsOfMip(Int w, Int h, Int mip, Int type);
// Bytes of one stored row of level mip (software rows are packed without gaps); for
// compressed formats one row of blocks.
Long ImagePitch(Int w, Int h, Int mip, Int type);
// Bytes of one face (one depth slice) of level mip: pitch x rows.
Long ImageFaceSize(Int w, Int h, Int mip, Int type);
// Levels of a full mip chain: floor(log2(max(w, h, d))) + 1, 0 when all are below 1; PVRTC
// rounds w and h up to powers of two first.
Int TotalMipMaps(Int w, Int h, Int d, Int type);

// The row's Direct3D format code; 0 for types outside 0..48.
UInt ImageTypeToD3D(Int type);
// The lowest type whose code is code; IMAGE_NONE for 0 or a code no row has.
IMAGE_TYPE ImageTypeFromD3D(UInt code);
}  // namespace XN
